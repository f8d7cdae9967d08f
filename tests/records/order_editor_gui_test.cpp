/*
 * Drives the order editor dialog through keys and clicks, on each database engine, and checks what
 * it writes, shows and asks. SetUp sets the login operator and custom item names, fills the code
 * lists and adds three goods. Two RecordSets stand in for the main window's order list and its
 * goods lines; the lines reopen whenever the list's current row changes, unless they have been
 * pinned. setUpOpener wires an OpenerDouble whose callbacks pin or relink the lines and requery
 * the list after a save, recording codes in pinnedTo and refreshed. open() opens and positions the
 * list, then builds and shows the editor; TearDown destroys the editor before the base fixture.
 */
#include "data/ini_file.h"
#include "data/data_module.h"
#include "data/record_set.h"
#include "support/scripted_messenger.h"
#include "data/sql_value.h"
#include "goods/goods_picker_dialog.h"
#include "records/order_editor.h"
#include "records/order_lines.h"
#include "records/order_test_data.h"
#include "records/ticked_date_edit.h"
#include "support/modal_driver.h"
#include "support/opener_double.h"
#include "support/typing.h"
#include "support/data_module_test.h"
#include "widgets/data_grid.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace OrderTestData;
using Mode = OrderEditMode;

namespace {

// The login operator name. Tests expect it in the operator, dispatcher and editor fields.
const QString kOperator = QStringLiteral("系统管理员");

// Types the text key by key into whatever has the focus, Chinese characters included.
void typeText(QWidget* widget, const QString& text)
{
    Typing::typeIntoFocus(widget, text);
}

void pressOnFocus(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // Sends the key to whichever widget holds the focus at that moment, so it follows focus moves
    // the editor makes.
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

} // namespace

// Fixture for every editor test; `messenger` and data() come from DataModuleTest.
class OrderEditorTest : public DataModuleTest {
protected:
    void SetUp() override
    {
        DataModuleTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        data().login().operatorName = kOperator;
        // Eleven names in order. Per the label test, index 0 names ZF1, index 5 names SZ1 and
        // index 8 names RQ1, and an empty entry leaves the default label text.
        data().login().customValues = {"楼层", "", "", "", "", "面积", "", "", "回访日", "", ""};
        // Two names per code type. Each combo shows them after an empty choice, so cbbArea has 3
        // entries.
        const QList<QPair<const char*, QStringList>> codes = {
            {"area", {"海淀区", "朝阳区"}}, {"xsemp", {"王芳", "李娜"}},   {"fwemp", {"刘师傅", "张师傅"}},
            {"fwType", {"安装", "送货"}},   {"ifsonghuo", {"是", "否"}},   {"setuppos", {"客厅", "厨房"}},
            {"PStype", {"市区", "郊区"}},   {"fwtaidu", {"满意", "一般"}}, {"pinpai", {"海尔", "格力"}},
        };
        for (const auto& [type, names] : codes) {
            for (const QString& name : names)
                ASSERT_TRUE(db().insert("t_code", {{"F_type", QString(type)}, {"F_name", name}}));
        }
        // The fourth argument is the stock and the fifth the price, as the tests show: 000010 has
        // 1 in stock at 3500 and 000002 has 4, which one completed order uses up.
        addGoods(db(), "000001", "冰箱", 10, 2999, "海尔");
        addGoods(db(), "000002", "洗衣机", 4, 1999, "海尔");
        addGoods(db(), "000010", "空调", 1, 3500, "格力");
        // The goods lines RecordSet writes its changes to t_HPrec.
        lines.setUpdateTable("t_HPrec");
        // The goods lines follow the list, as the main window's do, unless pinned to a code.
        QObject::connect(&orders, &RecordSet::currentRowChanged, [this](int row) {
            // Row −1 (no current order) opens the lines for an empty code.
            if (!pinned)
                openLines(db(), lines, row >= 0 ? orders.value(row, "F_code").toString() : QString());
        });
    }

    void TearDown() override
    {
        // The editor is destroyed before the base fixture tears down the data module it was built
        // with.
        editor.reset();
        DataModuleTest::TearDown();
    }

    // The main window's part: its orders and goods lines, which the editor pins to a new
    // order's code, and its dispatch slip.
    void setUpOpener()
    {
        opener.list = &orders;
        opener.cached = &lines;
        // Pinning stops the list's row changes from reloading the lines. An empty code opens the
        // new-order statement, so no stored line is read.
        opener.pin = [this](const QString& code) {
            pinned = true;
            pinnedTo << code;
            if (code.isEmpty()) {
                const SqlStatement none = OrderLines::ofNewOrder();
                lines.open(db(), none.sql, none.values);
            } else {
                openLines(db(), lines, code);
            }
        };
        // Unpins the lines and reloads them for the list's current order.
        opener.relink = [this] {
            pinned = false;
            openLines(db(), lines, orders.current("F_code").toString());
        };
        // Requeries the list, moves to the saved key and records that key; one save of order
        // 00000001 leaves refreshed as {"00000001"}.
        opener.reloaded = [this](const QString& keyField, const QVariant& key) {
            orders.requery();
            orders.locate(keyField, key);
            refreshed << key.toString();
        };
        opener.printable = true;
    }

    // Opens the editor as its opener would, standing on the order with `code` for modes 1-3.
    void open(Mode mode, const QString& code = {}, OrderEditor::Entry entry = OrderEditor::Entry::List)
    {
        // The list is reopened on each call, so each mode sees rows added since the previous
        // editor.
        ASSERT_TRUE(orders.open(db(), "SELECT * FROM t_client ORDER BY F_code"));
        if (!code.isEmpty()) {
            ASSERT_TRUE(orders.locate("F_code", code));
        }
        // The opener is wired only once, so a test that set its own callbacks before calling
        // open() keeps them.
        if (!opener.list)
            setUpOpener();
        editor = std::make_unique<OrderEditor>(data(), mode, opener, entry);
        editor->show();
        editor->activateWindow();
        // Waits until the window is active so later key clicks reach it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(editor.get()));
    }

    template <typename T> T* find(const QString& name)
    {
        // A missing child records a failure and returns null instead of stopping the test.
        T* child = editor->findChild<T*>(name);
        EXPECT_NE(child, nullptr) << name.toStdString();
        return child;
    }
    QLineEdit* edit(const QString& name) { return find<QLineEdit>(name); }
    QComboBox* combo(const QString& name) { return find<QComboBox>(name); }
    TickedDateEdit* date(const QString& name) { return find<TickedDateEdit>(name); }
    DataGrid* grid() { return find<DataGrid>("DBGridEh1"); }

    void typeInto(const QString& name, const QString& text)
    {
        QWidget* widget = editor->findChild<QWidget*>(name);
        ASSERT_NE(widget, nullptr) << name.toStdString();
        // The focus is set first because typeText types into the focused widget.
        widget->setFocus();
        typeText(widget, text);
    }

    // Fills what a new order needs, as a person would.
    void fillNewOrder(const QString& client)
    {
        // Fills the four fields a save demands, in the order of its refusals, and ticks the phone
        // appointment to meet the rule that a setup date or a phone appointment is needed.
        typeInto("edtClient", client);
        combo("cbbArea")->setCurrentText("海淀区");
        typeInto("edtAddress", "学院路1号");
        combo("cbbXSemp")->setCurrentText("王芳");
        find<QCheckBox>("cbPhoneYD")->setChecked(true);
    }

    // Ctrl+S on the dialog saves.
    void save() { QTest::keyClick(editor.get(), Qt::Key_S, Qt::ControlModifier); }

    // Adds a goods line with Ctrl+A and types the code into it, ending with Enter.
    void typeGoodsLine(const QString& code)
    {
        grid()->setFocus();
        // Ctrl+A on the grid adds a line, and the typed code goes into its current cell.
        QTest::keyClick(grid(), Qt::Key_A, Qt::ControlModifier);
        typeText(grid(), code);
        pressOnFocus(Qt::Key_Return);
    }

    int gridColumn(const QString& field)
    {
        // positionOf gives the visual position; logicalIndex turns it into the model column even
        // if the header was reordered.
        return grid()->horizontalHeader()->logicalIndex(grid()->positionOf(field));
    }

    // Whether the cell is drawn with the warning colour.
    bool drawnRed(int row, const QString& field)
    {
        // Forces a repaint and processes events so the grabbed image shows the current value.
        grid()->viewport()->update();
        QApplication::processEvents();
        const QRect cell = grid()->visualRect(grid()->model()->index(row, gridColumn(field)));
        const QImage image = grid()->viewport()->grab(cell).toImage();
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // Any strongly red pixel counts: red above 150 with green and blue both below 80.
                if (c.red() > 150 && c.green() < 80 && c.blue() < 80)
                    return true;
            }
        }
        return false;
    }

    RecordSet orders;
    RecordSet lines;
    OpenerDouble opener;
    // Set by pin and cleared by relink. While it is true, the list's row changes leave the lines
    // alone.
    bool pinned = false;
    QStringList pinnedTo;
    QStringList refreshed;
    // Held by pointer so each case can reset it and open a new editor.
    std::unique_ptr<OrderEditor> editor;
};

TEST_P(OrderEditorTest, NewOrderStartsWithItsDefaultsAndTheNextCode)
{
    // With 00000041 stored, the next code is 00000042.
    addOrder(db(), "00000041");
    open(Mode::New);
    EXPECT_EQ(editor->objectName(), "TfrmCltEdit");
    EXPECT_EQ(editor->windowTitle(), "产品记录 - 新增");
    EXPECT_EQ(edit("edtcode")->text(), "00000042");
    EXPECT_EQ(edit("edtstatus")->text(), "未服务");
    EXPECT_EQ(edit("edtOperName")->text(), kOperator);
    EXPECT_EQ(combo("cbbFWtype")->currentText(), "安装");
    EXPECT_EQ(combo("cbbArea")->currentText(), "");
    EXPECT_EQ(combo("cbbArea")->count(), 3) << "the two areas and the empty choice";
    EXPECT_EQ(find<QDateEdit>("dtpBuyDate")->date(), today());
    // An unticked setup date still shows today's date.
    EXPECT_FALSE(date("dtpSetupDate")->isChecked());
    EXPECT_EQ(date("dtpSetupDate")->date(), today());
    EXPECT_TRUE(date("dtpAwokeDate")->isChecked());
    EXPECT_FALSE(date("dtpRQ1")->isChecked());
    EXPECT_EQ(edit("edtSZ1")->text(), "0");
    EXPECT_FALSE(find<QPushButton>("Button3")->isVisible());
    EXPECT_FALSE(find<QWidget>("DBNavigator1")->isVisible());
    EXPECT_TRUE(find<QCheckBox>("CheckBox1")->isVisible());
    EXPECT_TRUE(find<QCheckBox>("CheckBox1")->isChecked());
    // A new order pins the goods lines, and they start empty.
    EXPECT_TRUE(pinned);
    EXPECT_EQ(lines.rowCount(), 0);
    // The custom items carry the shop's names where it gave one.
    EXPECT_EQ(find<QLabel>("lblZF1")->text(), "楼层：");
    EXPECT_EQ(find<QLabel>("lblZF2")->text(), "字符项二：");
    EXPECT_EQ(find<QLabel>("lblSZ1")->text(), "面积：");
    EXPECT_EQ(find<QLabel>("lblRQ1")->text(), "回访日：");
    EXPECT_TRUE(messenger.texts().isEmpty()) << messenger.texts().join('\n').toStdString();
}

TEST_P(OrderEditorTest, EnteringOrdersOneAfterAnotherKeepsTheWindowOpen)
{
    // With no orders stored, the first code is 00000001.
    open(Mode::New);
    EXPECT_EQ(edit("edtcode")->text(), "00000001");
    fillNewOrder("张三");
    typeGoodsLine("000001");
    EXPECT_EQ(lines.rowCount(), 1);
    EXPECT_EQ(lines.value(0, "F_HPname").toString(), "冰箱");
    // A typed code fills the line with amount 1 and total 1 × 2999.
    EXPECT_DOUBLE_EQ(lines.value(0, "F_amount").toDouble(), 1);
    EXPECT_DOUBLE_EQ(lines.value(0, "F_totalprice").toDouble(), 2999);
    save();

    // CheckBox1 is ticked by default, so after the save the window stays open on a fresh order
    // with the next code, an empty client and no lines.
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->windowTitle(), "产品记录 - 新增");
    EXPECT_EQ(edit("edtcode")->text(), "00000002");
    EXPECT_EQ(edit("edtClient")->text(), "");
    EXPECT_EQ(QApplication::focusWidget(), edit("edtClient"));
    EXPECT_EQ(lines.rowCount(), 0);
    // The opener was asked once to reload the list at the saved order.
    EXPECT_EQ(refreshed, QStringList{"00000001"});
    EXPECT_EQ(count(db(), "t_client", "F_code = ? AND F_client = ?", {"00000001", "张三"}), 1);
    EXPECT_EQ(count(db(), "t_HPrec", "F_code = ? AND F_HPcode = ?", {"00000001", "000001"}), 1);

    // Without "连续新增" the window closes once saved.
    fillNewOrder("李四");
    // Unticking it makes the next save close the window.
    find<QCheckBox>("CheckBox1")->setChecked(false);
    save();
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(editor->result(), QDialog::Accepted);
    EXPECT_EQ(count(db(), "t_client", "F_code = ? AND F_client = ?", {"00000002", "李四"}), 1);
    // Closing relinks the lines to the list.
    EXPECT_FALSE(pinned) << "the goods lines follow the list again";
    EXPECT_TRUE(messenger.texts().isEmpty()) << messenger.texts().join('\n').toStdString();
}

TEST_P(OrderEditorTest, ARefusedSaveFocusesTheFieldItNames)
{
    open(Mode::New);
    // The fills add up step by step, so each save is refused for the next field that is still
    // missing.
    struct Step {
        std::function<void()> fill;
        const char* message;
        const char* focus;
    };
    const Step steps[] = {
        {[] {}, "当前顾客姓名不能为空！", "edtClient"},
        {[this] { typeInto("edtClient", "王五"); }, "送货区域不能为空！", "cbbArea"},
        {[this] { combo("cbbArea")->setCurrentText("朝阳区"); }, "送货地址不能为空！", "edtAddress"},
        {[this] { typeInto("edtAddress", "建国路8号"); }, "销售人员不能为空！", "cbbXSemp"},
        {[this] { combo("cbbXSemp")->setCurrentText("李娜"); }, "安装方式“安装时间”或“电话预约”必须选择一！",
         "tick"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.message);
        messenger.clear();
        step.fill();
        // The focus is moved away first, so the check proves the editor put it on the named field.
        find<QPushButton>("Button1")->setFocus();
        save();
        EXPECT_EQ(messenger.texts(), QStringList{step.message});
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), step.focus);
        EXPECT_TRUE(editor->isVisible());
        // No order is written while any refusal is shown.
        EXPECT_EQ(count(db(), "t_client"), 0);
    }
}

TEST_P(OrderEditorTest, ATypedGoodsCodeFillsTheLineOrSaysWhyNot)
{
    open(Mode::New);
    // One article begins with the code: the line is filled and the amount becomes 1.
    typeGoodsLine("00001");
    // "00001" matches only 000010, whose name, brand and price fill the line.
    EXPECT_EQ(lines.value(0, "F_HPcode").toString(), "000010");
    EXPECT_EQ(lines.value(0, "F_HPname").toString(), "空调");
    EXPECT_EQ(lines.value(0, "F_pinPai").toString(), "格力");
    EXPECT_DOUBLE_EQ(lines.value(0, "F_amount").toDouble(), 1);
    EXPECT_DOUBLE_EQ(lines.value(0, "F_price").toDouble(), 3500);
    // The line takes the new order's code.
    EXPECT_EQ(lines.value(0, "F_code").toString(), "00000001");
    // Enter moved on to the amount, the next cell that takes input.
    EXPECT_EQ(grid()->currentIndex().column(), gridColumn("F_amount"));

    // Nothing begins with it: the message, and the line stays as typed.
    typeGoodsLine("777");
    EXPECT_EQ(messenger.texts(), QStringList{"商品编号 \"777\" 不存在，请检查输入？"});
    EXPECT_EQ(lines.value(1, "F_HPcode").toString(), "777");
    EXPECT_EQ(lines.value(1, "F_HPname").toString(), "");

    // Several begin with it: the goods picker opens; the typed line is not changed.
    QString pickerTitle;
    // The handle is kept alive while typing; the picker is closed with Escape.
    const auto opens1 = whenModalOpens([&](QWidget* modal) {
        pickerTitle = modal->windowTitle();
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    // "0000" matches all three goods, so the picker opens.
    typeGoodsLine("0000");
    EXPECT_EQ(pickerTitle, "商品资料选择");
    // After Escape, the third line keeps the code as typed.
    EXPECT_EQ(lines.rowCount(), 3);
    EXPECT_EQ(lines.value(2, "F_HPcode").toString(), "0000");
}

TEST_P(OrderEditorTest, TheNamePickerButtonAddsChosenGoodsAtTheirSellingPrice)
{
    open(Mode::New);
    // Ctrl+A adds an empty line, which is removed so the chosen goods land in rows 0 and 1.
    QTest::keyClick(grid(), Qt::Key_A, Qt::ControlModifier);
    lines.removeRow(0);
    // Each Return adds the current goods and the list moves to the next one.
    const auto opens2 = whenModalOpens([](QWidget* modal) {
        auto* picker = qobject_cast<GoodsPickerDialog*>(modal);
        ASSERT_NE(picker, nullptr);
        auto* list = picker->findChild<DataGrid*>("DBGridEh1");
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Return); // 000001
        QTest::keyClick(list, Qt::Key_Return); // 000002 took its place
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    grid()->setFocus();
    // Ctrl+Return on the grid opens the goods picker.
    QTest::keyClick(grid(), Qt::Key_Return, Qt::ControlModifier);
    ASSERT_EQ(lines.rowCount(), 2);
    EXPECT_EQ(lines.value(0, "F_HPcode").toString(), "000001");
    EXPECT_EQ(lines.value(1, "F_HPcode").toString(), "000002");
    // The chosen goods get amount 1, a total of 1 × 1999 and the barcode from the test data.
    EXPECT_DOUBLE_EQ(lines.value(1, "F_amount").toDouble(), 1);
    EXPECT_DOUBLE_EQ(lines.value(1, "F_totalprice").toDouble(), 1999);
    EXPECT_EQ(lines.value(1, "F_TMcode").toString(), "69000002");
}

TEST_P(OrderEditorTest, AnAmountBeyondTheStockIsDrawnRed)
{
    open(Mode::New);
    typeGoodsLine("000010"); // one in stock
    EXPECT_FALSE(drawnRed(0, "F_amount"));
    // An amount of 2 exceeds the stock of 1, so the cell is drawn red and the total is 2 × 3500 =
    // 7000.
    lines.setValue(0, "F_amount", 2);
    EXPECT_TRUE(drawnRed(0, "F_amount"));
    EXPECT_DOUBLE_EQ(lines.value(0, "F_totalprice").toDouble(), 7000);
    lines.setValue(0, "F_amount", 1);
    EXPECT_FALSE(drawnRed(0, "F_amount"));
    // After 999 is typed, the not-found message is cleared. Amount 1 is then red because there is
    // no stock, while the code cell is not red.
    typeGoodsLine("999"); // not in the catalogue: red for any amount
    messenger.clear();
    lines.setValue(1, "F_amount", 1);
    EXPECT_TRUE(drawnRed(1, "F_amount"));
    EXPECT_FALSE(drawnRed(1, "F_HPcode"));
}

TEST_P(OrderEditorTest, CancellingAfterAddingAndDeletingLinesLeavesTheLinesAsStored)
{
    addOrder(db(), "00000007");
    addLine(db(), "00000007", "000001", 2);
    addLine(db(), "00000007", "000002", 1);
    // Snapshot of the stored order and its two lines before any editing.
    const QStringList before = snapshot(db());
    open(Mode::Edit, "00000007");
    EXPECT_EQ(editor->windowTitle(), "产品记录 - 修改");
    ASSERT_EQ(lines.rowCount(), 2);

    // A third line is added, then row 0 (000001) is selected for deletion.
    typeGoodsLine("000010");
    grid()->setCurrentIndex(grid()->model()->index(0, 0));
    // Answering No keeps the row; answering Yes removes it. The same question with the goods'
    // brand and spec is asked both times.
    messenger.answer(Messenger::No);
    QTest::keyClick(grid(), Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(lines.rowCount(), 3) << "answered no";
    messenger.answer(Messenger::Yes);
    QTest::keyClick(grid(), Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(lines.rowCount(), 2);
    EXPECT_EQ(messenger.texts(), (QStringList{"真的要删除当前品牌为： 海尔 规格为: BCD-000001 商品吗？",
                                              "真的要删除当前品牌为： 海尔 规格为: BCD-000001 商品吗？"}));
    lines.setValue(0, "F_memo1", "改了");

    // Escape cancels. The database is unchanged, the RecordSet holds no pending updates, the added
    // line is gone and the deleted one is back.
    QTest::keyClick(grid(), Qt::Key_Escape);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(snapshot(db()), before);
    EXPECT_FALSE(lines.hasPendingUpdates());
    EXPECT_EQ(lines.rowCount(), 2);
}

TEST_P(OrderEditorTest, EachModeOpensOnlyItsOwnControls)
{
    // The order is already dispatched to an installer, so every mode can open it.
    addOrder(db(), "00000003", {{"F_status", "正在服务"}, {"F_FWemp", "刘师傅"}});
    struct Case {
        Mode mode;
        QStringList open;
        QStringList locked;
        bool goodsEditable;
    };
    const QStringList customer = {"edtClient", "edtPhone",      "edtMovePhone", "edtAddress",
                                  "cbbArea",   "edtBuyAddress", "dtpBuyDate",   "cbbIFsonghuo",
                                  "cbPhoneYD", "Memo1",         "cbbFWtype",    "cbbXSemp"};
    const QStringList dispatch = {"cbbFWemp", "cbbPStype"};
    const QStringList completion = {"ceFWprice", "Memo2", "cbbSetupPos", "cbbFWtaidu"};
    const QStringList always = {"edtstatus", "edtPGemp", "edtOperName", "edtEditEmp", "edtcode"};
    // Customer fields are open for New and Edit, dispatch fields for Dispatch and completion
    // fields for Complete. The `always` group is locked in every mode.
    const Case cases[] = {
        {Mode::New, customer, dispatch + completion + always, true},
        {Mode::Edit, customer, dispatch + completion + always, true},
        {Mode::Dispatch, dispatch, customer + completion + always, false},
        {Mode::Complete, completion, customer + dispatch + always, false},
    };
    // Text and spin widgets count as open when they are not read-only; any other widget counts as
    // open when it is enabled.
    const auto isOpen = [this](const QString& name) {
        QWidget* w = editor->findChild<QWidget*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        if (!w)
            return false;
        if (auto* e = qobject_cast<QLineEdit*>(w))
            return !e->isReadOnly();
        if (auto* m = qobject_cast<QPlainTextEdit*>(w))
            return !m->isReadOnly();
        if (auto* s = qobject_cast<QAbstractSpinBox*>(w))
            return !s->isReadOnly();
        return w->isEnabled();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        open(c.mode, c.mode == Mode::New ? QString() : "00000003");
        for (const QString& name : c.open)
            EXPECT_TRUE(isOpen(name)) << name.toStdString();
        for (const QString& name : c.locked) {
            EXPECT_FALSE(isOpen(name)) << name.toStdString();
            // Locked widgets also lose Tab focus.
            EXPECT_NE(editor->findChild<QWidget*>(name)->focusPolicy() & Qt::TabFocus, Qt::TabFocus)
                << name.toStdString() << " is no Tab stop";
        }
        // The dates and custom items are open in every mode.
        for (const char* name : {"dtpSetupDate", "dtpAwokeDate", "dtpRQ1", "edtZF1", "edtSZ3"})
            EXPECT_TRUE(isOpen(name)) << name;
        EXPECT_EQ(grid()->isEditable(), c.goodsEditable);
        EXPECT_EQ(find<QAction>("actADD")->isEnabled(), c.goodsEditable);
        EXPECT_EQ(find<QAction>("actDEL")->isEnabled(), c.goodsEditable);
        // The navigator and Button3 are hidden only for a new order.
        EXPECT_EQ(find<QWidget>("DBNavigator1")->isVisible(), c.mode != Mode::New);
        EXPECT_EQ(find<QPushButton>("Button3")->isVisible(), c.mode != Mode::New);
        EXPECT_EQ(find<QTabWidget>("PageControl1")->currentIndex(), 0);
        editor.reset();
    }
}

TEST_P(OrderEditorTest, ChoosingTheInstallerDispatchesAndClearingItTakesItBack)
{
    addOrder(db(), "00000003");
    open(Mode::Dispatch, "00000003");
    QComboBox* installer = combo("cbbFWemp");
    installer->setFocus();
    // Down from the empty choice picks the first installer. That dispatches the order: the status
    // becomes 正在服务 and the dispatcher is the operator.
    QTest::keyClick(installer, Qt::Key_Down);
    EXPECT_EQ(installer->currentText(), "刘师傅");
    EXPECT_EQ(edit("edtstatus")->text(), "正在服务");
    EXPECT_EQ(edit("edtPGemp")->text(), kOperator);
    QTest::keyClick(installer, Qt::Key_Down);
    EXPECT_EQ(edit("edtstatus")->text(), "正在服务");
    // Going back to the empty choice reverts the status and clears the dispatcher.
    installer->setCurrentIndex(0);
    EXPECT_EQ(edit("edtstatus")->text(), "未服务");
    EXPECT_EQ(edit("edtPGemp")->text(), "");

    // A save without an installer is refused, with the focus on the installer combo.
    save();
    EXPECT_EQ(messenger.texts(), QStringList{"服务人员不能为空！"});
    EXPECT_EQ(QApplication::focusWidget(), installer);
    installer->setCurrentText("张师傅");
    save();
    EXPECT_FALSE(editor->isVisible());
    // The save stores the status, the chosen installer and the operator as dispatcher.
    EXPECT_EQ(column(db(), "t_client", "F_status", "F_code = ?", {"00000003"}).toString(), "正在服务");
    EXPECT_EQ(column(db(), "t_client", "F_FWemp", "F_code = ?", {"00000003"}).toString(), "张师傅");
    EXPECT_EQ(column(db(), "t_client", "F_PGemp", "F_code = ?", {"00000003"}).toString(), kOperator);
}

TEST_P(OrderEditorTest, CompletingLowersStockOnceAndAgainNever)
{
    addOrder(db(), "00000005", {{"F_status", "正在服务"}, {"F_FWemp", "刘师傅"}});
    addLine(db(), "00000005", "000001", 3);
    addLine(db(), "00000005", "000002", 4);
    // The second pass reopens an order that is already completed. The stock must stay at 10 − 3 =
    // 7 and 4 − 4 = 0 rather than dropping again.
    for (int time = 1; time <= 2; ++time) {
        SCOPED_TRACE(time);
        open(Mode::Complete, "00000005");
        EXPECT_FALSE(drawnRed(1, "F_amount")) << "exactly the stock, or already taken";
        QDoubleSpinBox* wage = find<QDoubleSpinBox>("ceFWprice");
        wage->setFocus();
        // Selecting everything first makes the typed value replace the old one.
        wage->selectAll();
        typeText(wage, "120.5");
        save();
        EXPECT_FALSE(editor->isVisible());
        EXPECT_EQ(column(db(), "t_client", "F_status", "F_code = ?", {"00000005"}).toString(), "已服务");
        EXPECT_DOUBLE_EQ(column(db(), "t_client", "F_FWprice", "F_code = ?", {"00000005"}).toDouble(), 120.5);
        EXPECT_DOUBLE_EQ(stock(db(), "000001"), 7);
        EXPECT_DOUBLE_EQ(stock(db(), "000002"), 0);
        editor.reset();
    }
}

TEST_P(OrderEditorTest, ANewOrderNeverReadsLinesStoredUnderTheCodeItShows)
{
    // Another workstation is storing order 00000001 with its line when this one starts a new order.
    addLine(db(), "00000001", "000002", 2);
    open(Mode::New);
    // The new order shows code 00000001, but the lines were pinned to an empty code, so the line
    // stored under that code is not read.
    ASSERT_EQ(edit("edtcode")->text(), "00000001");
    EXPECT_EQ(pinnedTo, QStringList{QString()});
    EXPECT_EQ(lines.rowCount(), 0);
}

TEST_P(OrderEditorTest, AnEmptyGoodsLineIsRefusedWithTheFocusOnIt)
{
    open(Mode::New);
    fillNewOrder("张三");
    typeGoodsLine("000001");
    grid()->setFocus();
    // A second, empty line is added.
    QTest::keyClick(grid(), Qt::Key_A, Qt::ControlModifier);
    find<QPushButton>("Button1")->setFocus();
    save();
    // The message counts lines from 1, while currentRow counts from 0.
    EXPECT_EQ(messenger.texts(), QStringList{"商品明细第2行没有商品编号和名称，请填写或删除该行！"});
    EXPECT_EQ(QApplication::focusWidget(), grid());
    EXPECT_EQ(lines.currentRow(), 1);
    EXPECT_TRUE(editor->isVisible());
    // Nothing is written, not even the valid first line.
    EXPECT_EQ(count(db(), "t_client"), 0);
    EXPECT_EQ(count(db(), "t_HPrec"), 0);
}

// Another workstation dispatches or completes the order after this one opened it: the save is
// refused in every mode, the window keeps what was typed, and nothing is written.
TEST_P(OrderEditorTest, ASaveAfterAnotherWorkstationsIsRefusedAndKeepsTheInput)
{
    const struct {
        Mode mode;
        const char* status;
        std::function<void()> change;
    } cases[] = {
        {Mode::Edit, "未服务", [this] { typeInto("edtClient", "改"); }},
        {Mode::Dispatch, "未服务", [this] { combo("cbbFWemp")->setCurrentText("刘师傅"); }},
        {Mode::Complete, "正在服务",
         [this] {
             QDoubleSpinBox* wage = find<QDoubleSpinBox>("ceFWprice");
             wage->setFocus();
             wage->selectAll();
             typeText(wage, "80");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.mode));
        messenger.clear();
        // The table is emptied on each pass so order 00000007 is inserted fresh with this case's
        // status.
        ASSERT_TRUE(db().exec("DELETE FROM t_client"));
        addOrder(db(), "00000007", {{"F_status", QString(c.status)}, {"F_FWemp", "刘师傅"}});
        open(c.mode, "00000007");
        // Once the editor is open, the row is changed behind it, with F_rowVersion raised by 1.
        ASSERT_TRUE(db().exec("UPDATE t_client SET F_status = ?, F_FWemp = ?, F_rowVersion = F_rowVersion + 1",
                              {"已服务", "张师傅"}));
        c.change();
        save();
        // The save is refused, the window stays open, and the values written behind the editor
        // remain.
        EXPECT_EQ(messenger.texts(), QStringList{"该记录已被其他用户修改，请重新打开后再保存！"});
        EXPECT_TRUE(editor->isVisible());
        EXPECT_EQ(column(db(), "t_client", "F_status", "F_code = ?", {"00000007"}).toString(), "已服务");
        EXPECT_EQ(column(db(), "t_client", "F_FWemp", "F_code = ?", {"00000007"}).toString(), "张师傅");
        editor.reset();
    }
}

TEST_P(OrderEditorTest, PhoneAppointmentAndInstallationDateExcludeEachOther)
{
    open(Mode::New);
    TickedDateEdit* setup = date("dtpSetupDate");
    QCheckBox* phone = find<QCheckBox>("cbPhoneYD");
    // Choosing a date ticks the setup date.
    setup->dateEdit()->setDate(today().addDays(3));
    EXPECT_TRUE(setup->isChecked()) << "a chosen date is meant";
    phone->setFocus();
    // Ticking the phone appointment unticks the setup date and resets it to today; ticking the
    // setup date unticks the phone appointment.
    QTest::keyClick(phone, Qt::Key_Space);
    EXPECT_TRUE(phone->isChecked());
    EXPECT_FALSE(setup->isChecked());
    EXPECT_EQ(setup->date(), today());
    setup->tickBox()->click();
    EXPECT_TRUE(setup->isChecked());
    EXPECT_FALSE(phone->isChecked());
}

TEST_P(OrderEditorTest, EnterMovesOnExceptInMultiLineText)
{
    open(Mode::New);
    edit("edtClient")->setFocus();
    // Return and keypad Enter both move on to the next field.
    pressOnFocus(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), edit("edtPhone"));
    pressOnFocus(Qt::Key_Enter);
    EXPECT_EQ(QApplication::focusWidget(), edit("edtMovePhone"));
    auto* memo = find<QPlainTextEdit>("Memo1");
    memo->setFocus();
    typeText(memo, "上午");
    // In Memo1, Return inserts a line break instead of moving on.
    pressOnFocus(Qt::Key_Return);
    typeText(memo, "送货");
    EXPECT_EQ(QApplication::focusWidget(), memo);
    EXPECT_EQ(memo->toPlainText(), "上午\n送货");
    // Esc closes without saving.
    fillNewOrder("赵六");
    // Escape closes without saving, even with all required fields filled.
    pressOnFocus(Qt::Key_Escape);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(count(db(), "t_client"), 0);
}

TEST_P(OrderEditorTest, StoredValuesMissingFromTheCodeListsAreShownAndKept)
{
    // Area and service type are not in the code lists, and the salesperson is stored with
    // surrounding spaces. The 1900 setup date is shown as no date.
    addOrder(db(), "00000009",
             {{"F_area", "外星区"},
              {"F_FWtype", "拆机"},
              {"F_XSemp", " 王芳 "},
              {"F_setupDate", QDate(1900, 8, 14)},
              {"F_awokeDate", QDate(2023, 3, 1)},
              {"F_ZF1", "三楼"},
              {"F_SZ1", 12.375},
              {"F_FWprice", 33.333}});
    open(Mode::Edit, "00000009");
    EXPECT_EQ(combo("cbbArea")->currentText(), "外星区");
    EXPECT_EQ(combo("cbbFWtype")->currentText(), "拆机");
    // Surrounding spaces are trimmed, so the stored name matches its code list entry.
    EXPECT_EQ(combo("cbbXSemp")->currentText(), "王芳");
    EXPECT_FALSE(date("dtpSetupDate")->isChecked());
    EXPECT_EQ(date("dtpSetupDate")->date(), today());
    EXPECT_TRUE(date("dtpAwokeDate")->isChecked());
    EXPECT_EQ(date("dtpAwokeDate")->date(), QDate(2023, 3, 1));
    EXPECT_EQ(edit("edtZF1")->text(), "三楼");
    EXPECT_EQ(edit("edtSZ1")->text(), "12.375");
    // Only ZF2 is changed; the save must keep every other value as stored.
    typeInto("edtZF2", "电梯");
    save();
    EXPECT_FALSE(editor->isVisible());
    const auto value = [this](const char* name) {
        return column(db(), "t_client", name, "F_code = ?", {"00000009"});
    };
    EXPECT_EQ(value("F_area").toString(), "外星区");
    EXPECT_EQ(value("F_FWtype").toString(), "拆机");
    EXPECT_EQ(value("F_ZF2").toString(), "电梯");
    EXPECT_DOUBLE_EQ(value("F_SZ1").toDouble(), 12.375);
    EXPECT_DOUBLE_EQ(value("F_FWprice").toDouble(), 33.333) << "shown rounded, kept exact";
    // A date shown unticked is stored as no date.
    EXPECT_EQ(SqlDates::toDate(value("F_setupDate")), SqlDates::noDate());
    // The editor field is set to the operator on save.
    EXPECT_EQ(value("F_EditEmp").toString(), kOperator);
}

TEST_P(OrderEditorTest, TheNavigatorLoadsEachOrderAndAsksBeforeDroppingChanges)
{
    // Three orders, of which only the second has a line and the third is completed.
    addOrder(db(), "00000001", {{"F_client", "甲"}});
    addOrder(db(), "00000002", {{"F_client", "乙"}});
    addLine(db(), "00000002", "000001", 1);
    addOrder(db(), "00000003", {{"F_client", "丙"}, {"F_status", "已服务"}});
    open(Mode::Edit, "00000001");
    // Prior is disabled on the first order.
    EXPECT_FALSE(find<QToolButton>("nbPrior")->isEnabled());
    QTest::mouseClick(find<QToolButton>("nbNext"), Qt::LeftButton);
    EXPECT_EQ(edit("edtClient")->text(), "乙");
    EXPECT_EQ(edit("edtcode")->text(), "00000002");
    EXPECT_EQ(lines.rowCount(), 1) << "the goods lines follow the list";

    typeInto("edtClient", "改");
    // Answering No keeps the typed change and stays on the order.
    messenger.answer(Messenger::No);
    QTest::mouseClick(find<QToolButton>("nbFirst"), Qt::LeftButton);
    EXPECT_EQ(messenger.texts(), QStringList{"当前记录已修改，是否放弃修改？"});
    EXPECT_EQ(edit("edtClient")->text(), "乙改");

    messenger.clear();
    // Answering Yes drops the change and moves to the last order, which is completed. That shows a
    // second message and disables the save button; Next is disabled because this is the last
    // order.
    messenger.answer(Messenger::Yes);
    QTest::mouseClick(find<QToolButton>("nbLast"), Qt::LeftButton);
    EXPECT_EQ(edit("edtClient")->text(), "丙");
    // A completed order cannot be changed here either.
    EXPECT_EQ(messenger.texts(),
              (QStringList{"当前记录已修改，是否放弃修改？", "此客户记录，已经完工，不能修改货品记录！"}));
    EXPECT_FALSE(find<QPushButton>("Button1")->isEnabled());
    EXPECT_FALSE(find<QToolButton>("nbNext")->isEnabled());
    // Saving does nothing, and the discarded change never reached the database.
    save();
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(column(db(), "t_client", "F_client", "F_code = ?", {"00000002"}).toString(), "乙");
}

TEST_P(OrderEditorTest, FromTheCustomerPickerOnlyTheNameIsNeeded)
{
    // The picker's goods lines are its own: they are opened on the new order's code.
    opener.list = &orders;
    opener.cached = &lines;
    opener.pin = [this](const QString& code) { openLines(db(), lines, code); };
    opener.reloaded = [this](const QString& keyField, const QVariant& key) {
        orders.requery();
        orders.locate(keyField, key);
    };
    // Opened from the customer picker, the editor shows neither the repeat-entry box nor the
    // navigator.
    open(Mode::New, {}, OrderEditor::Entry::Picker);
    EXPECT_FALSE(find<QCheckBox>("CheckBox1")->isVisible());
    EXPECT_FALSE(find<QWidget>("DBNavigator1")->isVisible());
    EXPECT_TRUE(lines.isOpen()) << "the editor pins the picker's goods lines to the new code";
    // Only the client name is typed, and the save still succeeds.
    typeInto("edtClient", "钱七");
    typeGoodsLine("000002");
    save();
    EXPECT_FALSE(editor->isVisible());
    // After the save, the list stands on the new order, and its line is stored under code
    // 00000001.
    EXPECT_EQ(orders.current("F_client").toString(), "钱七");
    EXPECT_EQ(count(db(), "t_HPrec", "F_code = ?", {"00000001"}), 1);
}

TEST_P(OrderEditorTest, PickerButtonsChooseADeliveryCategoryAndAnAttitude)
{
    addOrder(db(), "00000003");
    addOrder(db(), "00000005", {{"F_status", "正在服务"}, {"F_FWemp", "刘师傅"}});
    const struct {
        Mode mode;
        const char* code;
        const char* button;
        const char* caption;
        const char* combo;
        const char* chosen;
    } cases[] = {
        {Mode::Dispatch, "00000003", "btnAddPStype", "派送类别资料", "cbbPStype", "郊区"},
        {Mode::Complete, "00000005", "btnAddFWtaidu", "服务态度资料", "cbbFWtaidu", "一般"},
    };
    for (const auto& c : cases) {
        open(c.mode, c.code);
        // The picker must be the code dialog with this case's caption. It selects the row whose
        // name matches and confirms with OK.
        const auto driver = whenModalOpens([&](QWidget* picker) {
            EXPECT_EQ(picker->objectName(), "TDLGcodeNewXZ");
            EXPECT_EQ(picker->windowTitle(), c.caption);
            auto* names = Typing::child<DataGrid>(picker, "DBGridEh1");
            for (int row = 0; row < names->model()->rowCount(); ++row) {
                if (names->model()->index(row, 0).data().toString() == c.chosen)
                    names->setCurrentIndex(names->model()->index(row, 0));
            }
            Typing::child<QPushButton>(picker, "btnOK")->click();
        });
        find<QToolButton>(c.button)->click();
        // The chosen name becomes the combo's current text.
        EXPECT_EQ(combo(c.combo)->currentText(), c.chosen) << c.button;
        editor.reset();
    }
    // Neither picker shows a message.
    EXPECT_TRUE(messenger.texts().isEmpty()) << messenger.lastText().toStdString();
}

INSTANTIATE_ENGINES(OrderEditorTest);
