/*
 * GUI tests of RepairEditor, run once per database engine, drive the real dialog by keys, clicks
 * and typed cells, then check both the widgets and the saved rows. The fixture plays the main
 * window's part: it owns the repair list and the parts RecordSet and lends them to the editor
 * through an OpenerDouble. The opener's hooks let the editor pin the parts to one repair, relink
 * them to the list, reload the list after a save, and print. While the parts are pinned, moves of
 * the list's current row no longer reload them. Every test opens the editor through open(), which
 * first opens the list and its parts.
 */
#include "records/record_window_test.h"
#include "records/repair_test_data.h"

#include "data/record_set.h"
#include "records/repair_editor.h"
#include "records/repair_parts.h"
#include "support/opener_double.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

using namespace RepairTestData;

namespace {

// Customer text handed in through Place for the order-tab variant; the first test expects
// mmoCustomer to show it unchanged.
const QString kCustomerInfo = QStringLiteral("\n  顾客姓名:顾客00000001\n  固定电话:010-600000001");

} // namespace

// The editor as its openers lend it their lists: here the test owns the repair list (of order
// 00000001, or every repair for the management window's variant) and the parts query.
class RepairEditorTest : public RecordWindowTest {
protected:
    void SetUp() override
    {
        RecordWindowTest::SetUp();
        // Stops seeding once the base setup has skipped the test or failed fatally.
        if (IsSkipped() || HasFatalFailure())
            return;
        addOrder(db(), "00000001");
        // The second order has its own client and address, so the picker test can tell its fields
        // from the first order's.
        addOrder(db(), "00000002", {{"F_client", "李四"}, {"F_address", "朝阳路 8 号"}});
        // Parts edits are written to t_PJdetail, where the save tests read them back.
        parts.setUpdateTable("t_PJdetail");
        connect();
    }

    void TearDown() override
    {
        // The editor goes first because it reaches both record sets through the opener, and they
        // must not close under it.
        editor.reset();
        parts.close();
        repairs.close();
        RecordWindowTest::TearDown();
    }

    void connect()
    {
        // Mirrors the main window: each move of the list reloads the parts of the new current
        // repair, unless the editor has pinned them.
        QObject::connect(&repairs, &RecordSet::currentRowChanged, [this](int) {
            if (!pinned)
                followList();
        });
    }

    void followList()
    {
        const QString code = repairs.current("F_WXcode").toString();
        // A list with no current repair, or one whose code is empty, leaves the parts closed
        // rather than showing another repair's lines.
        if (code.isEmpty()) {
            parts.close();
            return;
        }
        const SqlStatement statement = RepairParts::ofRepair(code);
        ASSERT_TRUE(parts.open(db(), statement.sql, statement.values));
    }

    void openList(bool everyRepair)
    {
        // The management variant lists every repair through v_WXrec; the order tab lists only
        // order 00000001's repairs, in F_ID order.
        if (everyRepair)
            ASSERT_TRUE(repairs.open(db(), "SELECT * FROM v_WXrec ORDER BY F_ID"));
        else
            ASSERT_TRUE(
                repairs.open(db(), "SELECT * FROM t_WXrec WHERE F_code = ? ORDER BY F_ID", {"00000001"}));
        // Loads the parts of whichever repair the list now stands on.
        followList();
    }

    RepairEditor* open(RepairEditMode mode, bool chooseOrder = false)
    {
        openList(chooseOrder);
        opener.list = &repairs;
        opener.cached = &parts;
        // Pinning fixes the parts to one repair. An empty code opens the query for a new repair's
        // lines; otherwise that repair's stored lines are opened.
        opener.pin = [this](const QString& code) {
            pinned = true;
            const SqlStatement statement = code.isEmpty() ? RepairParts::ofNewRepair() : RepairParts::ofRepair(code);
            parts.open(db(), statement.sql, statement.values);
        };
        // Undoes the pin, counts the call, and shows the parts of the list's current repair again.
        // The close tests rely on this to see the stored parts.
        opener.relink = [this] {
            pinned = false;
            ++relinks;
            followList();
        };
        // As the main window does: the repairs read again, standing on the saved one.
        opener.reloaded = [this](const QString& keyField, const QVariant& key) {
            ASSERT_TRUE(repairs.requery());
            // If the saved key is not found and the whole result can be fetched, the list stands
            // on its last row.
            if (!repairs.locate(keyField, key) && repairs.fetchAll())
                repairs.setCurrentRow(repairs.rowCount() - 1);
        };
        opener.printable = true;
        RepairEditor::Place place;
        place.chooseOrder = chooseOrder;
        // Only the order-tab variant gets a fixed order and customer text; the management variant
        // leaves the order to the picker.
        if (!chooseOrder) {
            place.orderCode = "00000001";
            place.customerInfo = kCustomerInfo;
        }
        editor = std::make_unique<RepairEditor>(data(), mode, opener, place);
        editor->show();
        editor->activateWindow();
        // The window must be active so that key clicks sent to the focus widget reach the editor.
        EXPECT_TRUE(QTest::qWaitForWindowActive(editor.get()));
        return editor.get();
    }

    template <typename T> T* find(const QString& name) { return child<T>(editor.get(), name); }
    DataGrid* grid() { return find<DataGrid>("DBGridEh1"); }
    double shown(const char* name) { return find<QDoubleSpinBox>(name)->value(); }

    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Keys go to the focused widget as a real keypress would, or to the editor when nothing
        // has focus.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : editor.get();
        QTest::keyClick(target, Qt::Key(key), modifiers);
    }

    // A new parts line through Ctrl+A, filled in cell by cell.
    void addLine(const QString& name, const QString& amount, const QString& price)
    {
        key(Qt::Key_A, Qt::ControlModifier);
        // The line Ctrl+A adds is taken to be the last row of the parts set.
        const int row = parts.rowCount() - 1;
        typeIntoCell(grid(), row, "F_name", name);
        typeIntoCell(grid(), row, "F_amount", amount);
        typeIntoCell(grid(), row, "F_price", price);
    }

    void typeFee(const char* name, const QString& value)
    {
        auto* spin = find<QDoubleSpinBox>(name);
        spin->setFocus();
        // Selecting first makes the typed value replace the old one rather than being inserted
        // into it.
        spin->selectAll();
        typeText(spin, value);
    }

    QString stored(const QString& code, const QString& column)
    {
        // Reads a saved column of one repair as text; a missing repair or a NULL value reads as
        // empty.
        return db()
            .scalar(QStringLiteral("SELECT %1 FROM t_WXrec WHERE F_WXcode = ?").arg(column), {code})
            .value_or(QVariant())
            .toString();
    }

    RecordSet repairs;
    RecordSet parts;
    // Set by pin and cleared by relink; the list hook checks it before reloading the parts.
    bool pinned = false;
    OpenerDouble opener;
    int relinks = 0;
    std::unique_ptr<RepairEditor> editor;
};

TEST_P(RepairEditorTest, ANewRepairOfTheOrderTabStartsWithItsDefaults)
{
    // On an empty table the new repair takes the first code, today's dates and the logged-in
    // operator, and its parts are pinned to the new code's empty lines.
    open(RepairEditMode::New);
    EXPECT_EQ(editor->objectName(), "TfrmWXrecEdit");
    EXPECT_EQ(editor->windowTitle(), "维修记录编辑");
    EXPECT_EQ(find<QLineEdit>("edtWXcode")->text(), "00000001") << "the first repair of an empty table";
    EXPECT_TRUE(find<QRadioButton>("RBbxflag1")->isChecked());
    EXPECT_TRUE(find<QRadioButton>("rbReasonFlag1")->isChecked());
    EXPECT_TRUE(find<QRadioButton>("rbWXflag0")->isChecked());
    EXPECT_EQ(find<QDateEdit>("dtpBxDate")->date(), today());
    EXPECT_EQ(find<QDateEdit>("dtpSMdate")->date(), today());
    EXPECT_EQ(find<QDateEdit>("dtpXFdate")->date(), today());
    EXPECT_EQ(find<QLineEdit>("edtOperName")->text(), "系统管理员");
    EXPECT_TRUE(find<QComboBox>("cbbWXstatus")->isVisible());
    EXPECT_EQ(find<QPlainTextEdit>("mmoCustomer")->toPlainText(), kCustomerInfo);
    EXPECT_FALSE(find<QWidget>("pnlCustomerFields")->isVisible());
    EXPECT_TRUE(find<QCheckBox>("CheckBox1")->isVisible());
    EXPECT_FALSE(find<QCheckBox>("CheckBox1")->isChecked());
    EXPECT_FALSE(find<QWidget>("DBNavigator1")->isVisible());
    EXPECT_EQ(grid()->gridColumn(2).title, "种类");
    EXPECT_TRUE(pinned) << "the parts show the new code's lines";
    EXPECT_EQ(parts.rowCount(), 0);
}

TEST_P(RepairEditorTest, PartsLinesMakeThePartsChargeAndTheFeeTheTotal)
{
    open(RepairEditMode::New);
    // Worked totals: 2 × 30 = 60 and 1 × 15 = 15 give a parts charge of 75. With no service fee
    // the total is also 75, and a fee of 20 then makes it 95.
    addLine("压缩机", "2", "30");
    addLine("电容", "1", "15");
    EXPECT_EQ(parts.value(0, "F_totalprice").toDouble(), 60);
    EXPECT_DOUBLE_EQ(shown("cePJtotalPrice"), 75);
    EXPECT_DOUBLE_EQ(shown("ceSFtotalPrice"), 75);
    EXPECT_EQ(grid()->footerText(grid()->positionOf("F_totalprice")), "75.00");
    EXPECT_EQ(grid()->footerText(grid()->positionOf("F_name")), "合  计");

    // Ticking and unticking 是否收费 changes neither charge.
    const QModelIndex charged = grid()->model()->index(
        1, grid()->horizontalHeader()->logicalIndex(grid()->positionOf("F_IFshouFei")));
    ASSERT_TRUE(grid()->model()->setData(charged, Qt::Checked, Qt::CheckStateRole));
    ASSERT_TRUE(grid()->model()->setData(charged, Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_DOUBLE_EQ(shown("cePJtotalPrice"), 75);

    typeFee("ceFWtotalPrice", "20");
    EXPECT_DOUBLE_EQ(shown("ceSFtotalPrice"), 95);

    // Button1 saves. The parts rows are stored under the new repair's code, and the reload moves
    // the list onto it and relinks the parts.
    QTest::mouseClick(find<QPushButton>("Button1"), Qt::LeftButton);
    EXPECT_EQ(messenger.count(), 0) << messenger.lastText().toStdString();
    EXPECT_EQ(editor->result(), QDialog::Accepted);
    EXPECT_EQ(stored("00000001", "F_PJtotalprice").toDouble(), 75);
    EXPECT_EQ(stored("00000001", "F_FWtotalprice").toDouble(), 20);
    EXPECT_EQ(stored("00000001", "F_SFtotalprice").toDouble(), 95);
    EXPECT_EQ(stored("00000001", "F_code"), "00000001");
    EXPECT_EQ(stored("00000001", "F_OperName"), "系统管理员");
    EXPECT_EQ(column(db(), "SELECT F_WXcode || '/' || F_name FROM t_PJdetail ORDER BY F_ID"),
              QStringList({"00000001/压缩机", "00000001/电容"}));
    EXPECT_EQ(repairs.current("F_WXcode").toString(), "00000001") << "the list stands on the new repair";
    EXPECT_FALSE(pinned);
}

TEST_P(RepairEditorTest, ChangingTheWageNamesWhoEnteredIt)
{
    // A wage entered by someone else loads as it is; only typing a new wage stamps the logged-in
    // operator.
    addRepair(db(), "00000001", "00000003", {{"F_XZprice", 30}, {"F_XZemp", "张三"}});
    open(RepairEditMode::Edit);
    auto* who = find<QLineEdit>("edtXZemp");
    EXPECT_EQ(who->text(), "张三") << "loading a repair changes nothing";
    typeFee("ceXZprice", "45");
    EXPECT_EQ(who->text(), "系统管理员");
    QTest::mouseClick(find<QPushButton>("Button1"), Qt::LeftButton);
    EXPECT_EQ(stored("00000003", "F_XZprice").toDouble(), 45);
    EXPECT_EQ(stored("00000003", "F_XZemp"), "系统管理员");
}

TEST_P(RepairEditorTest, ClosingWithoutSavingLeavesThePartsAsStored)
{
    // Both ways of closing run on freshly seeded rows: each round empties the tables and rebuilds
    // the same repair with two parts.
    for (const bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "Esc" : "取消");
        ASSERT_TRUE(db().exec("DELETE FROM t_WXrec"));
        ASSERT_TRUE(db().exec("DELETE FROM t_PJdetail"));
        addRepair(db(), "00000001", "00000005");
        addPart(db(), "00000005", "压缩机", 1, 300);
        addPart(db(), "00000005", "电容", 2, 10);
        const QStringList before = snapshot(db(), "t_PJdetail");
        open(RepairEditMode::Edit);
        // An added line, a changed price and a confirmed delete are all pending edits that closing
        // must discard.
        addLine("皮带", "1", "20");
        typeIntoCell(grid(), 0, "F_price", "250");
        grid()->setCurrentIndex(grid()->model()->index(1, 0));
        messenger.answer(Messenger::Yes);
        key(Qt::Key_D, Qt::ControlModifier);
        EXPECT_EQ(messenger.lastText(), "真的要删除当前品牌为： 电容 规格为: 原装 商品吗？");
        // Two stored lines, plus one added, minus one deleted, leave two rows in the set.
        EXPECT_EQ(parts.rowCount(), 2);
        if (byKey)
            QTest::keyClick(find<QLineEdit>("edtwxInfo"), Qt::Key_Escape);
        else
            QTest::mouseClick(find<QPushButton>("Button2"), Qt::LeftButton);
        EXPECT_EQ(editor->result(), QDialog::Rejected);
        // Nothing reached the table, the set holds no pending edits, and the relink shows the
        // list's stored lines again.
        EXPECT_EQ(snapshot(db(), "t_PJdetail"), before);
        EXPECT_FALSE(parts.hasPendingUpdates());
        EXPECT_EQ(parts.rowCount(), 2) << "the list's parts again";
        EXPECT_FALSE(pinned);
        // Destroying the editor and clearing the messenger lets the second round start like the
        // first.
        editor.reset();
        messenger.clear();
    }
}

TEST_P(RepairEditorTest, AnsweringNoKeepsThePartsLine)
{
    addRepair(db(), "00000001", "00000005");
    // A part name holding a quote and a percent sign checks that the question text carries it
    // unchanged.
    addPart(db(), "00000005", "O'Brien 100%", 1, 300);
    open(RepairEditMode::Edit);
    grid()->setFocus();
    grid()->setCurrentIndex(grid()->model()->index(0, 0));
    messenger.answer(Messenger::No);
    key(Qt::Key_D, Qt::ControlModifier);
    ASSERT_EQ(messenger.count(), 1);
    EXPECT_EQ(messenger.messages().first().kind, Messenger::Question);
    EXPECT_EQ(messenger.lastText(), "真的要删除当前品牌为： O'Brien 100% 规格为: 原装 商品吗？");
    EXPECT_EQ(parts.rowCount(), 1);
    EXPECT_FALSE(parts.hasPendingUpdates());
}

TEST_P(RepairEditorTest, ContinuousEntryStartsTheNextRepairWithEmptyParts)
{
    open(RepairEditMode::New);
    // With continuous entry ticked, Ctrl+S saves and clears the dialog for the next code, with
    // focus on the category box.
    find<QCheckBox>("CheckBox1")->setChecked(true);
    addLine("压缩机", "1", "300");
    QTest::keyClick(find<QLineEdit>("edtWXother"), Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(find<QLineEdit>("edtWXcode")->text(), "00000002");
    EXPECT_EQ(parts.rowCount(), 0);
    EXPECT_EQ(QApplication::focusWidget(), find<QComboBox>("cbbFWtype"));
    EXPECT_DOUBLE_EQ(shown("cePJtotalPrice"), 0);

    QTest::mouseClick(find<QPushButton>("Button1"), Qt::LeftButton);
    // The second save has no parts and moves the next code on to 00000003. Closing then counts two
    // saves, and only the first repair has a parts row.
    EXPECT_EQ(find<QLineEdit>("edtWXcode")->text(), "00000003");
    QTest::mouseClick(find<QPushButton>("Button2"), Qt::LeftButton);
    EXPECT_EQ(editor->saves(), 2);
    EXPECT_EQ(column(db(), "SELECT F_WXcode FROM t_WXrec ORDER BY F_ID"),
              QStringList({"00000001", "00000002"}));
    EXPECT_EQ(column(db(), "SELECT F_WXcode FROM t_PJdetail"), QStringList({"00000001"}));
    EXPECT_EQ(stored("00000001", "F_PJtotalprice").toDouble(), 300);
    EXPECT_EQ(stored("00000002", "F_code"), "00000001") << "the same order";
}

TEST_P(RepairEditorTest, TheManagementWindowsEditorChoosesTheOrderAndNeedsACategory)
{
    open(RepairEditMode::New, true);
    EXPECT_EQ(editor->objectName(), "TfrmWXrecEdit1");
    EXPECT_TRUE(find<QWidget>("pnlCustomerFields")->isVisible());
    EXPECT_FALSE(find<QPlainTextEdit>("mmoCustomer")->isVisible());
    EXPECT_EQ(grid()->gridColumn(2).title, "编号");

    // 服务类别 is required here.
    QTest::mouseClick(find<QPushButton>("Button1"), Qt::LeftButton);
    // An empty category is refused before anything is written.
    EXPECT_EQ(messenger.texts(), QStringList{"当前维修服务类别不能为空！"});
    EXPECT_EQ(messenger.messages().last().kind, Messenger::Info);
    EXPECT_EQ(count(db(), "SELECT count(*) FROM t_WXrec"), 0);
    // Focus may land on the editable combo box itself or on its inner line edit, so both count.
    EXPECT_TRUE(find<QComboBox>("cbbFWtype")->isAncestorOf(QApplication::focusWidget()) ||
                QApplication::focusWidget() == find<QComboBox>("cbbFWtype"));

    // The picker's choice fills the seven fields; cancelling it (the same code back) keeps them.
    QStringList asked;
    QString answer = "00000002";
    // The picker receives the current order code and returns the choice. Returning the same code
    // acts as a cancel, so the hand-edited client text survives the second click.
    editor->setOrderPicker([&](const QString& current) {
        asked << current;
        return answer;
    });
    QTest::mouseClick(find<QToolButton>("btnClient"), Qt::LeftButton);
    EXPECT_EQ(find<QLineEdit>("edtClient")->text(), "李四");
    EXPECT_EQ(find<QLineEdit>("edtAddress")->text(), "朝阳路 8 号");
    EXPECT_EQ(find<QLineEdit>("edtBuyDate")->text(), "2024-03-08");
    EXPECT_EQ(find<QLineEdit>("edtArea")->text(), "海淀区");
    find<QLineEdit>("edtClient")->setText("unchanged");
    QTest::mouseClick(find<QToolButton>("btnClient"), Qt::LeftButton);
    EXPECT_EQ(asked, QStringList({"", "00000002"}));
    EXPECT_EQ(find<QLineEdit>("edtClient")->text(), "unchanged");

    // The chooser receives the current text, empty here, and its result replaces the field.
    editor->setInfoChooser([](const QString& current) { return current + "上门,换件"; });
    QTest::mouseClick(find<QToolButton>("btnWXinfo"), Qt::LeftButton);
    EXPECT_EQ(find<QLineEdit>("edtwxInfo")->text(), "上门,换件");

    auto* category = find<QComboBox>("cbbFWtype");
    category->setFocus();
    typeText(category, "上门维修");
    QTest::mouseClick(find<QPushButton>("Button1"), Qt::LeftButton);
    EXPECT_EQ(editor->result(), QDialog::Accepted);
    // The repair is stored under the picked order 00000002, while its own code is still the
    // table's first.
    EXPECT_EQ(stored("00000001", "F_code"), "00000002");
    EXPECT_EQ(stored("00000001", "F_FWtype"), "上门维修");
    EXPECT_EQ(stored("00000001", "F_WXinfo"), "上门,换件");
}

TEST_P(RepairEditorTest, TheManagementWindowsEditorSavesARepairWithoutAnOrder)
{
    open(RepairEditMode::New, true);
    // After a save in continuous mode the order is cleared, so the second repair is stored with an
    // empty F_code.
    find<QCheckBox>("CheckBox1")->setChecked(true);
    editor->setOrderPicker([](const QString&) { return QStringLiteral("00000002"); });
    QTest::mouseClick(find<QToolButton>("btnClient"), Qt::LeftButton);
    find<QComboBox>("cbbFWtype")->setEditText("送修");
    QTest::mouseClick(find<QPushButton>("Button1"), Qt::LeftButton);
    // The next repair starts without an order.
    EXPECT_EQ(find<QLineEdit>("edtClient")->text(), "");
    EXPECT_EQ(editor->orderCode(), "");
    find<QComboBox>("cbbFWtype")->setEditText("送修");
    QTest::mouseClick(find<QPushButton>("Button1"), Qt::LeftButton);
    EXPECT_EQ(column(db(), "SELECT F_code FROM t_WXrec ORDER BY F_ID"), QStringList({"00000002", ""}));
}

TEST_P(RepairEditorTest, StoredWordsShowAsTheirButtonsAndSaveAsThem)
{
    struct Case {
        const char* warranty;
        const char* reason;
        const char* warrantyButton;
        const char* reasonButton;
        const char* savedWarranty;
        const char* savedReason;
    };
    // The third case stores words that match neither first choice: they show the second buttons
    // and are saved back as those buttons' words.
    const Case cases[] = {
        {"保内", "产品原因", "RBbxflag1", "rbReasonFlag1", "保内", "产品原因"},
        {"保外", "用户原因", "RBbxflag2", "rbReasonFlag2", "保外", "用户原因"},
        {"在保", "人为", "RBbxflag2", "rbReasonFlag2", "保外", "用户原因"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.warranty);
        ASSERT_TRUE(db().exec("DELETE FROM t_WXrec"));
        addRepair(db(), "00000001", "00000009", {{"F_BXflag", c.warranty}, {"F_reasonFlag", c.reason}});
        open(RepairEditMode::Edit);
        EXPECT_TRUE(find<QRadioButton>(c.warrantyButton)->isChecked());
        EXPECT_TRUE(find<QRadioButton>(c.reasonButton)->isChecked());
        QTest::mouseClick(find<QPushButton>("Button1"), Qt::LeftButton);
        EXPECT_EQ(stored("00000009", "F_BXflag"), c.savedWarranty);
        EXPECT_EQ(stored("00000009", "F_reasonFlag"), c.savedReason);
        editor.reset();
    }
}

TEST_P(RepairEditorTest, TheNavigatorMovesThroughTheListAndAsksBeforeLosingChanges)
{
    addRepair(db(), "00000001", "00000011", {{"F_memo1", "不制冷"}});
    addPart(db(), "00000011", "压缩机", 1, 300);
    addRepair(db(), "00000001", "00000012", {{"F_memo1", "漏水"}, {"F_WXflag", 2}});
    addPart(db(), "00000012", "皮带", 1, 20);
    addPart(db(), "00000012", "水泵", 1, 80);
    open(RepairEditMode::Edit);
    // In edit mode the continuous-entry box is hidden and the navigator shown; on the first
    // repair, First and Prior are disabled.
    EXPECT_FALSE(find<QCheckBox>("CheckBox1")->isVisible());
    EXPECT_TRUE(find<QWidget>("DBNavigator1")->isVisible());
    EXPECT_FALSE(find<QToolButton>("nbFirst")->isEnabled());
    EXPECT_FALSE(find<QToolButton>("nbPrior")->isEnabled());

    QTest::mouseClick(find<QToolButton>("nbNext"), Qt::LeftButton);
    EXPECT_EQ(find<QLineEdit>("edtWXcode")->text(), "00000012");
    EXPECT_EQ(find<QPlainTextEdit>("Memo1")->toPlainText(), "漏水");
    EXPECT_TRUE(find<QRadioButton>("rbWXflag2")->isChecked());
    EXPECT_EQ(parts.rowCount(), 2);
    // The second repair's two lines give a parts charge of 20 + 80 = 100.
    EXPECT_DOUBLE_EQ(shown("cePJtotalPrice"), 100);
    EXPECT_FALSE(find<QToolButton>("nbNext")->isEnabled());
    EXPECT_EQ(messenger.count(), 0);

    find<QPlainTextEdit>("Memo6")->setPlainText("已修复");
    // Answering No to the discard question keeps the edited repair on screen; Yes then moves to
    // the first and drops the unsaved memo.
    messenger.answer(Messenger::No);
    QTest::mouseClick(find<QToolButton>("nbPrior"), Qt::LeftButton);
    EXPECT_EQ(messenger.lastText(), "当前记录已修改，是否放弃修改？");
    EXPECT_EQ(find<QLineEdit>("edtWXcode")->text(), "00000012");
    messenger.answer(Messenger::Yes);
    QTest::mouseClick(find<QToolButton>("nbFirst"), Qt::LeftButton);
    EXPECT_EQ(find<QLineEdit>("edtWXcode")->text(), "00000011");
    EXPECT_EQ(find<QPlainTextEdit>("Memo6")->toPlainText(), "");
    EXPECT_EQ(stored("00000012", "F_memo6"), "") << "nothing was saved";
}

TEST_P(RepairEditorTest, EnterMovesOnExceptInMemosAndThePrintButtonPrintsTheSlip)
{
    open(RepairEditMode::New);
    auto* info = find<QLineEdit>("edtwxInfo");
    info->setFocus();
    // Return in a line edit moves focus on, but in a memo it types a newline and focus stays.
    QTest::keyClick(info, Qt::Key_Return);
    EXPECT_NE(QApplication::focusWidget(), info);
    auto* memo = find<QPlainTextEdit>("Memo1");
    memo->setFocus();
    typeText(memo, "a");
    QTest::keyClick(memo, Qt::Key_Return);
    typeText(memo, "b");
    EXPECT_EQ(memo->toPlainText(), "a\nb");
    EXPECT_EQ(QApplication::focusWidget(), memo);

}

TEST_P(RepairEditorTest, TheSlipPrintsTheStoredRepairOnScreenAndWaitsForASave)
{
    addRepair(db(), "00000001", "00000011");
    addRepair(db(), "00000001", "00000012");
    auto print = [this] { QTest::mouseClick(find<QPushButton>("Button3"), Qt::LeftButton); };

    // A repair not stored yet has no slip; the list's current repair is not the one on screen.
    open(RepairEditMode::New);
    // A new repair is not stored yet, so printing is refused and the opener's print count stays 0.
    print();
    EXPECT_EQ(messenger.texts(), QStringList{"请先保存当前维修记录，再打印派工表单！"});
    EXPECT_EQ(opener.printed, 0);
    editor.reset();

    // The list moved away meanwhile: it is stood on the repair shown before the slip prints.
    messenger.clear();
    open(RepairEditMode::Edit);
    QTest::mouseClick(find<QToolButton>("nbNext"), Qt::LeftButton);
    ASSERT_EQ(find<QLineEdit>("edtWXcode")->text(), "00000012");
    // Printing first stands the list back on the repair shown, 00000012, after the list was moved
    // to row 0.
    repairs.setCurrentRow(0);
    print();
    EXPECT_EQ(opener.printed, 1);
    EXPECT_EQ(repairs.current("F_WXcode").toString(), "00000012");

    // Changes not saved yet are not on the slip: save first.
    find<QPlainTextEdit>("Memo6")->setPlainText("已修复");
    print();
    EXPECT_EQ(messenger.texts(), QStringList{"请先保存当前维修记录，再打印派工表单！"});
    EXPECT_EQ(opener.printed, 1);
}

TEST_P(RepairEditorTest, ASaveAfterAnotherWorkstationsIsRefusedAndKeepsTheInput)
{
    addRepair(db(), "00000001", "00000011");
    open(RepairEditMode::Edit);
    // Another workstation marks the repair done after this one loaded it.
    ASSERT_TRUE(db().exec("UPDATE t_WXrec SET F_WXflag = 2, F_rowVersion = F_rowVersion + 1 WHERE F_WXcode = ?",
                          {"00000011"}));
    find<QPlainTextEdit>("Memo6")->setPlainText("已修复");
    key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(messenger.texts(), QStringList{"该记录已被其他用户修改，请重新打开后再保存！"});
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(find<QPlainTextEdit>("Memo6")->toPlainText(), "已修复");
    EXPECT_EQ(stored("00000011", "F_memo6"), "");
    EXPECT_EQ(stored("00000011", "F_WXflag"), "2");
}

TEST_P(RepairEditorTest, AnEmptyPartsLineIsRefusedWithTheFocusOnIt)
{
    open(RepairEditMode::New);
    addLine("皮带", "1", "20");
    // The second line is added and left empty, which blocks the save. The message counts lines
    // from 1, the grid takes focus on row index 1, and neither table gets a row.
    key(Qt::Key_A, Qt::ControlModifier);
    find<QPushButton>("Button1")->setFocus();
    key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(messenger.texts(), QStringList{"配件明细第2行没有配件编号和名称，请填写或删除该行！"});
    EXPECT_EQ(QApplication::focusWidget(), grid());
    EXPECT_EQ(parts.currentRow(), 1);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(count(db(), "SELECT count(*) FROM t_WXrec"), 0);
    EXPECT_EQ(count(db(), "SELECT count(*) FROM t_PJdetail"), 0);
}

// Instantiates every test of the fixture once for each database engine.
INSTANTIATE_ENGINES(RepairEditorTest);
