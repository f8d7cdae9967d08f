/*
 * Tests the goods picker dialog against a catalogue of four articles, a brand list and a type
 * tree, for each engine. The fixture opens the lines of one order. Each goodsChosen signal from
 * the picker appends a goods line there, as an order editor would. Tests check what is listed
 * while the filters change, and that picked articles become lines and leave the list. Picked
 * articles come back when the picker is opened again, and no line is stored.
 */
#include "data/ini_file.h"
#include "data/data_module.h"
#include "data/record_set.h"
#include "support/scripted_messenger.h"
#include "goods/goods_item.h"
#include "goods/goods_picker_dialog.h"
#include "records/order_lines.h"
#include "records/order_test_data.h"
#include "support/data_module_test.h"
#include "widgets/data_grid.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <memory>

using namespace OrderTestData;

class GoodsPickerDialogTest : public DataModuleTest {
protected:
    void SetUp() override
    {
        DataModuleTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Three brands are stored; the opening test expects the brand combo to hold four entries.
        for (const char* brand : {"海尔", "格力", "小天鹅"})
            ASSERT_TRUE(db().insert("t_code", {{"F_type", "pinpai"}, {"F_name", brand}}));
        // Each tuple gives a code, a name and a type path; 滚筒 sits under 洗衣机.
        for (const auto& [code, name, path] :
             {std::tuple{"005", "冰箱", "\\\\冰箱"}, std::tuple{"006", "洗衣机", "\\\\洗衣机"},
              std::tuple{"006001", "滚筒", "\\\\洗衣机\\滚筒"}})
            ASSERT_TRUE(db().insert(
                "t_treecode",
                {{"F_code", code}, {"F_name", name}, {"F_likecode", path}, {"F_flag", "goodtype"}}));
        addGoods(db(), "000001", "双门冰箱", 5, 2999, "海尔");
        addGoods(db(), "000002", "滚筒洗衣机", 2, 1999, "小天鹅");
        addGoods(db(), "000003", "三门冰箱", 0, 3999, "海尔");
        addGoods(db(), "000004", "柜式空调", 1, 5999, "格力");
        // Every article is set to the fridge type first, and only then is 000002 moved under 滚筒.
        // Swapped, the first update would overwrite the second.
        db().exec("UPDATE t_goods SET F_type = ?", {"\\\\冰箱"});
        db().exec("UPDATE t_goods SET F_type = ? WHERE F_code = ?", {"\\\\洗衣机\\滚筒", "000002"});
        // Opens the lines of order 00000001, which the picked articles are appended to.
        ASSERT_TRUE(openLines(db(), lines, "00000001"));
    }

    void TearDown() override
    {
        picker.reset();
        DataModuleTest::TearDown();
    }

    void open()
    {
        // A new picker is built on each open(), so the reopened picker in the picking test starts
        // with nothing picked.
        picker = std::make_unique<GoodsPickerDialog>(data());
        // As the order editor takes them: each chosen article becomes a goods line.
        QObject::connect(picker.get(), &GoodsPickerDialog::goodsChosen,
                         [this](const GoodsItem& goods) { OrderLines::appendGoods(lines, goods); });
        picker->show();
        picker->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(picker.get()));
    }

    DataGrid* list() { return picker->findChild<DataGrid*>("DBGridEh1"); }

    QStringList listed()
    {
        QStringList codes;
        for (int row = 0; row < picker->goods().rowCount(); ++row)
            codes << picker->goods().value(row, "F_code").toString();
        return codes;
    }

    QStringList lineCodes()
    {
        QStringList codes;
        for (int row = 0; row < lines.rowCount(); ++row)
            codes << lines.value(row, "F_HPcode").toString();
        return codes;
    }

    RecordSet lines;
    std::unique_ptr<GoodsPickerDialog> picker;
};

TEST_P(GoodsPickerDialogTest, OpensOnTheWholeCatalogueWithTheTypeTree)
{
    open();
    EXPECT_EQ(picker->objectName(), "TDLGgoodXZ");
    EXPECT_EQ(picker->windowTitle(), "商品资料选择");
    EXPECT_EQ(listed(), (QStringList{"000001", "000002", "000003", "000004"}));
    auto* tree = picker->findChild<QTreeWidget*>("tvType");
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), "商品类型");
    EXPECT_TRUE(tree->topLevelItem(0)->isExpanded());
    auto* brands = picker->findChild<QComboBox*>("cbbPinPai");
    EXPECT_EQ(brands->count(), 4);
    EXPECT_EQ(list()->gridColumn(0).title, "编号");
    // Columns 7 and 9 carry the unit price and the stock quantity.
    EXPECT_EQ(list()->gridColumn(7).title, "预售单价");
    EXPECT_EQ(list()->gridColumn(9).title, "库存数量");
    EXPECT_TRUE(messenger.texts().isEmpty()) << messenger.texts().join('\n').toStdString();
}

TEST_P(GoodsPickerDialogTest, FiltersListAsTheyChange)
{
    open();
    auto* brand = picker->findChild<QComboBox*>("cbbPinPai");
    auto* code = picker->findChild<QLineEdit*>("edtCode");
    auto* name = picker->findChild<QLineEdit*>("edtName");
    // "海" matches 000001 and 000003, whose brand is 海尔. Adding the code filter "3" narrows the
    // list to 000003.
    brand->setEditText("海");
    EXPECT_EQ(listed(), (QStringList{"000001", "000003"}));
    QTest::keyClicks(code, "3");
    EXPECT_EQ(listed(), QStringList{"000003"});
    code->clear();
    brand->setEditText("");
    // The name filter 冰箱 matches 双门冰箱 and 三门冰箱.
    name->setText("冰箱");
    EXPECT_EQ(listed(), (QStringList{"000001", "000003"}));
    name->clear();

    // Double-clicking a type lists that type and the ones below it.
    auto* tree = picker->findChild<QTreeWidget*>("tvType");
    // Double-clicking 洗衣机 lists 000002, even though its type is the sub-type 滚筒.
    QTreeWidgetItem* washers = tree->findItems("洗衣机", Qt::MatchExactly | Qt::MatchRecursive).value(0);
    ASSERT_NE(washers, nullptr);
    tree->setCurrentItem(washers);
    Q_EMIT tree->itemDoubleClicked(washers, 0);
    EXPECT_EQ(listed(), QStringList{"000002"});
    tree->setCurrentItem(tree->topLevelItem(0));
    Q_EMIT tree->itemDoubleClicked(tree->topLevelItem(0), 0);
    EXPECT_EQ(listed().size(), 4);
}

TEST_P(GoodsPickerDialogTest, PickedArticlesBecomeLinesAndLeaveTheListForThisOpeningOnly)
{
    open();
    list()->setFocus();
    QTest::keyClick(list(), Qt::Key_Return); // the first article
    // After 000001 is picked, the list is 000002, 000003 and 000004, so row 1 is 000003.
    list()->setCurrentIndex(list()->model()->index(1, 0));
    QTest::mouseClick(picker->findChild<QPushButton*>("btnOK"), Qt::LeftButton); // the third
    // After 000003 is picked, the list is 000002 and 000004, so row 1 is now 000004.
    const QModelIndex last = list()->model()->index(1, 0);
    const QPoint at = list()->visualRect(last).center();
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, at); // the fourth
    EXPECT_EQ(lineCodes(), (QStringList{"000001", "000003", "000004"}));
    EXPECT_EQ(picker->pickedCodes(), lineCodes());
    EXPECT_EQ(listed(), QStringList{"000002"});
    for (int row = 0; row < lines.rowCount(); ++row) {
        // Each line takes a quantity of 1 at the article's price, so its total equals the price.
        EXPECT_DOUBLE_EQ(lines.value(row, "F_amount").toDouble(), 1);
        EXPECT_DOUBLE_EQ(lines.value(row, "F_price").toDouble(), lines.value(row, "F_totalprice").toDouble());
    }
    EXPECT_DOUBLE_EQ(lines.value(1, "F_price").toDouble(), 3999);
    EXPECT_EQ(lines.value(1, "F_HPname").toString(), "三门冰箱");
    EXPECT_TRUE(picker->isVisible()) << "the picker stays open";

    QTest::keyClick(picker.get(), Qt::Key_Escape);
    EXPECT_FALSE(picker->isVisible());
    // A fresh picker lists all four articles again, and the lines are still not stored.
    open();
    EXPECT_EQ(listed().size(), 4);
    EXPECT_EQ(count(db(), "t_HPrec"), 0) << "the lines wait for the order's save";
}

INSTANTIATE_ENGINES(GoodsPickerDialogTest);
