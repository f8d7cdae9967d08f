/*
 * Drives the main window through its reminder, custom-settings and company commands, with each
 * test instantiated per database engine. Each test seeds orders with addOrder, builds the window
 * with open, then triggers a QAction found by name. A whenModalOpens handler is registered before
 * the trigger; it inspects the dialog while it is open and then closes it. The fixture applies the
 * stored custom settings to the login before any window exists, and TearDown destroys the window
 * before the data module's own teardown.
 */
#include "support/recording_viewer.h"
#include "support/data_module_test.h"
#include "support/modal_driver.h"
#include "support/typing.h"

#include "app/main_window.h"
#include "data/custom_settings.h"
#include "data/data_module.h"
#include "data/ini_file.h"
#include "data/login_state.h"
#include "data/record_set.h"
#include "data/sql_value.h"
#include "print/report_viewer.h"
#include "records/repair_test_data.h"
#include "stats/reminder_settings.h"
#include "stats/reminder_window.h"
#include "widgets/data_grid.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <memory>

using Typing::child;

// The main window's part in the reminders, the custom settings and the company information.
class MainWindowRemindersTest : public SystemOperatorTest {
protected:
    void SetUp() override
    {
        SystemOperatorTest::SetUp();
        // A skipped engine or a failed base setup leaves no database to read the settings rows
        // from.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The rows are applied before any window is built, so the login already carries them when
        // open() reads it; the third test compares the money format against this state.
        CustomSettings::apply(CustomSettings::readRows(db()).value(), data().login());
    }

    void TearDown() override
    {
        // The window goes first because it was built on data(), which the base teardown releases.
        window.reset();
        DataModuleTest::TearDown();
    }

    // An order of this month, waiting, as the main list shows it at first.
    void addOrder(const QString& code, const SqlValues& fields = {})
    {
        // Defaults come first and the caller's fields after them; the second test passes its own
        // F_buyDate this way and expects it to count.
        SqlValues row = {{"F_buyDate", today().addDays(-3)}, {"F_status", "未服务"}};
        row.append(fields);
        RepairTestData::addOrder(db(), code, row);
    }

    // The main window as the program shows it after a login (the reminders, when asked for,
    // open right after this).
    void open()
    {
        window = std::make_unique<MainWindow>(data());
        window->setReportViewer(viewer);
        // Pins the window's date to the test's today, so the month-based lists match the dates the
        // seeded orders were given.
        window->setToday(today());
        window->applyLogin();
        window->show();
        window->activateWindow();
    }

    // Action402 opens the reminders (TfrmAwokeGl), Action107 the custom settings (TfrmZDYset) and
    // Action101 the company window (TFrmUserInfo), as the handlers below check.
    QAction* action(const char* name) { return child<QAction>(window.get(), name); }

    std::unique_ptr<MainWindow> window;
    // Handed to each window by open(); it belongs to the fixture and outlives every window.
    RecordingViewer viewer;
};

TEST_P(MainWindowRemindersTest, TheStartUpFlagTickedInTheRemindersOpensThemAfterTheNextStart)
{
    open();
    // Not asked for: nothing opens after the first show.
    QTest::qWait(50);
    // The start-up flag is off by default, so no modal follows the first show.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    {
        const auto reminders = whenModalOpens([](QWidget* modal) {
            EXPECT_EQ(modal->objectName(), "TfrmAwokeGl");
            // Ticking CheckBox1 and then clicking Button3 stores the flag in config, which is
            // checked right after the dialog closes.
            child<QCheckBox>(modal, "CheckBox1")->setChecked(true);
            child<QPushButton>(modal, "Button3")->click();
        });
        action("Action402")->trigger();
    }
    EXPECT_TRUE(ReminderSettings::showsAtStart(config));
    // Destroying the window acts as closing the program before the next start.
    window.reset();

    bool shown = false;
    {
        // Registered before open() because the reminders now open as part of starting.
        const auto atStart = whenModalOpens([&](QWidget* modal) {
            shown = modal->objectName() == "TfrmAwokeGl";
            // Unticked and left with Escape; the third start shows that the flag was stored even
            // so.
            child<QCheckBox>(modal, "CheckBox1")->setChecked(false);
            QTest::keyClick(modal, Qt::Key_Escape);
        });
        open();
        // Polls the event loop until the handler has run, since the reminders may open only once
        // events are processed.
        QTRY_VERIFY(shown);
    }
    window.reset();
    open();
    QTest::qWait(50);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "unticked, the next start shows nothing";
    // None of the three starts raised a message.
    EXPECT_TRUE(messenger.texts().isEmpty()) << messenger.lastText().toStdString();
}

TEST_P(MainWindowRemindersTest, AnOrderOpensFromTheRemindersWhenTheMainListHoldsIt)
{
    // Set up today with F_phoneYD at 否, so it shows in the installation reminders and, bought this
    // month, also in the main list.
    addOrder("00000001", {{"F_setupDate", today()}, {"F_phoneYD", "否"}, {"F_client", "张三"}});
    // Bought before this month: the main list does not show it.
    addOrder("00000002", {{"F_setupDate", today()}, {"F_phoneYD", "否"}, {"F_buyDate", today().addMonths(-2)}});
    // No setup date, so it stays out of the installation reminders; that gives the two reminder
    // rows expected at the end.
    addOrder("00000003");
    open();
    // Starts the main list on the last row, so the editor can only report 00000001 if the
    // double-click moved the list to it.
    window->orders().setCurrentRow(window->orders().rowCount() - 1);

    QStringList editors;
    int reminderRows = -1;
    const auto reminders = whenModalOpens([&](QWidget* modal) {
        auto* reminder = qobject_cast<ReminderWindow*>(modal);
        ASSERT_NE(reminder, nullptr);
        DataGrid* grid = reminder->grid(ReminderLists::Installation);
        reminderRows = grid->model()->rowCount();
        for (int row = 0; row < reminderRows; ++row) {
            grid->selectRow(row);
            const QString code = reminder->list(ReminderLists::Installation).value(row, "F_code").toString();
            if (code != "00000001") {
                // Not in the main list: nothing opens and the reminders stay.
                emit grid->doubleClicked(grid->currentIndex());
                QTest::qWait(50);
                EXPECT_EQ(QApplication::activeModalWidget(), modal) << code.toStdString();
                continue;
            }
            const auto editor = whenModalOpens([&](QWidget* opened) {
                // Records the dialog's name together with the main list's current code at the
                // moment the editor is open.
                editors << opened->objectName() + ' ' + window->orders().current("F_code").toString();
                QTest::keyClick(opened, Qt::Key_Escape);
            });
            emit grid->doubleClicked(grid->currentIndex());
        }
        EXPECT_TRUE(modal->isVisible());
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    action("Action402")->trigger();
    EXPECT_EQ(reminderRows, 2);
    EXPECT_EQ(editors, QStringList{"TfrmCltEdit 00000001"});
}

TEST_P(MainWindowRemindersTest, SavedCustomSettingsRetitleTheListAndReachTheReminders)
{
    // The main list shows the first custom field (a layout that holds it).
    ASSERT_TRUE(db().insert("cfg_Grid", {{"F_name", "clientmain"},
                                         {"F_FieldName", "F_ZF1"},
                                         {"F_Caption", "字符项一"},
                                         {"F_Width", 80},
                                         {"F_Visible", 1},
                                         {"F_ReadOnly", 0},
                                         {"F_Order", 999}}));
    // Served orders due for maintenance this month under a period of 1, 3 and 6 months.
    addOrder("00000001", {{"F_status", "已服务"}, {"F_awokeDate", today().addMonths(-3)}});
    // Under a period of 6 only this one is due; the order served three months back is due under 3
    // but not under 6, which the checks after each settings change rely on.
    addOrder("00000002", {{"F_status", "已服务"}, {"F_awokeDate", today().addMonths(-6)}});
    open();
    DataGrid* list = child<DataGrid>(window.get(), "DBGridEh1");
    // A negative position would mean the layout row above did not put F_ZF1 in the list.
    const int custom = list->positionOf("F_ZF1");
    ASSERT_GE(custom, 0);
    EXPECT_EQ(list->gridColumn(custom).title, "字符项一");

    auto changeSettings = [&](const QString& name, int period) {
        messenger.clear();
        const auto settings = whenModalOpens([&](QWidget* modal) {
            EXPECT_EQ(modal->objectName(), "TfrmZDYset");
            Typing::retype(child<QLineEdit>(modal, "edtZF1"), name);
            // seMoney changes the login's money format, which the checks below compare against the
            // value saved before.
            child<QSpinBox>(modal, "seMoney")->setValue(4);
            child<QSpinBox>(modal, "sePeriod")->setValue(period);
            child<QPushButton>(modal, "btnOK")->click();
        });
        action("Action107")->trigger();
        EXPECT_EQ(messenger.texts(), QStringList{"当前软件设置更改成功！"});
    };
    auto maintenanceDue = [&] {
        QStringList codes;
        const auto reminders = whenModalOpens([&](QWidget* modal) {
            RecordSet& due = qobject_cast<ReminderWindow*>(modal)->list(ReminderLists::Maintenance);
            // Fetched in full so that rowCount covers every row of the list.
            due.fetchAll();
            for (int row = 0; row < due.rowCount(); ++row)
                codes << due.value(row, "F_code").toString();
            QTest::keyClick(modal, Qt::Key_Escape);
        });
        action("Action402")->trigger();
        return codes;
    };

    EXPECT_EQ(maintenanceDue(), (QStringList{"00000001", "00000002"}));
    // Kept so the checks can show that the change reached the login object itself.
    const QString twoDecimals = data().login().moneyFormat;
    changeSettings("保修卡号", 6);
    EXPECT_EQ(list->gridColumn(custom).title, "保修卡号");
    EXPECT_EQ(list->gridColumn(list->positionOf("F_FWprice")).displayFormat, data().login().moneyFormat);
    EXPECT_NE(data().login().moneyFormat, twoDecimals);
    // Only 00000002 remains under period 6, read without logging in again.
    EXPECT_EQ(maintenanceDue(), QStringList{"00000002"}) << "the new period without a new login";

    // A blank name restores the fixed column title, and period 3 brings 00000001 back into the due
    // list.
    changeSettings("", 3);
    EXPECT_EQ(list->gridColumn(custom).title, "字符项一") << "a blank name gives back the fixed title";
    EXPECT_EQ(maintenanceDue(), (QStringList{"00000001", "00000002"}));
}

TEST_P(MainWindowRemindersTest, TheCompanyCommandOpensTheCompanyWindow)
{
    // The company code is set before the window opens; the dialog's edtCode must show it.
    ASSERT_TRUE(db().exec("update sysInfo set F_Code = ?", {"东城家电"}));
    open();
    QString name;
    const auto company = whenModalOpens([&](QWidget* modal) {
        EXPECT_EQ(modal->objectName(), "TFrmUserInfo");
        name = child<QLineEdit>(modal, "edtCode")->text();
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    action("Action101")->trigger();
    EXPECT_EQ(name, "东城家电");
}

INSTANTIATE_ENGINES(MainWindowRemindersTest);
