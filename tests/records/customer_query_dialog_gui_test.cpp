/*
 * GUI tests for CustomerQueryDialog and for the main window's advanced search, run once per
 * engine. SetUp stores three orders that differ in buy date, phone, status, operator and editor,
 * including a name with a quote and a percent sign. found() passes a condition through
 * CustomerQuery::list for the logged-in user and returns the codes it selects, so the tests judge
 * the dialog's condition by the rows it matches. The day is fixed as kToday so that the
 * month-based default ranges are predictable.
 */
#include "records/record_window_test.h"

#include "app/main_window.h"
#include "data/record_set.h"
#include "print/report_viewer.h"
#include "records/customer_query.h"
#include "records/customer_query_dialog.h"
#include "support/recording_viewer.h"
#include "support/modal_driver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace RecordRows;

namespace {

// The first day of this day's month is the default from date of both ranges.
const QDate kToday(2024, 5, 20);

QStringList items(QComboBox* combo)
{
    QStringList list;
    for (int i = 0; i < combo->count(); ++i)
        list << combo->itemText(i);
    return list;
}

} // namespace

class CustomerQueryDialogTest : public RecordWindowTest {
protected:
    void SetUp() override
    {
        RecordWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        addOrder(db(), "00000001",
                 {{"F_client", "张三"},
                  {"F_phone", "13812345678"},
                  {"F_status", "正在服务"},
                  {"F_buyDate", QDate(2024, 5, 10)},
                  {"F_EditEmp", "赵修改"}});
        // The quote and percent sign test escaping. The very old buy date can only be reached by a
        // range with no from date.
        addOrder(db(), "00000002",
                 {{"F_client", "O'Brien 100%"},
                  {"F_phone", "02138000"},
                  {"F_buyDate", QDate(1900, 8, 14)},
                  {"F_OperName", "李敏"}});
        // This order was bought in the month before kToday's, so it is outside a range that starts
        // on the first of this month.
        addOrder(db(), "00000003", {{"F_client", "王五"}, {"F_buyDate", QDate(2024, 4, 2)}});
        addCode(db(), "area", "海淀区");
        addCode(db(), "PStype", "送货");
    }

    void open()
    {
        dialog = std::make_unique<CustomerQueryDialog>(data(), nullptr, kToday);
        dialog->show();
        dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    }

    void TearDown() override
    {
        dialog.reset();
        RecordWindowTest::TearDown();
    }

    template <typename T> T* find(const QString& name) { return child<T>(dialog.get(), name); }

    QStringList found(const SqlCondition& where)
    {
        const SqlStatement list = CustomerQuery::list(where, data().login());
        return codes(db(), list.sql, list.values);
    }

    std::unique_ptr<CustomerQueryDialog> dialog;
};

TEST_P(CustomerQueryDialogTest, OpensWithBothRangesOffOverThisMonth)
{
    open();
    EXPECT_EQ(dialog->objectName(), "TDlgCltCx");
    EXPECT_EQ(dialog->windowTitle(), "客户查询对话框");
    EXPECT_EQ(find<QPushButton>("btnQuery")->text(), "查询(&P)");
    EXPECT_EQ(find<QPushButton>("btnClose")->text(), "关闭(&C)");
    for (const char* range : {"CheckBox1", "CheckBox2"})
        EXPECT_FALSE(find<QCheckBox>(range)->isChecked()) << range;
    EXPECT_EQ(find<QCheckBox>("CheckBox1")->text(), "购买日期：自");
    EXPECT_EQ(find<QCheckBox>("CheckBox2")->text(), "安装时间：自");
    for (const char* from : {"dtpfromDate", "dtpfromDate1"}) {
        // Both from pickers start on the first of kToday's month and stay disabled until their
        // range is ticked.
        EXPECT_EQ(find<QDateEdit>(from)->date(), QDate(2024, 5, 1)) << from;
        EXPECT_FALSE(find<QDateEdit>(from)->isEnabled()) << from;
    }
    for (const char* to : {"dtptoDate", "dtptoDate1"})
        EXPECT_EQ(find<QDateEdit>(to)->date(), kToday) << to;
    for (const char* tick : {"cbfromDate", "cbtoDate", "cbfromDate1", "cbtoDate1"})
        EXPECT_TRUE(find<QCheckBox>(tick)->isChecked()) << tick;
    // With no range ticked and nothing typed, the condition is empty and matches every order.
    EXPECT_TRUE(dialog->condition().isEmpty());

    // A range's pickers are there only while it is ticked, each date only while its own box is.
    find<QCheckBox>("CheckBox1")->setChecked(true);
    EXPECT_TRUE(find<QDateEdit>("dtpfromDate")->isEnabled());
    EXPECT_TRUE(find<QDateEdit>("dtptoDate")->isEnabled());
    EXPECT_FALSE(find<QDateEdit>("dtpfromDate1")->isEnabled());
    // Unticking only the from box disables only the from picker; the to picker stays usable.
    find<QCheckBox>("cbfromDate")->setChecked(false);
    EXPECT_FALSE(find<QDateEdit>("dtpfromDate")->isEnabled());
    EXPECT_TRUE(find<QDateEdit>("dtptoDate")->isEnabled());

    // Nothing chosen in any list.
    for (const char* list : {"cbbStatus", "cbbFWtype", "cbbPStype", "cbbFWtaidu", "cbbArea", "cbbOperName"})
        EXPECT_EQ(find<QComboBox>(list)->currentText(), "") << list;
    EXPECT_EQ(items(find<QComboBox>("cbbStatus")), QStringList({"未服务", "正在服务", "已服务"}));
    EXPECT_EQ(items(find<QComboBox>("cbbFWtype")), QStringList({"安装", "维修", "送货"}));
    // The PStype list has an empty first entry, unlike the fixed lists above it.
    EXPECT_EQ(items(find<QComboBox>("cbbPStype")), QStringList({"", "送货"}));
    EXPECT_EQ(items(find<QComboBox>("cbbOperName")), QStringList({"李敏", "杨东"}));
    // 赵修改 is the F_EditEmp stored on 00000001.
    EXPECT_EQ(items(find<QComboBox>("cbbEditEmp")), QStringList({"赵修改"}));
}

TEST_P(CustomerQueryDialogTest, WhatIsTypedFindsTheOrders)
{
    open();
    struct Case {
        const char* name;
        std::function<void()> input;
        QStringList codes;
    };
    // Each case runs on a freshly opened dialog and lists the codes its condition must select, in
    // order.
    const QList<Case> cases = {
        {"nothing", [] {}, {"00000001", "00000002", "00000003"}},
        {"fixed telephone starts with 138",
         [&] { typeText(find<QLineEdit>("edtPhone"), "138"); },
         {"00000001"}},
        {"a quote in the name", [&] { typeText(find<QLineEdit>("edtClient"), "'Brien"); }, {"00000002"}},
        {"a percent sign stays a wildcard",
         [&] { typeText(find<QLineEdit>("edtClient"), "%"); },
         {"00000001", "00000002", "00000003"}},
        {"status typed into its list", [&] { typeText(find<QComboBox>("cbbStatus"), "正在"); }, {"00000001"}},
        {"purchase this month", [&] { find<QCheckBox>("CheckBox1")->setChecked(true); }, {"00000001"}},
        {"purchase up to today from the no-date value",
         [&] {
             // With the from box unticked there is no lower bound, so the order bought long ago is
             // found as well.
             find<QCheckBox>("CheckBox1")->setChecked(true);
             find<QCheckBox>("cbfromDate")->setChecked(false);
         },
         {"00000001", "00000002", "00000003"}},
        {"the operator who entered it",
         [&] { find<QComboBox>("cbbOperName")->setCurrentText("李敏"); },
         {"00000002"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rebuilds the dialog so that no input carries over from the previous case.
        dialog.reset();
        open();
        c.input();
        EXPECT_EQ(found(dialog->condition()), c.codes);
    }
}

TEST_P(CustomerQueryDialogTest, CodeListsAreReadAgainWhenEntered)
{
    open();
    auto* area = find<QComboBox>("cbbArea");
    EXPECT_EQ(items(area), QStringList{"海淀区"});
    typeText(area, "朝");
    addCode(db(), "area", "朝阳区");
    // Moving the focus away and back makes the area list read its codes again, while the typed "朝"
    // is kept.
    find<QLineEdit>("edtClient")->setFocus();
    area->setFocus();
    EXPECT_EQ(items(area), QStringList({"海淀区", "朝阳区"}));
    EXPECT_EQ(area->currentText(), "朝");

    auto* category = find<QComboBox>("cbbPStype");
    category->setCurrentText("送货");
    addCode(db(), "PStype", "安装");
    category->setFocus();
    // The new code comes after the existing entries, and the chosen text stays selected.
    EXPECT_EQ(items(category), QStringList({"", "送货", "安装"}));
    EXPECT_EQ(category->currentText(), "送货");
}

TEST_P(CustomerQueryDialogTest, QueryAcceptsAndCloseGivesNothing)
{
    struct Case {
        const char* name;
        std::function<void(QWidget*)> finish;
        bool accepted;
    };
    const QList<Case> cases = {
        {"查询(&P)",
         [](QWidget* w) { QTest::mouseClick(w->findChild<QPushButton*>("btnQuery"), Qt::LeftButton); }, true},
        {"Ctrl+S",
         [](QWidget* w) {
             QTest::keyClick(w->findChild<QLineEdit*>("edtClient"), Qt::Key_S, Qt::ControlModifier);
         },
         true},
        {"关闭(&C)",
         [](QWidget* w) { QTest::mouseClick(w->findChild<QPushButton*>("btnClose"), Qt::LeftButton); },
         false},
        {"Esc", [](QWidget* w) { QTest::keyClick(w->findChild<QLineEdit*>("edtClient"), Qt::Key_Escape); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto opens1 = whenModalOpens([&](QWidget* modal) {
            auto* name = modal->findChild<QLineEdit*>("edtClient");
            name->setFocus();
            // "张" starts only 张三's name, which is why the accepted cases find exactly 00000001.
            typeText(name, "张");
            // Enter moves on as Tab does instead of closing the dialog.
            QTest::keyClick(name, Qt::Key_Return);
            EXPECT_EQ(modal->focusWidget(), modal->findChild<QLineEdit*>("edtPhone"));
            c.finish(modal);
        });
        // ask() returns a condition when the dialog is accepted and nothing when it is closed or
        // escaped.
        const std::optional<SqlCondition> where = CustomerQueryDialog::ask(data());
        ASSERT_EQ(where.has_value(), c.accepted);
        if (where) {
            EXPECT_EQ(found(*where), QStringList{"00000001"});
        }
    }
}

TEST_P(CustomerQueryDialogTest, TheMainWindowsAdvancedSearchListsWhatTheDialogFinds)
{
    MainWindow window(data());
    RecordingViewer viewer;
    window.setReportViewer(viewer);
    window.applyLogin();
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Pressing this button opens the query dialog, and it stays pressed only while the dialog's
    // result is listed.
    auto* toggle = child<QPushButton>(&window, "SpeedButton2");
    auto* count = child<QLabel>(&window, "pnlCount");

    const auto opens2 = whenModalOpens([](QWidget* modal) {
        EXPECT_EQ(modal->objectName(), "TDlgCltCx");
        auto* name = modal->findChild<QLineEdit*>("edtClient");
        typeText(name, "O'B");
        QTest::keyClick(name, Qt::Key_S, Qt::ControlModifier);
    });
    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_TRUE(toggle->isChecked());
    window.orders().fetchAll();
    ASSERT_EQ(window.orders().rowCount(), 1);
    EXPECT_EQ(window.orders().value(0, "F_code").toString(), "00000002");
    // The count label shows the single order found.
    EXPECT_EQ(count->text(), "客户总数：1");

    // Pressed again: the ordinary list.
    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_FALSE(toggle->isChecked());

    // Closing the dialog releases the button.
    const auto opens3 = whenModalOpens([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
    // Esc closes the dialog without a condition, so the button does not stay pressed.
    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_FALSE(toggle->isChecked());
    // No message was shown at any point in the flow.
    EXPECT_TRUE(messenger.texts().isEmpty()) << messenger.texts().join(' ').toStdString();
}

INSTANTIATE_ENGINES(CustomerQueryDialogTest);
