/*
 * Drives StockBookingDialog through its widgets on each engine. The dialog books stock that is
 * received or returned for one article. The tests cover the fields it shows, the quantity caption
 * that follows the radio choice, a booking that changes the stock and adds one row to t_goodJHrec,
 * refusals that keep it open, and the confirmation on Esc. open() adds a new article with the
 * given stock and shows the dialog on it; book() picks the direction, types the quantity and memo,
 * and clicks OK.
 */
#include "goods/goods_window_test.h"

#include "goods/stock_booking_dialog.h"

#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using Typing::child;

class StockBookingDialogTest : public GoodsWindowTest {
protected:
    void TearDown() override
    {
        // The dialog is released before the base teardown, since it was built on the base
        // fixture's data().
        dialog.reset();
        GoodsWindowTest::TearDown();
    }

    void open(double stock)
    {
        // addArticle returns the new article's id; the extra columns give the spec, unit and the
        // two prices the dialog shows and copies into the movement.
        id =
            addArticle({"000007", "双门冰箱", "\\\\冰箱", "海尔", stock},
                       {{"F_spec", "BCD-216"}, {"F_unit", "台"}, {"F_price1", 2999.0}, {"F_price2", 2500.0}});
        dialog = std::make_unique<StockBookingDialog>(data(), id);
        dialog->show();
        dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    }

    template <typename T> T* find(const QString& name) { return child<T>(dialog.get(), name); }
    void book(bool receiving, const QString& quantity, const QString& memo = {})
    {
        find<QRadioButton>(receiving ? "rbIn" : "rbOut")->setChecked(true);
        auto* box = find<QDoubleSpinBox>("rceAmount");
        box->setFocus();
        // The text is selected first so the typed keys replace the spin box's value instead of
        // adding to it.
        box->selectAll();
        QTest::keyClicks(box, quantity);
        Typing::retype(find<QLineEdit>("edtMemo1"), memo);
        QTest::mouseClick(find<QPushButton>("btnOK"), Qt::LeftButton);
    }
    int movements() { return GoodsTestData::countRows(db(), "t_goodJHrec"); }

    qint64 id = 0;
    std::unique_ptr<StockBookingDialog> dialog;
};

TEST_P(StockBookingDialogTest, ShowsTheArticleAndNamesTheQuantityByTheChoice)
{
    open(3);
    EXPECT_EQ(dialog->windowTitle(), "商品进 (退) 货");
    EXPECT_TRUE(find<QRadioButton>("rbIn")->isChecked());
    EXPECT_EQ(find<QLineEdit>("edtCode")->text(), "000007");
    EXPECT_EQ(find<QLineEdit>("edtSpec")->text(), "BCD-216");
    EXPECT_EQ(find<QLineEdit>("edtUnit")->text(), "台");
    // The first price is shown with a thousands separator and two decimals.
    EXPECT_EQ(find<QLineEdit>("edtPrice1")->text(), "2,999.00");
    EXPECT_EQ(find<QLineEdit>("edtAmount")->text(), "3");
    EXPECT_TRUE(find<QLineEdit>("edtName")->isReadOnly());
    auto* caption = find<QLabel>("lblQuantity");
    // Only the first caption ends with the full-width colon; once the radios are toggled the
    // caption is set without it.
    EXPECT_EQ(caption->text(), "进货数量：");
    find<QRadioButton>("rbOut")->setChecked(true);
    EXPECT_EQ(caption->text(), "退货数量");
    find<QRadioButton>("rbIn")->setChecked(true);
    EXPECT_EQ(caption->text(), "进货数量");
}

TEST_P(StockBookingDialogTest, ReceivingFiveOnThreeLeavesEightAndOneMovement)
{
    open(3);
    book(true, "5", "供应商送货");
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // bookedStock holds the stock after booking, 3 + 5 = 8, which matches the stored value.
    EXPECT_EQ(dialog->bookedStock(), 8.0);
    EXPECT_DOUBLE_EQ(GoodsTestData::storedStock(db(), id), 8);
    ASSERT_EQ(movements(), 1);
    auto row = db().exec("SELECT F_GoodCode, F_amount, F_OperFlag, F_memo1, F_OperName, F_price1, F_price2, "
                         "F_editDate FROM t_goodJHrec");
    ASSERT_TRUE(row && row->next());
    EXPECT_EQ(row->value(0).toString(), "000007");
    EXPECT_DOUBLE_EQ(row->value(1).toDouble(), 5);
    // A receipt is flagged 1; the return test below counts a row flagged -1.
    EXPECT_EQ(row->value(2).toInt(), 1);
    EXPECT_EQ(row->value(3).toString(), "供应商送货");
    EXPECT_EQ(row->value(4).toString(), "系统管理员");
    EXPECT_DOUBLE_EQ(row->value(5).toDouble(), 2999);
    EXPECT_DOUBLE_EQ(row->value(6).toDouble(), 2500);
    EXPECT_EQ(row->value(7).toDate(), DataModuleTest::today());
}

TEST_P(StockBookingDialogTest, ReturningExactlyTheStockLeavesNothing)
{
    open(3);
    book(false, "3");
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(GoodsTestData::storedStock(db(), id), 0);
    // Returning all 3 is allowed and leaves 0, with one return row.
    EXPECT_EQ(GoodsTestData::countRows(db(), "t_goodJHrec", "F_OperFlag = ?", {-1}), 1);
}

TEST_P(StockBookingDialogTest, RefusalsKeepTheDialogOpenWithTheQuantityFocused)
{
    const struct {
        bool receiving;
        const char* quantity;
        const char* message;
        Messenger::Kind kind;
    } cases[] = {
        {true, "0", "进货数量必须大于0，请检查！", Messenger::Question},
        {false, "0", "退货数量必须大于0，请检查！", Messenger::Question},
        {true, "-2", "进货数量必须大于0，请检查！", Messenger::Question},
        {false, "4", "库存货品已经不足，请检查！", Messenger::Info},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // Each case starts over: the old dialog is dropped, every article is deleted and the
        // messages cleared, so open(3) makes a new article with a stock of 3.
        dialog.reset();
        ASSERT_TRUE(db().exec("DELETE FROM t_goods"));
        messenger.clear();
        open(3);
        book(c.receiving, QString::fromUtf8(c.quantity));
        ASSERT_EQ(messenger.count(), 1);
        EXPECT_EQ(messenger.lastText(), QString::fromUtf8(c.message));
        EXPECT_EQ(messenger.messages().last().kind, c.kind);
        EXPECT_TRUE(dialog->isVisible());
        // After a refusal the focus goes back to the quantity box, and neither the stock nor the
        // movements change.
        EXPECT_TRUE(find<QDoubleSpinBox>("rceAmount")->hasFocus());
        EXPECT_DOUBLE_EQ(GoodsTestData::storedStock(db(), id), 3);
        EXPECT_EQ(movements(), 0);
    }
}

TEST_P(StockBookingDialogTest, EscAsksAndCancelClosesWithoutBooking)
{
    open(3);
    // The first Esc is answered No and the dialog stays; the second is answered Yes and closes it
    // without booking, so bookedStock stays empty.
    messenger.answer(Messenger::No);
    QTest::keyClick(find<QDoubleSpinBox>("rceAmount"), Qt::Key_Escape);
    EXPECT_EQ(messenger.lastText(), "真的要退 \"商品进 (退) 货\" 操作界面吗？");
    EXPECT_TRUE(dialog->isVisible());
    messenger.answer(Messenger::Yes);
    QTest::keyClick(find<QDoubleSpinBox>("rceAmount"), Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(dialog->bookedStock().has_value());
    EXPECT_EQ(movements(), 0);
}

// Instantiates the TEST_P tests above with the engine parameters.
INSTANTIATE_ENGINES(StockBookingDialogTest);
