/*
 * Drives ReminderWindow as a user does. The window is built over the data module with an
 * OpenerDouble in the main window's place and a RecordingViewer that counts previews and names
 * designed templates, then it is started and shown. The tests check the settings it opens with,
 * that each spin box and the month picker rebuild only their own list, and that rows due today are
 * drawn red. They also check the report set-up button for the system operator, that every way of
 * closing saves the settings, and opening orders from the installation and maintenance grids.
 * Further checks cover printing and designing each tab's template, and open grids following a new
 * money format. Each case runs once for each engine INSTANTIATE_ENGINES provides.
 */
#include "support/data_module_test.h"
#include "support/modal_driver.h"
#include "support/source_tree.h"
#include "support/typing.h"

#include "data/data_module.h"
#include "data/ini_file.h"
#include "data/login_events.h"
#include "data/login_state.h"
#include "data/record_set.h"
#include "data/sql_value.h"
#include "print/prepared_report.h"
#include "print/report.h"
#include "print/report_viewer.h"
#include "records/repair_test_data.h"
#include "stats/reminder_opener.h"
#include "stats/reminder_settings.h"
#include "stats/reminder_window.h"
#include "widgets/data_grid.h"

#include <QAction>
#include <QBrush>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include <functional>
#include <memory>

using RepairTestData::addOrder;
using RepairTestData::addRepair;
using Typing::child;

namespace {

// Counts previews only, and keeps the bare file name of each designed report so each tab can be
// matched with its template.
class RecordingViewer final : public ReportViewer {
public:
    void showPreview(const PreparedReport&) override { ++previews; }
    void showDesigner(Report& report) override { designed << QFileInfo(report.filePath()).fileName(); }
    int previews = 0;
    QStringList designed;
};

// The main window as the reminders reach it: which orders its list holds and what was opened.
class OpenerDouble final : public ReminderOpener {
public:
    // A failed lookup leaves current as it was. editCurrentOrder then records whatever current
    // holds: the last id found, or 0 before any.
    bool locateOrder(qint64 id) override
    {
        if (!listed.contains(id))
            return false;
        current = id;
        return true;
    }
    bool mayEditOrders() const override { return mayEdit; }
    void editCurrentOrder() override { edited << current; }

    QList<qint64> listed;
    bool mayEdit = true;
    qint64 current = 0;
    QList<qint64> edited;
};

} // namespace

class ReminderWindowTest : public SystemOperatorTest {
protected:
    void TearDown() override
    {
        // window is declared before opener and viewer, so member destruction would end those two
        // first. Resetting here destroys the window while both are still alive.
        window.reset();
        DataModuleTest::TearDown();
    }

    // The window as Action402 opens it, on the test's today.
    ReminderWindow& open()
    {
        // Builds a fresh window on each call; the assignment destroys the previous one, if there
        // is one.
        window = std::make_unique<ReminderWindow>(data(), opener);
        window->setReportViewer(viewer);
        window->start();
        window->show();
        return *window;
    }

    QStringList column(ReminderLists::List list, const QString& field)
    {
        // Reads the window's own RecordSet for the list, fetching every row first so the count is
        // complete.
        RecordSet& records = window->list(list);
        EXPECT_TRUE(records.fetchAll());
        QStringList values;
        for (int row = 0; row < records.rowCount(); ++row)
            values << records.value(row, field).toString();
        return values;
    }

    // Which rows of the grid draw in red.
    QList<bool> redRows(ReminderLists::List list)
    {
        DataGrid* grid = window->grid(list);
        QList<bool> red;
        for (int row = 0; row < grid->model()->rowCount(); ++row) {
            const QVariant brush = grid->model()->index(row, 0).data(Qt::ForegroundRole);
            // A row counts as red only when column 0 has a foreground brush of exactly (200, 0,
            // 0). Rows without a brush are not red.
            red << (brush.isValid() && brush.value<QBrush>().color() == QColor(200, 0, 0));
        }
        return red;
    }

    void setSetUp(const QString& code, const QDate& date)
    {
        addOrder(db(), code, {{"F_setupDate", date}, {"F_phoneYD", "否"}, {"F_status", "未服务"}});
    }

    qint64 idOf(const QString& code)
    {
        // value_or(QVariant()) turns a missing order into id 0.
        return db().scalar("select F_ID from t_client where F_code = ?", {code}).value_or(QVariant()).toLongLong();
    }

    std::unique_ptr<ReminderWindow> window;
    OpenerDouble opener;
    RecordingViewer viewer;
};

TEST_P(ReminderWindowTest, OpensWithTheStoredSettingsClampedAndTodaysListsInRed)
{
    config.setBool("set", "awokeflag", true);
    // The stored 0 and 40 must come back clamped to 1 and 31.
    config.setValue("set", "awokeday", 0);
    config.setValue("set", "awokeday1", 40);
    setSetUp("00000001", today());
    setSetUp("00000002", today().addDays(1));
    setSetUp("00000003", today().addDays(2));
    setSetUp("00000004", today().addDays(-1));
    // With 31 repair days, WX000001 today (unfinished) and WX000002 at +31 are listed. WX000003 is
    // finished and left out.
    addRepair(db(), "00000001", "WX000001", {{"F_SMtime", today()}, {"F_WXflag", 1}});
    addRepair(db(), "00000001", "WX000002", {{"F_SMtime", today().addDays(31)}, {"F_WXflag", 0}});
    addRepair(db(), "00000001", "WX000003", {{"F_SMtime", today()}, {"F_WXflag", 2}});

    open();

    EXPECT_EQ(window->objectName(), "TfrmAwokeGl");
    EXPECT_EQ(window->windowTitle(), "业务提醒");
    EXPECT_TRUE(child<QCheckBox>(window.get(), "CheckBox1")->isChecked());
    EXPECT_EQ(child<QSpinBox>(window.get(), "rseDate")->value(), 1);
    EXPECT_EQ(child<QSpinBox>(window.get(), "rseDate1")->value(), 31);
    EXPECT_EQ(child<QDateEdit>(window.get(), "dtpDate2")->date(), today());
    EXPECT_EQ(child<QDateEdit>(window.get(), "dtpDate2")->displayFormat(), "yyyy-MM");

    EXPECT_EQ(column(ReminderLists::Installation, "F_code"), (QStringList{"00000001", "00000002"}));
    // 1 installation day lists today and tomorrow, and only today's row is red. The orders dated
    // yesterday and 2 days ahead are left out.
    EXPECT_EQ(redRows(ReminderLists::Installation), (QList<bool>{true, false}));
    EXPECT_EQ(column(ReminderLists::Repair, "F_WXcode"), (QStringList{"WX000001", "WX000002"}));
    EXPECT_EQ(redRows(ReminderLists::Repair), (QList<bool>{true, false}));
    EXPECT_EQ(window->grid(ReminderLists::Installation)->fieldName(0), "F_client");
    EXPECT_EQ(window->grid(ReminderLists::Maintenance)->columns().last().title, "月份");
    EXPECT_TRUE(messenger.messages().isEmpty()) << messenger.lastText().toStdString();
}

TEST_P(ReminderWindowTest, EachPanelRebuildsItsOwnListAtOnce)
{
    setSetUp("00000001", today());
    setSetUp("00000003", today().addDays(2));
    addRepair(db(), "00000001", "WX000001", {{"F_SMtime", today().addDays(3)}});
    addOrder(db(), "00000010", {{"F_awokeDate", QDate(2024, 1, 15)}, {"F_status", "已服务"}});
    addOrder(db(), "00000011", {{"F_awokeDate", QDate(2023, 7, 31)}, {"F_status", "已服务"}});
    addOrder(db(), "00000012", {{"F_awokeDate", QDate(2024, 7, 1)}, {"F_status", "已服务"}});
    addOrder(db(), "00000013", {{"F_awokeDate", QDate(2024, 1, 15)}, {"F_status", "未服务"}});
    // With a 6-month period, July 2024 lists 00000010 (6 months) and 00000011 (12). 00000012 is 0
    // months back, and 00000013 is unserved.
    data().login().reminderMonths = 6;
    open();
    EXPECT_EQ(column(ReminderLists::Installation, "F_code"), QStringList{"00000001"});
    EXPECT_TRUE(column(ReminderLists::Repair, "F_WXcode").isEmpty());

    auto* days = child<QSpinBox>(window.get(), "rseDate");
    days->setFocus();
    // Up raises the installation days from 1 to 2, which brings in 00000003. The repair list reads
    // its own spin box, so it stays empty until rseDate1 reaches 3 and covers WX000001.
    QTest::keyClick(days, Qt::Key_Up);
    EXPECT_EQ(column(ReminderLists::Installation, "F_code"), (QStringList{"00000001", "00000003"}));
    EXPECT_TRUE(column(ReminderLists::Repair, "F_WXcode").isEmpty());
    child<QSpinBox>(window.get(), "rseDate1")->setValue(3);
    EXPECT_EQ(column(ReminderLists::Repair, "F_WXcode"), QStringList{"WX000001"});

    // Choosing July in the picker lists what choosing it and pressing 刷新 lists.
    auto* month = child<QDateEdit>(window.get(), "dtpDate2");
    month->setDate(QDate(2024, 7, 20));
    const QStringList picked = column(ReminderLists::Maintenance, "F_code");
    EXPECT_EQ(picked, (QStringList{"00000010", "00000011"}));
    EXPECT_EQ(column(ReminderLists::Maintenance, "F_num"), (QStringList{"6", "12"}));
    EXPECT_EQ(redRows(ReminderLists::Maintenance), (QList<bool>{false, false}));
    // With signals blocked the picker changes silently. The list keeps July's rows, so only the
    // picker's signal rebuilds it.
    month->blockSignals(true);
    month->setDate(today());
    month->blockSignals(false);
    EXPECT_EQ(column(ReminderLists::Maintenance, "F_code"), picked) << "nothing rebuilt without the signal";
    month->blockSignals(true);
    month->setDate(QDate(2024, 7, 20));
    month->blockSignals(false);
    // This order is dated 2024-01-02, 6 months before July. 刷新 must read the July set silently in
    // the picker to list it.
    addOrder(db(), "00000014", {{"F_awokeDate", QDate(2024, 1, 2)}, {"F_status", "已服务"}});
    QTest::mouseClick(child<QPushButton>(window.get(), "btnRef"), Qt::LeftButton);
    EXPECT_EQ(column(ReminderLists::Maintenance, "F_code"), (QStringList{"00000010", "00000011", "00000014"}));
}

TEST_P(ReminderWindowTest, ReportSetUpIsOfferedToTheSystemOperatorOnly)
{
    const struct {
        const char* code;
        bool shown;
    } cases[] = {{"731", true}, {"001", false}, {"7310", false}};
    for (const auto& c : cases) {
        data().login().operatorCode = c.code;
        open();
        // Only the exact code 731 shows btnSet; 7310 shares the prefix but is still hidden.
        EXPECT_EQ(child<QPushButton>(window.get(), "btnSet")->isVisible(), c.shown) << c.code;
        window.reset();
    }
}

TEST_P(ReminderWindowTest, EveryWayOfClosingKeepsThePanelsForTheNextOpening)
{
    const struct {
        const char* how;
        std::function<void(ReminderWindow&)> close;
    } ways[] = {
        {"关闭", [](ReminderWindow& w) { QTest::mouseClick(child<QPushButton>(&w, "Button3"), Qt::LeftButton); }},
        {"Esc", [](ReminderWindow& w) { QTest::keyClick(&w, Qt::Key_Escape); }},
        {"title bar", [](ReminderWindow& w) { w.close(); }},
    };
    // The tick alternates true, false, true over the three ways, so each closing must store its
    // own value.
    bool ticked = false;
    for (const auto& way : ways) {
        ticked = !ticked;
        open();
        child<QCheckBox>(window.get(), "CheckBox1")->setChecked(ticked);
        child<QSpinBox>(window.get(), "rseDate")->setValue(7);
        child<QSpinBox>(window.get(), "rseDate1")->setValue(12);
        way.close(*window);
        // Each way hides the window and stores the checkbox and both spin boxes in config.
        EXPECT_FALSE(window->isVisible()) << way.how;
        const ReminderSettings stored = ReminderSettings::load(config);
        EXPECT_EQ(stored.showAtStart, ticked) << way.how;
        EXPECT_EQ(stored.installationDays, 7) << way.how;
        EXPECT_EQ(stored.repairDays, 12) << way.how;
        EXPECT_EQ(ReminderSettings::showsAtStart(config), ticked) << way.how;
        // The values are reset to 1, so the next way's 7 and 12 can only come from its own
        // closing.
        config.setValue("set", "awokeday", 1);
        config.setValue("set", "awokeday1", 1);
        window.reset();
    }
}

TEST_P(ReminderWindowTest, OrdersOpenFromTheInstallationAndMaintenanceLists)
{
    setSetUp("00000001", today());
    setSetUp("00000002", today().addDays(1));
    addRepair(db(), "00000001", "WX000001", {{"F_SMtime", today()}});
    opener.listed = {idOf("00000001")};
    open();
    DataGrid* installations = window->grid(ReminderLists::Installation);

    // Double-click: the window stays open; an order the main list does not hold opens nothing.
    installations->selectRow(0);
    // The signal is emitted directly with the selected index. Row 0 is listed, so its order is
    // edited.
    emit installations->doubleClicked(installations->currentIndex());
    EXPECT_EQ(opener.edited, QList<qint64>{idOf("00000001")});
    installations->selectRow(1);
    // 00000002 is not in the main list, so locating fails and nothing more is edited.
    emit installations->doubleClicked(installations->currentIndex());
    EXPECT_EQ(opener.edited.size(), 1);
    EXPECT_TRUE(window->isVisible());

    // Without the right to edit, the order is only located.
    opener.mayEdit = false;
    installations->selectRow(0);
    // The order is located, but without the edit right nothing is edited.
    emit installations->doubleClicked(installations->currentIndex());
    EXPECT_EQ(opener.edited.size(), 1);
    opener.mayEdit = true;

    // The repair list opens nothing and has no menu.
    DataGrid* repairs = window->grid(ReminderLists::Repair);
    repairs->selectRow(0);
    // Repair rows do not open orders.
    emit repairs->doubleClicked(repairs->currentIndex());
    EXPECT_EQ(opener.edited.size(), 1);
    EXPECT_EQ(repairs->findChild<QMenu*>(), nullptr);

    // 定位到此记录 opens the order of the active tab and closes the window.
    auto* menu = installations->findChild<QMenu*>("PopupMenu1");
    ASSERT_NE(menu, nullptr);
    QStringList captions;
    for (QAction* action : menu->actions())
        captions << action->objectName() + ' ' + action->text();
    EXPECT_EQ(captions, (QStringList{"N1 显示字段列表", "N2 保存当前设置", "N3 定位到此记录"}));
    installations->selectRow(0);
    // N3 locates and edits the selected order, then hides the window, unlike the double-click.
    menu->actions().last()->trigger();
    EXPECT_EQ(opener.edited.size(), 2);
    EXPECT_FALSE(window->isVisible());
}

TEST_P(ReminderWindowTest, EachTabPrintsAndDesignsItsOwnTemplate)
{
    const char* files[] = {"frAwokeFx.frf", "frAwokeFx1.frf", "frAwokeFx2.frf"};
    // The delivered templates are copied into the data module's template folder, one file per tab.
    ASSERT_TRUE(QDir().mkpath(data().templateFolder()));
    for (const char* file : files)
        ASSERT_TRUE(QFile::copy(QDir(deliveredTemplatesDir()).filePath(file),
                                QDir(data().templateFolder()).filePath(file)));
    setSetUp("00000001", today());
    open();
    auto* tabs = child<QTabWidget>(window.get(), "PageControl1");
    for (int tab = 0; tab < 3; ++tab) {
        tabs->setCurrentIndex(tab);
        // Tab index and list number are expected to agree: 0 is installation, 1 is repair and 2 is
        // maintenance.
        EXPECT_EQ(window->activeList(), ReminderLists::List(tab));
        // Empty lists print as well.
        QTest::mouseClick(child<QPushButton>(window.get(), "btnPrint"), Qt::LeftButton);
        // The repair and maintenance lists are empty here, yet each print still adds one preview.
        EXPECT_EQ(viewer.previews, tab + 1) << messenger.lastText().toStdString();
        // btnSet opens the designer on the active tab's template, whose bare file name is checked
        // against files[tab].
        QTest::mouseClick(child<QPushButton>(window.get(), "btnSet"), Qt::LeftButton);
        ASSERT_EQ(viewer.designed.size(), tab + 1);
        EXPECT_EQ(viewer.designed.last(), files[tab]);
    }
}

TEST_P(ReminderWindowTest, OpenGridsFollowANewMoneyFormat)
{
    open();
    data().login().moneyFormat = ",0.0000";
    // The notification reaches the window that is already open. The new format is then read back
    // from its installation grid.
    data().events().notifyCustomSettingsChanged();
    DataGrid* installations = window->grid(ReminderLists::Installation);
    const int wage = installations->positionOf("F_FWprice");
    // F_FWprice must be one of the installation grid's columns; otherwise positionOf returns a
    // negative index.
    ASSERT_GE(wage, 0);
    EXPECT_EQ(installations->gridColumn(wage).displayFormat, ",0.0000");
}

INSTANTIATE_ENGINES(ReminderWindowTest);
