/*
 * Tests StockBooking directly against the database on each engine. It checks a quantity, changes
 * an article's stored stock and records a movement row. The fixture adds one article with a stock
 * of 3 and two prices. book() makes a new StockBooking on the test connection with a fixed
 * operator and day and returns its outcome and the resulting stock. Refusals and failures show one
 * message and leave the stock and t_goodJHrec untouched. A second Database opened from the same
 * settings plays another workstation, and the last test books from two threads at once.
 */
#include "data/messenger.h"
#include "support/scripted_messenger.h"
#include "goods/goods_test_data.h"
#include "goods/stock_booking.h"
#include "support/test_database.h"

#include <QDate>
#include <QSqlQuery>

#include <atomic>
#include <thread>

using namespace GoodsTestData;
using Direction = StockBooking::Direction;
using Outcome = StockBooking::Outcome;

namespace {
const QDate kToday(2024, 6, 3);
}

class StockBookingTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // When the base setup skipped or failed there is no usable database, so the article is not
        // added.
        if (IsSkipped() || HasFatalFailure())
            return;
        fridge = addArticle(db(), {"000007", "双门冰箱", "", "海尔", 3},
                            {{"F_price1", 2999.0}, {"F_price2", 2400.0}});
    }

    StockBooking::Result book(Direction direction, double quantity, const QString& memo = {})
    {
        // A new StockBooking for each call, so nothing carries over between bookings except what
        // is in the database.
        return StockBooking(db(), messenger, "王芳").book(fridge, direction, quantity, memo, kToday);
    }

    ScriptedMessenger messenger;
    qint64 fridge = 0;
};

TEST_P(StockBookingTest, ReceivingAddsToTheStockAndRecordsTheMovement)
{
    const auto result = book(Direction::Receipt, 5, " 厂家补货 ");
    EXPECT_EQ(result.outcome, Outcome::Booked);
    EXPECT_EQ(result.stock, 8);
    EXPECT_EQ(storedStock(db(), fridge), 8);
    EXPECT_EQ(messenger.count(), 0);
    auto movement =
        db().exec("SELECT F_GoodCode, F_editDate, F_amount, F_memo1, F_price1, F_price2, F_OperName, "
                  "F_OperFlag FROM t_goodJHrec");
    ASSERT_TRUE(movement && movement->next());
    EXPECT_EQ(movement->value(0).toString(), "000007");
    // The date is read through fromStorage as ColumnType::Date, so the raw column value from
    // either engine compares as a QDate.
    EXPECT_EQ(db().fromStorage(movement->value(1), ColumnType::Date).toDate(), kToday);
    EXPECT_EQ(movement->value(2).toDouble(), 5);
    // The memo is stored as given, spaces included, without trimming.
    EXPECT_EQ(movement->value(3).toString(), " 厂家补货 ");
    EXPECT_EQ(movement->value(4).toDouble(), 2999);
    EXPECT_EQ(movement->value(5).toDouble(), 2400);
    EXPECT_EQ(movement->value(6).toString(), "王芳");
    // Flag 1 marks a receipt; returns are flagged -1.
    EXPECT_EQ(movement->value(7).toInt(), 1);
    EXPECT_FALSE(movement->next());
}

TEST_P(StockBookingTest, ReturningMoreThanTheStoredStockIsRefused)
{
    {
        // The dialog shows 4 in stock; meanwhile another workstation returns 1.
        ASSERT_TRUE(db().exec("UPDATE t_goods SET F_amount = 4"));
        // A separate connection with its own messenger returns 1 of the 4, so the stored stock
        // becomes 3 while the caller still counts on 4.
        Database other;
        ASSERT_TRUE(other.open(database().settings()));
        ScriptedMessenger elsewhere;
        ASSERT_EQ(
            StockBooking(other, elsewhere, "李四").book(fridge, Direction::Return, 1, {}, kToday).outcome,
            Outcome::Booked);
        // Its movement is deleted, so the counts below see only this test connection's rows.
        ASSERT_TRUE(db().exec("DELETE FROM t_goodJHrec"));
    }
    const auto refused = book(Direction::Return, 4);
    EXPECT_EQ(refused.outcome, Outcome::Refused);
    // The refusal reports the stock read at booking time, 3, which a return of 4 exceeds.
    EXPECT_EQ(refused.stock, 3);
    ASSERT_EQ(messenger.count(), 1);
    EXPECT_EQ(messenger.messages().first().text, "库存货品已经不足，请检查！");
    EXPECT_EQ(messenger.messages().first().kind, Messenger::Info);
    EXPECT_EQ(storedStock(db(), fridge), 3);
    EXPECT_EQ(countRows(db(), "t_goodJHrec"), 0);

    messenger.clear();
    // Returning exactly the 3 held is booked, which leaves 0 and one return row of 3.
    const auto result = book(Direction::Return, 3);
    EXPECT_EQ(result.outcome, Outcome::Booked);
    EXPECT_EQ(result.stock, 0);
    EXPECT_EQ(storedStock(db(), fridge), 0);
    EXPECT_EQ(countRows(db(), "t_goodJHrec", "F_OperFlag = -1 AND F_amount = 3"), 1);
    EXPECT_EQ(messenger.count(), 0);
}

TEST_P(StockBookingTest, ANonPositiveQuantityIsRefusedWithTheChosenWord)
{
    struct Case {
        Direction direction;
        double quantity;
        const char* message;
    };
    const Case cases[] = {
        {Direction::Receipt, 0, "进货数量必须大于0，请检查！"},
        {Direction::Return, 0, "退货数量必须大于0，请检查！"},
        {Direction::Receipt, -2, "进货数量必须大于0，请检查！"},
        {Direction::Return, std::nan(""), "退货数量必须大于0，请检查！"},
    };
    // Zero, negative and NaN quantities are all refused with a Question message, worded for
    // receipt or return by direction.
    for (const Case& c : cases) {
        messenger.clear();
        EXPECT_EQ(book(c.direction, c.quantity).outcome, Outcome::Refused);
        ASSERT_EQ(messenger.count(), 1);
        EXPECT_EQ(messenger.messages().first().text, c.message);
        EXPECT_EQ(messenger.messages().first().kind, Messenger::Question);
    }
    EXPECT_EQ(storedStock(db(), fridge), 3);
    EXPECT_EQ(countRows(db(), "t_goodJHrec"), 0);
}

TEST_P(StockBookingTest, AnArticleDeletedMeanwhileIsReportedAndNothingIsRecorded)
{
    // The article's row is gone, so both directions fail with goneMessage and write no movement.
    ASSERT_TRUE(db().exec("DELETE FROM t_goods"));
    for (Direction direction : {Direction::Receipt, Direction::Return}) {
        messenger.clear();
        EXPECT_EQ(book(direction, 1).outcome, Outcome::Failed);
        EXPECT_EQ(messenger.lastText(), StockBooking::goneMessage());
    }
    EXPECT_EQ(countRows(db(), "t_goodJHrec"), 0);
}

// Two workstations book the same article at once, each on its own connection: every booking is in
// the stock and has its movement, and returns never take more than the stock held.
TEST_P(StockBookingTest, TwoWorkstationsBookingAtOnceLoseNothing)
{
    // The stock starts at 0, so the receipts' total is known exactly.
    ASSERT_TRUE(db().exec("UPDATE t_goods SET F_amount = 0"));
    struct Tally {
        std::atomic<int> booked{0}, refused{0}, failed{0};
    };
    const auto workstation = [&](Direction direction, double quantity, int rounds, Tally& tally) {
        // Each thread opens its own Database from the same settings and uses its own messenger; a
        // failed open counts as a failure.
        Database own;
        if (!own.open(database().settings())) {
            ++tally.failed;
            return;
        }
        ScriptedMessenger quiet;
        StockBooking booking(own, quiet, "工作站");
        for (int i = 0; i < rounds; ++i) {
            switch (booking.book(fridge, direction, quantity, {}, kToday).outcome) {
            case Outcome::Booked:
                ++tally.booked;
                break;
            case Outcome::Refused:
                ++tally.refused;
                break;
            case Outcome::Failed:
                ++tally.failed;
                break;
            }
        }
    };
    const auto atOnce = [&](Direction direction, double first, double second, int rounds, Tally& tally) {
        std::thread one(workstation, direction, first, rounds, std::ref(tally));
        std::thread two(workstation, direction, second, rounds, std::ref(tally));
        one.join();
        two.join();
    };

    Tally receipts;
    // Two threads each book 40 receipts, one of 2 and one of 1: 40*2 + 40*1 = 120, with all 80
    // booked.
    atOnce(Direction::Receipt, 2, 1, 40, receipts);
    EXPECT_EQ(receipts.failed, 0);
    EXPECT_EQ(receipts.booked, 80);
    EXPECT_EQ(storedStock(db(), fridge), 120);

    // 160 returns of one from a stock of 120: exactly 120 go through, whoever comes first.
    Tally returns;
    atOnce(Direction::Return, 1, 1, 80, returns);
    EXPECT_EQ(returns.failed, 0);
    EXPECT_EQ(returns.booked, 120);
    // 160 tries minus the 120 the stock allows leaves 40 refused, and the stock ends at 0, never
    // below.
    EXPECT_EQ(returns.refused, 40);
    EXPECT_EQ(storedStock(db(), fridge), 0);
    // Each booked operation has exactly one movement: 80 receipt rows and 120 return rows.
    EXPECT_EQ(countRows(db(), "t_goodJHrec", "F_OperFlag = 1"), 80);
    EXPECT_EQ(countRows(db(), "t_goodJHrec", "F_OperFlag = -1"), 120);
}

INSTANTIATE_ENGINES(StockBookingTest);
