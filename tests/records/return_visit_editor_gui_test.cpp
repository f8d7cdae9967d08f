/*
 * Tests the return visit dialog against t_HFrec rows of a single order, once for each parameter
 * that INSTANTIATE_ENGINES supplies. The fixture seeds the order and its code lists, opens a
 * RecordSet of the order's visits and builds the editor on it in New or Edit mode. Tests drive the
 * widgets by object name with QTest key and mouse events. They check both what the widgets show
 * and the rows read back through openVisits. The same visits set is read after continuous saves
 * without reopening it, which shows that the editor's saves reach its opener's list.
 */
#include "records/record_window_test.h"

#include "app/main_window.h"
#include "data/record_set.h"
#include "print/report_viewer.h"
#include "records/return_visit_editor.h"
#include "support/recording_viewer.h"
#include "support/modal_driver.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

using namespace RecordRows;

namespace {
// Every visit in these tests belongs to this order; openVisits filters on it.
const QString kOrder = QStringLiteral("00000001");

// Handed to the editor as its customer block, and compared verbatim with mmoCustomer.
const QString kCustomer = QStringLiteral("\n  顾客姓名:张三\n  固定电话:01012345");
} // namespace

class ReturnVisitEditorTest : public RecordWindowTest {
protected:
    void SetUp() override
    {
        RecordWindowTest::SetUp();
        // Seeding is skipped when the base setup skipped the test or failed fatally.
        if (IsSkipped() || HasFatalFailure())
            return;
        addOrder(db(), kOrder);
        addCode(db(), "hfitem", "安装费");
        addCode(db(), "hfitem", "材料费");
        // The same charge item is added twice, so the combo list check can show that it appears
        // only once.
        addCode(db(), "hfitem", "安装费");
        addCode(db(), "hfemp", "李敏");
        addCode(db(), "fwtaidu", "满意");
    }

    void TearDown() override
    {
        // The dialog is destroyed before the base fixture's teardown runs.
        editor.reset();
        RecordWindowTest::TearDown();
    }

    void openVisits()
    {
        // Rows come back ordered by F_ID, so row n is the nth visit added; tests call this again
        // after a save to read what reached the database.
        ASSERT_TRUE(visits.open(db(), "SELECT * FROM t_HFrec WHERE F_code = ? ORDER BY F_ID", {kOrder}));
    }

    void open(ReturnVisitEditor::Mode mode, int row = 0)
    {
        openVisits();
        // In New mode against an empty table there is no row to select.
        if (visits.rowCount() > 0)
            visits.setCurrentRow(row);
        editor = std::make_unique<ReturnVisitEditor>(data(), mode, visits, kOrder, kCustomer);
        editor->show();
        editor->activateWindow();
        // The window must be active before key clicks and focus checks can reach its widgets.
        ASSERT_TRUE(QTest::qWaitForWindowActive(editor.get()));
    }

    template <typename T> T* find(const QString& name) { return child<T>(editor.get(), name); }
    // n counts from 1; the amounts and charge items run from 1 to 5.
    QLineEdit* amount(int n) { return find<QLineEdit>(QStringLiteral("ceHFprice%1").arg(n)); }
    QComboBox* item(int n) { return find<QComboBox>(QStringLiteral("cbbHFitem%1").arg(n)); }
    QString total() { return find<QLineEdit>("ceHFtotalprice")->text(); }
    void clickOk() { QTest::mouseClick(find<QPushButton>("Button1"), Qt::LeftButton); }

    // Focus, select-all and Delete clear the field before typing, so the text replaces what was
    // there, such as the default "0". An empty text leaves the field empty.
    void setAmount(int n, const QString& text)
    {
        QLineEdit* edit = amount(n);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        typeText(edit, text);
    }

    // Shared with the editor; saves made through the dialog show up here as rows and as the
    // current row.
    RecordSet visits;
    std::unique_ptr<ReturnVisitEditor> editor;
};

// New mode shows the continuous-add box ticked and hides the navigator; Edit mode does the
// opposite.
TEST_P(ReturnVisitEditorTest, CaptionAndBottomControlsFollowTheMode)
{
    open(ReturnVisitEditor::Mode::New);
    EXPECT_EQ(editor->objectName(), "TfrmHFrecEdit");
    EXPECT_EQ(editor->windowTitle(), "客户回访记录 - 新增");
    EXPECT_TRUE(find<QCheckBox>("CheckBox1")->isVisible());
    EXPECT_TRUE(find<QCheckBox>("CheckBox1")->isChecked());
    EXPECT_FALSE(find<QWidget>("DBNavigator1")->isVisible());
    EXPECT_EQ(find<QPlainTextEdit>("mmoCustomer")->toPlainText(), kCustomer);
    EXPECT_EQ(find<QDateEdit>("dtpHFdate")->date(), today());
    EXPECT_EQ(item(1)->currentText(), "");
    // The distinct charge items, after a blank entry that chooses none.
    QStringList entries;
    for (int i = 0; i < item(3)->count(); ++i)
        entries << item(3)->itemText(i);
    // The seeded duplicate of the first charge item appears once, and the list keeps the order in
    // which the codes were seeded.
    EXPECT_EQ(entries, QStringList({"", "安装费", "材料费"}));
    EXPECT_FALSE(item(3)->isEditable());
    EXPECT_TRUE(find<QComboBox>("cbbHFemp")->isEditable());
    EXPECT_TRUE(find<QLineEdit>("ceHFtotalprice")->isReadOnly());
    // The first dialog is destroyed before the second open, so only one editor exists at a time.
    editor.reset();

    // Edit mode needs an existing visit at row 0.
    addVisit(db(), kOrder);
    open(ReturnVisitEditor::Mode::Edit);
    EXPECT_EQ(editor->windowTitle(), "客户回访记录 - 修改");
    EXPECT_FALSE(find<QCheckBox>("CheckBox1")->isVisible());
    EXPECT_TRUE(find<QWidget>("DBNavigator1")->isVisible());
}

TEST_P(ReturnVisitEditorTest, TheTotalFollowsEveryAmount)
{
    open(ReturnVisitEditor::Mode::New);
    const QStringList amounts = {"30", "0", "12.5", "0", "0"};
    for (int n = 1; n <= 5; ++n)
        setAmount(n, amounts.at(n - 1));
    // 30 + 0 + 12.5 + 0 + 0 = 42.5, shown with two decimals.
    EXPECT_EQ(total(), "42.50");
    setAmount(1, "");
    // With field 1 emptied, only 12.5 remains, so an empty field counts as 0.
    EXPECT_EQ(total(), "12.50");
    // Letters are no amount; the field keeps what it had.
    setAmount(2, "7");
    typeText(amount(2), "x'");
    EXPECT_EQ(amount(2)->text(), "7");
    // 7 + 12.5 = 19.5; the rejected letters did not change the sum.
    EXPECT_EQ(total(), "19.50");

    clickOk();
    openVisits();
    ASSERT_EQ(visits.rowCount(), 1);
    // The field left empty is stored as 0.
    EXPECT_EQ(visits.value(0, "F_HFprice1").toDouble(), 0.0);
    EXPECT_EQ(visits.value(0, "F_HFprice2").toDouble(), 7.0);
    EXPECT_EQ(visits.value(0, "F_HFprice3").toDouble(), 12.5);
    EXPECT_EQ(visits.value(0, "F_HFtotalPrice").toDouble(), 19.5);
}

TEST_P(ReturnVisitEditorTest, ContinuousAddingSavesEmptiesAndStaysOpen)
{
    open(ReturnVisitEditor::Mode::New);
    // Every field empty: the order code, today and zero amounts.
    clickOk();
    EXPECT_TRUE(editor->isVisible());
    ASSERT_EQ(count(db(), "t_HFrec"), 1);
    ASSERT_EQ(visits.rowCount(), 1);
    EXPECT_EQ(visits.value(0, "F_code").toString(), kOrder);
    EXPECT_EQ(visits.value(0, "F_HFdate").toDate(), today());
    EXPECT_EQ(visits.value(0, "F_HFtotalPrice").toDouble(), 0.0);

    auto* date = find<QDateEdit>("dtpHFdate");
    date->setDate(QDate(2024, 5, 3));
    typeText(find<QPlainTextEdit>("Memo1"), "第二次回访");
    setAmount(1, "15");
    item(1)->setCurrentText("材料费");
    clickOk();
    EXPECT_TRUE(editor->isVisible());
    // Emptied for the next call, today's date, focus on the date.
    EXPECT_EQ(date->date(), today());
    EXPECT_EQ(find<QPlainTextEdit>("Memo1")->toPlainText(), "");
    EXPECT_EQ(amount(1)->text(), "0");
    EXPECT_EQ(item(1)->currentText(), "");
    EXPECT_EQ(total(), "0.00");
    EXPECT_TRUE(date->hasFocus());
    // The opener's list shows the new visit as its current, last row.
    ASSERT_EQ(visits.rowCount(), 2);
    EXPECT_EQ(visits.currentRow(), 1);
    EXPECT_EQ(visits.current("F_memo1").toString(), "第二次回访");
    EXPECT_EQ(visits.current("F_HFitem1").toString(), "材料费");
    EXPECT_EQ(visits.current("F_HFdate").toDate(), QDate(2024, 5, 3));
    // Set by the saves above; it tells the opener that something was stored even though the dialog
    // never closed accepted.
    EXPECT_TRUE(editor->savedAny());
}

TEST_P(ReturnVisitEditorTest, WithoutContinuousAddingASaveCloses)
{
    open(ReturnVisitEditor::Mode::New);
    find<QCheckBox>("CheckBox1")->setChecked(false);
    clickOk();
    EXPECT_FALSE(editor->isVisible());
    // With continuous adding off, one save closes the dialog as accepted.
    EXPECT_EQ(editor->result(), QDialog::Accepted);
    EXPECT_EQ(count(db(), "t_HFrec"), 1);
}

TEST_P(ReturnVisitEditorTest, AnUntouchedVisitIsSavedUnchangedEvenWithValuesTheListsLack)
{
    // An attitude and a charge item that no code list offers, and a total that is not the sum.
    addVisit(db(), kOrder,
             {{"F_HFemp", "已离职员工"},
              {"F_FWtaidu", "一般般"},
              {"F_addFlag", true},
              {"F_HFitem1", "旧收费项"},
              {"F_HFprice1", 10.0},
              {"F_HFitem2", "安装费"},
              {"F_HFprice2", 5.0},
              {"F_HFtotalPrice", 99.0},
              {"F_memo1", "内容"},
              {"F_memo2", "结果"},
              {"F_memo3", "现金"}});
    const QStringList before = snapshot(db(), "t_HFrec");
    // The employee, attitude and first item are not in their code lists, and the total of 99
    // differs from 10 + 5. The editor must show these values as stored rather than recompute them.
    open(ReturnVisitEditor::Mode::Edit);
    EXPECT_EQ(find<QComboBox>("cbbFWtaidu")->currentText(), "一般般");
    EXPECT_EQ(item(1)->currentText(), "旧收费项");
    EXPECT_EQ(item(2)->currentText(), "安装费");
    EXPECT_EQ(total(), "99.00");
    // Entering the attitude list reads its entries again without losing the text.
    find<QComboBox>("cbbFWtaidu")->setFocus();
    EXPECT_EQ(find<QComboBox>("cbbFWtaidu")->currentText(), "一般般");
    clickOk();
    EXPECT_FALSE(editor->isVisible());
    // Only the row version counts the save.
    EXPECT_EQ(db().scalar("SELECT F_rowVersion FROM t_HFrec")->toInt(), 1);
    // After the version is set back, the snapshot can match only if every other column is as it
    // was.
    ASSERT_TRUE(db().exec("UPDATE t_HFrec SET F_rowVersion = 0"));
    EXPECT_EQ(snapshot(db(), "t_HFrec"), before);
}

TEST_P(ReturnVisitEditorTest, AChargeItemCanBeTakenOffAgain)
{
    addVisit(db(), kOrder, {{"F_HFitem1", "旧收费项"}, {"F_HFprice1", 10.0}});
    open(ReturnVisitEditor::Mode::Edit);
    // Index 0 is the blank entry, which chooses no item.
    item(1)->setCurrentIndex(0);
    clickOk();
    openVisits();
    EXPECT_EQ(visits.value(0, "F_HFitem1").toString(), "");
    // Clearing the item leaves its amount as stored.
    EXPECT_EQ(visits.value(0, "F_HFprice1").toDouble(), 10.0);
}

TEST_P(ReturnVisitEditorTest, TheNavigatorMovesAndTheSaveChangesTheVisitMovedTo)
{
    addVisit(db(), kOrder, {{"F_HFemp", "甲"}, {"F_HFitem1", "旧收费项"}});
    addVisit(db(), kOrder, {{"F_HFemp", "乙"}, {"F_HFitem1", ""}});
    addVisit(db(), kOrder, {{"F_HFemp", "丙"}, {"F_memo1", "第三"}});
    // Three visits; the editor starts on row 0, the first.
    open(ReturnVisitEditor::Mode::Edit, 0);
    auto* employee = find<QComboBox>("cbbHFemp");
    EXPECT_EQ(employee->currentText(), "甲");
    // At the first row, First and Prior are disabled.
    EXPECT_FALSE(find<QToolButton>("nbFirst")->isEnabled());
    EXPECT_FALSE(find<QToolButton>("nbPrior")->isEnabled());

    QTest::mouseClick(find<QToolButton>("nbLast"), Qt::LeftButton);
    EXPECT_EQ(employee->currentText(), "丙");
    EXPECT_EQ(find<QPlainTextEdit>("Memo1")->toPlainText(), "第三");
    // At the last row, Next is disabled.
    EXPECT_FALSE(find<QToolButton>("nbNext")->isEnabled());
    QTest::mouseClick(find<QToolButton>("nbPrior"), Qt::LeftButton);
    EXPECT_EQ(employee->currentText(), "乙");
    // The item of the first visit does not stay behind on the second.
    EXPECT_EQ(item(1)->currentText(), "");
    // The memo of the third visit is not carried over to the second either.
    EXPECT_EQ(find<QPlainTextEdit>("Memo1")->toPlainText(), "");

    employee->setEditText("乙改");
    clickOk();
    openVisits();
    // Only row 1, the visit the navigator left showing, takes the edited employee; rows 0 and 2
    // keep their values.
    EXPECT_EQ(visits.value(0, "F_HFemp").toString(), "甲");
    EXPECT_EQ(visits.value(0, "F_HFitem1").toString(), "旧收费项");
    EXPECT_EQ(visits.value(1, "F_HFemp").toString(), "乙改");
    EXPECT_EQ(visits.value(2, "F_HFemp").toString(), "丙");
}

TEST_P(ReturnVisitEditorTest, CancelAndEscapeLeaveTheVisitsUnchanged)
{
    addVisit(db(), kOrder, {{"F_HFemp", "甲"}});
    const QStringList before = snapshot(db(), "t_HFrec");
    // Each pass reopens the dialog, edits three fields, leaves it one way or the other, then
    // destroys it.
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Esc" : "取消");
        open(ReturnVisitEditor::Mode::Edit);
        find<QComboBox>("cbbHFemp")->setEditText("改了");
        setAmount(3, "88");
        typeText(find<QPlainTextEdit>("Memo2"), "不保存");
        if (escape)
            QTest::keyClick(editor.get(), Qt::Key_Escape);
        else
            QTest::mouseClick(find<QPushButton>("Button2"), Qt::LeftButton);
        EXPECT_FALSE(editor->isVisible());
        // Both the Cancel button and Escape reject the dialog, and neither writes a row.
        EXPECT_EQ(editor->result(), QDialog::Rejected);
        EXPECT_EQ(snapshot(db(), "t_HFrec"), before);
        editor.reset();
    }
}

TEST_P(ReturnVisitEditorTest, AFailedSaveSaysSoAndKeepsTheInput)
{
    open(ReturnVisitEditor::Mode::New);
    typeText(find<QPlainTextEdit>("Memo1"), "保留的内容");
    setAmount(1, "30");
    // Renaming a column the insert writes to makes the save fail at the database.
    ASSERT_TRUE(db().exec("ALTER TABLE t_HFrec RENAME COLUMN F_memo3 TO F_memo3_gone"));
    clickOk();
    // Exactly one message is shown, and it is of the error kind.
    ASSERT_EQ(messenger.count(), 1);
    EXPECT_EQ(messenger.lastText(), "保存失败，请检测数据库连接！");
    EXPECT_EQ(messenger.messages().last().kind, Messenger::Error);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(find<QPlainTextEdit>("Memo1")->toPlainText(), "保留的内容");
    EXPECT_EQ(total(), "30.00");
    // Nothing was stored, yet the dialog stays open with the typed memo and amount.
    EXPECT_EQ(count(db(), "t_HFrec"), 0);

    // Once the column is back, the same input saves on the next OK without being typed again.
    ASSERT_TRUE(db().exec("ALTER TABLE t_HFrec RENAME COLUMN F_memo3_gone TO F_memo3"));
    clickOk();
    openVisits();
    ASSERT_EQ(visits.rowCount(), 1);
    EXPECT_EQ(visits.value(0, "F_memo1").toString(), "保留的内容");
}

TEST_P(ReturnVisitEditorTest, QuotesPercentAndChineseAreStoredVerbatim)
{
    open(ReturnVisitEditor::Mode::New);
    find<QCheckBox>("CheckBox1")->setChecked(false);
    // Single and double quotes, percent and underscore, mixed with Chinese, must reach the row
    // unchanged.
    const QString odd = QStringLiteral("O'Brien 说\"100%\"_好");
    typeText(find<QComboBox>("cbbHFemp"), odd);
    typeText(find<QComboBox>("cbbFWtaidu"), "'满意'");
    typeText(find<QPlainTextEdit>("Memo1"), odd + "\n第二行");
    typeText(find<QPlainTextEdit>("Memo3"), "  ' ; --  ");
    find<QCheckBox>("cbAddflag")->setFocus();
    // Space on the focused checkbox ticks it, which is stored as a true F_addFlag.
    QTest::keyClick(find<QCheckBox>("cbAddflag"), Qt::Key_Space);
    clickOk();
    openVisits();
    ASSERT_EQ(visits.rowCount(), 1);
    EXPECT_EQ(visits.value(0, "F_HFemp").toString(), odd);
    EXPECT_EQ(visits.value(0, "F_FWtaidu").toString(), "'满意'");
    EXPECT_EQ(visits.value(0, "F_memo1").toString(), odd + "\n第二行");
    // The surrounding spaces typed into Memo3 are dropped when stored; the quote, semicolon and
    // dashes stay.
    EXPECT_EQ(visits.value(0, "F_memo3").toString(), "' ; --");
    EXPECT_TRUE(visits.value(0, "F_addFlag").toBool());
}

TEST_P(ReturnVisitEditorTest, KeyboardEnterMovesOnCtrlSSaves)
{
    open(ReturnVisitEditor::Mode::New);
    auto* date = find<QDateEdit>("dtpHFdate");
    date->setFocus();
    // Return in the date field moves focus to the employee list rather than accepting the dialog.
    QTest::keyClick(date, Qt::Key_Return);
    auto* employee = find<QComboBox>("cbbHFemp");
    EXPECT_TRUE(employee->hasFocus());
    typeText(employee, "赵");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // Return in the editable employee list also moves on to the next field.
    EXPECT_TRUE(find<QComboBox>("cbbFWtaidu")->hasFocus());
    // Enter never adds the typed name to the list's entries.
    EXPECT_EQ(employee->findText("赵"), -1);

    auto* memo = find<QPlainTextEdit>("Memo1");
    memo->setFocus();
    typeText(memo, "一");
    // Inside a memo, Return adds a line break and keeps the focus.
    QTest::keyClick(memo, Qt::Key_Return);
    typeText(memo, "二");
    EXPECT_EQ(memo->toPlainText(), "一\n二");
    EXPECT_TRUE(memo->hasFocus());

    // Ctrl+S saves from whichever field has focus, here the memo.
    QTest::keyClick(memo, Qt::Key_S, Qt::ControlModifier);
    openVisits();
    ASSERT_EQ(visits.rowCount(), 1);
    EXPECT_EQ(visits.value(0, "F_HFemp").toString(), "赵");
    EXPECT_EQ(visits.value(0, "F_memo1").toString(), "一\n二");
}

TEST_P(ReturnVisitEditorTest, TheEmployeeListReadsItsEntriesWhenEntered)
{
    open(ReturnVisitEditor::Mode::New);
    auto* employee = find<QComboBox>("cbbHFemp");
    // Focus goes to the date field first, so that focusing the employee list below is a real
    // change of focus.
    find<QDateEdit>("dtpHFdate")->setFocus();
    employee->setEditText("王");
    addCode(db(), "hfemp", "新来的");
    employee->setFocus();
    // Lets the focus-in handling run before the list is checked.
    QApplication::processEvents();
    EXPECT_NE(employee->findText("新来的"), -1);
    EXPECT_NE(employee->findText("李敏"), -1);
    // Re-reading the entries keeps the text that was already typed.
    EXPECT_EQ(employee->currentText(), "王");
}

TEST_P(ReturnVisitEditorTest, TheMainWindowsVisitTabAddsAndChangesVisitsOfTheCurrentOrder)
{
    // The customer's name and phone are set so the customer block the main window builds can be
    // checked line by line.
    ASSERT_TRUE(db().exec("UPDATE t_client SET F_client = ?, F_phone = ? WHERE F_code = ?",
                          {"张三", "01012345", kOrder}));
    addVisit(db(), kOrder, {{"F_HFemp", "甲"}});
    MainWindow window(data());
    RecordingViewer viewer;
    window.setReportViewer(viewer);
    window.applyLogin();
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Tab index 1 is the visit tab, and the actions Action601 and Action602 add and change a visit
    // of the current order.
    child<QTabWidget>(&window, "PageControl1")->setCurrentIndex(1);
    auto* add = child<QAction>(&window, "Action601");
    auto* change = child<QAction>(&window, "Action602");

    // Drives the add dialog: Ctrl+S saves one visit, the dialog stays open because continuous
    // adding is on, and Escape then leaves it.
    const auto opens1 = whenModalOpens([](QWidget* modal) {
        EXPECT_EQ(modal->objectName(), "TfrmHFrecEdit");
        EXPECT_EQ(modal->windowTitle(), "客户回访记录 - 新增");
        const QString customer = modal->findChild<QPlainTextEdit*>("mmoCustomer")->toPlainText();
        EXPECT_TRUE(customer.contains("  顾客姓名:张三")) << customer.toStdString();
        EXPECT_TRUE(customer.contains("  固定电话:01012345")) << customer.toStdString();
        auto* employee = modal->findChild<QComboBox*>("cbbHFemp");
        employee->setFocus();
        typeText(employee, "乙");
        QTest::keyClick(employee, Qt::Key_S, Qt::ControlModifier);
        // "连续新增": still open for the next call.
        EXPECT_TRUE(modal->isVisible());
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    add->trigger();
    RecordSet& visits = window.visits();
    // The window's list holds the existing visit and the added one, with the added one current.
    ASSERT_EQ(visits.rowCount(), 2);
    EXPECT_EQ(visits.currentRow(), 1);
    EXPECT_EQ(visits.current("F_HFemp").toString(), "乙");

    // The change dialog opens on the current visit, the one just added, and saves an edited
    // employee.
    const auto opens2 = whenModalOpens([](QWidget* modal) {
        EXPECT_EQ(modal->windowTitle(), "客户回访记录 - 修改");
        auto* employee = modal->findChild<QComboBox*>("cbbHFemp");
        EXPECT_EQ(employee->currentText(), "乙");
        employee->setEditText("乙改");
        QTest::keyClick(employee, Qt::Key_S, Qt::ControlModifier);
    });
    change->trigger();
    ASSERT_EQ(visits.rowCount(), 2);
    EXPECT_EQ(visits.currentRow(), 1);
    EXPECT_EQ(visits.current("F_HFemp").toString(), "乙改");
    // Row 0, the visit that was not current, keeps its employee.
    EXPECT_EQ(visits.value(0, "F_HFemp").toString(), "甲");
    // Neither dialog showed a message to the user.
    EXPECT_TRUE(messenger.texts().isEmpty()) << messenger.texts().join(' ').toStdString();
}

INSTANTIATE_ENGINES(ReturnVisitEditorTest);
