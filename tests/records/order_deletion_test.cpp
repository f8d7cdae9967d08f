/*
 * Tests, on each database engine the fixture is run for, how OrderDeletion removes orders, repairs
 * and goods lines, and how OrderStock changes and predicts goods stock. SetUp seeds goods G1 with
 * stock 10 and G2 with stock 20. Helpers insert orders, goods lines, visits and repairs with their
 * parts, read stock, count rows, and take a text snapshot of every affected table. A test builds
 * data with the helpers, calls a deletion and compares stock, row counts or snapshots. refuse()
 * installs a trigger that makes one kind of change on one table fail, so rollback can be checked;
 * the failure test drops each trigger before the next case.
 */
#include "data/ini_file.h"
#include "data/data_module.h"
#include "data/record_set.h"
#include "support/scripted_messenger.h"
#include "records/order_deletion.h"
#include "records/order_stock.h"
#include "support/test_database.h"

#include <QSqlRecord>
#include <QStringList>

// Fixture for each test below; GetParam() names the engine, and refuse() uses it to pick the
// trigger syntax.
class OrderDeletionTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // Returns early when the base fixture skipped or failed, so no goods are inserted into a
        // database that may not be usable.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The expected stock values in the tests are these starting amounts plus or minus line
        // amounts.
        addGoods("G1", 10);
        addGoods("G2", 20);
    }

    // A completed order took its stock when it was completed.
    qint64 addOrder(const QString& code, const QString& status)
    {
        // F_stockTaken is true only for status 已服务, so each seeded row's flag matches its status;
        // the stale-list tests change both fields by hand.
        const auto id = db().insert("t_client", {{"F_code", code},
                                                 {"F_client", "顾客" + code},
                                                 {"F_status", status},
                                                 {"F_stockTaken", status == "已服务"}});
        // A failed insert is recorded without stopping the test, and 0 is returned as the id.
        EXPECT_TRUE(id.has_value()) << db().lastError().toStdString();
        return id.value_or(0);
    }

    void addGoods(const QString& code, double stock)
    {
        // ASSERT_TRUE in a void helper returns only from the helper, so the calling test keeps
        // running after a failed insert.
        ASSERT_TRUE(
            db().insert("t_goods", {{"F_code", code}, {"F_name", "商品" + code}, {"F_amount", stock}}));
    }

    void addLine(const QString& order, const QString& goods, double amount)
    {
        ASSERT_TRUE(db().insert("t_HPrec", {{"F_code", order}, {"F_HPcode", goods}, {"F_amount", amount}}));
    }

    qint64 addRepair(const QString& order, const QString& repairCode, int parts)
    {
        // The repair row carries the order code, but its parts are keyed by the repair code, so
        // parts reach an order only through their repair.
        const auto id = db().insert("t_WXrec", {{"F_code", order}, {"F_WXcode", repairCode}});
        EXPECT_TRUE(id.has_value()) << db().lastError().toStdString();
        // With parts = 0 no part rows are added.
        for (int i = 0; i < parts; ++i)
            EXPECT_TRUE(db().insert("t_PJdetail", {{"F_WXcode", repairCode}, {"F_name", "配件"}}));
        return id.value_or(0);
    }

    void addVisit(const QString& order)
    {
        ASSERT_TRUE(db().insert("t_HFrec", {{"F_code", order}, {"F_HFemp", "李敏"}}));
    }

    double stock(const QString& goods)
    {
        return db()
            .scalar("SELECT F_amount FROM t_goods WHERE F_code = ?", {goods})
            .value_or(QVariant())
            .toDouble();
    }

    // The condition is spliced into the SQL text while the values are bound; the default "1 = 1"
    // counts every row. A failed query yields -1, which never equals an expected count.
    int rows(const QString& table, const QString& condition = "1 = 1", const QVariantList& values = {})
    {
        return db()
            .scalar(QString("SELECT count(*) FROM %1 WHERE %2").arg(table, condition), values)
            .value_or(QVariant(-1))
            .toInt();
    }

    // Every row of the tables a deletion touches, so that "nothing changed" can be compared.
    QStringList snapshot()
    {
        QStringList lines;
        for (const char* table : {"t_client", "t_HPrec", "t_HFrec", "t_WXrec", "t_PJdetail", "t_goods"}) {
            // ORDER BY F_ID keeps row order stable, so two snapshots of unchanged tables compare
            // equal.
            auto query = db().exec(QString("SELECT * FROM %1 ORDER BY F_ID").arg(table));
            EXPECT_TRUE(query.has_value());
            // If the query failed, the failure is recorded above and that table adds no lines.
            while (query && query->next()) {
                // Each line starts with the table name, followed by every column value as text,
                // joined by '|'.
                QStringList values{table};
                for (int i = 0; i < query->record().count(); ++i)
                    values << query->value(i).toString();
                lines << values.join('|');
            }
        }
        return lines;
    }

    // Makes every change of `event` ("DELETE", "UPDATE") on the table fail.
    void refuse(const QString& table, const QString& event)
    {
        // The trigger name depends only on the table, so each table can have one refusal at a
        // time; the DROP TRIGGER in the failure test uses the same name.
        if (GetParam() == TestEngine::Sqlite) {
            // RAISE(ABORT) makes the refused statement fail with the message 'refused'.
            ASSERT_TRUE(
                db().exec(QString("CREATE TRIGGER refuse_%1 BEFORE %2 ON %1 BEGIN SELECT RAISE(ABORT, "
                                  "'refused'); END")
                              .arg(table, event)))
                << db().lastError().toStdString();
        } else {
            // On the other engine a trigger must call a plpgsql function. CREATE OR REPLACE lets
            // repeated calls reuse the one function.
            ASSERT_TRUE(
                db().exec("CREATE OR REPLACE FUNCTION refuse_change() RETURNS trigger LANGUAGE plpgsql AS "
                          "$$ BEGIN RAISE EXCEPTION 'refused'; END $$"))
                << db().lastError().toStdString();
            // FOR EACH ROW makes the trigger fire for every row the deletion would change.
            ASSERT_TRUE(db().exec(QString("CREATE TRIGGER refuse_%1 BEFORE %2 ON %1 FOR EACH ROW EXECUTE "
                                          "FUNCTION refuse_change()")
                                      .arg(table, event)))
                << db().lastError().toStdString();
        }
    }
};

TEST_P(OrderDeletionTest, CompletedOrderGoesWithEverythingUnderItAndGivesItsStockBack)
{
    // Order 1 has three lines, one visit, and two repairs with three parts in all.
    const qint64 order = addOrder("00000001", "已服务");
    addLine("00000001", "G1", 3);
    addLine("00000001", "G1", 5);
    addLine("00000001", "G2", 2.5);
    addVisit("00000001");
    addRepair("00000001", "W1", 2);
    addRepair("00000001", "W2", 1);
    // Another order's records stay.
    addOrder("00000002", "已服务");
    addLine("00000002", "G1", 1);
    addVisit("00000002");
    addRepair("00000002", "W3", 2);

    QString error;
    ASSERT_TRUE(OrderDeletion::deleteOrder(db(), order, &error)) << error.toStdString();
    // G1 is 10 + 3 + 5 = 18. Order 2's line of 1 stays taken because that order is not deleted.
    EXPECT_DOUBLE_EQ(stock("G1"), 18) << "3 + 5 units back";
    // G2 is 20 + 2.5 = 22.5.
    EXPECT_DOUBLE_EQ(stock("G2"), 22.5);
    // Every remaining row belongs to order 2, and both remaining parts are those of W3.
    EXPECT_EQ(rows("t_client"), 1);
    EXPECT_EQ(rows("t_HPrec"), 1);
    EXPECT_EQ(rows("t_HFrec"), 1);
    EXPECT_EQ(rows("t_WXrec"), 1);
    EXPECT_EQ(rows("t_PJdetail"), 2);
    EXPECT_EQ(rows("t_PJdetail", "F_WXcode = ?", {"W3"}), 2);
}

TEST_P(OrderDeletionTest, OrdersNotCompletedNeverTouchedTheStock)
{
    // Each pass reuses code 00000001 because the previous pass's deletion removed that order and
    // its lines.
    for (const char* status : {"未服务", "正在服务"}) {
        const qint64 order = addOrder("00000001", status);
        addLine("00000001", "G1", 3);
        addLine("00000001", "G2", 5);
        ASSERT_TRUE(OrderDeletion::deleteOrder(db(), order));
        // Stock stays at its seeded value because these orders were stored with F_stockTaken
        // false.
        EXPECT_DOUBLE_EQ(stock("G1"), 10) << status;
        EXPECT_DOUBLE_EQ(stock("G2"), 20) << status;
        EXPECT_EQ(rows("t_HPrec"), 0);
        EXPECT_EQ(rows("t_client"), 0);
    }
}

TEST_P(OrderDeletionTest, AFailureAnywhereLeavesEverythingAsItWas)
{
    const qint64 order = addOrder("00000001", "已服务");
    addLine("00000001", "G1", 3);
    addLine("00000001", "G2", 5);
    addVisit("00000001");
    addRepair("00000001", "W1", 2);
    // Every refused case below must restore exactly this state.
    const QStringList before = snapshot();
    // The stock update comes before the last deletions, so each of these fails after
    // something was already written.
    const struct {
        const char* table;
        const char* event;
    } cases[] = {
        {"t_PJdetail", "DELETE"}, {"t_goods", "UPDATE"}, {"t_HPrec", "DELETE"},
        {"t_HFrec", "DELETE"},    {"t_WXrec", "DELETE"}, {"t_client", "DELETE"},
    };
    for (const auto& c : cases) {
        // Labels any failure in this pass with the refused table and event.
        SCOPED_TRACE(std::string(c.table) + " " + c.event);
        refuse(c.table, c.event);
        QString error;
        // A refused deletion must report false, fill in an error text and leave no transaction
        // open.
        EXPECT_FALSE(OrderDeletion::deleteOrder(db(), order, &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_FALSE(db().inTransaction());
        EXPECT_EQ(snapshot(), before);
        // SQLite's DROP TRIGGER takes only the name, while the other engine needs "ON table", for
        // example "refuse_t_goods ON t_goods".
        ASSERT_TRUE(db().exec(
            QString("DROP TRIGGER refuse_%1%2")
                .arg(c.table, GetParam() == TestEngine::Sqlite ? QString() : QString(" ON ") + c.table)));
    }
    // G1 is 10 + 3 = 13 and G2 is 20 + 5 = 25, returned exactly once after all the failed
    // attempts.
    ASSERT_TRUE(OrderDeletion::deleteOrder(db(), order)) << "works once nothing is in the way";
    EXPECT_DOUBLE_EQ(stock("G1"), 13);
    EXPECT_DOUBLE_EQ(stock("G2"), 25);
}

TEST_P(OrderDeletionTest, StatusIsReadFromTheDatabaseNotFromAStaleList)
{
    // The list still says 正在服务; another workstation has completed the order meanwhile.
    const qint64 order = addOrder("00000001", "正在服务");
    addLine("00000001", "G1", 4);
    // Without a WHERE clause this updates the single order. The stock is lowered by 4 to 6, as
    // completing the order would have done.
    ASSERT_TRUE(db().exec("UPDATE t_client SET F_status = '已服务', F_stockTaken = ?", {true}));
    ASSERT_TRUE(db().exec("UPDATE t_goods SET F_amount = F_amount - 4 WHERE F_code = 'G1'"));
    ASSERT_TRUE(OrderDeletion::deleteOrder(db(), order));
    // The stock taken is returned because the deletion reads the flag from the database: 6 + 4 =
    // 10.
    EXPECT_DOUBLE_EQ(stock("G1"), 10);
}

TEST_P(OrderDeletionTest, OrderWithoutCodeOrAlreadyGone)
{
    // This line is inserted before the order, so the order with an empty code has no line of its
    // own.
    addLine("", "G1", 1); // a stray line without order code
    const qint64 order = addOrder("", "已服务");
    ASSERT_TRUE(OrderDeletion::deleteOrder(db(), order));
    EXPECT_EQ(rows("t_client"), 0);
    // The stray line survives and G1 stays at 10, so an empty code matches no line.
    EXPECT_EQ(rows("t_HPrec"), 1) << "code-less rows belong to no order";
    EXPECT_DOUBLE_EQ(stock("G1"), 10);
    const QStringList before = snapshot();
    // Deleting an id that no longer exists succeeds and changes nothing.
    EXPECT_TRUE(OrderDeletion::deleteOrder(db(), order)) << "deleted meanwhile by someone else";
    EXPECT_EQ(snapshot(), before);
}

TEST_P(OrderDeletionTest, RepairGoesWithItsPartsOnly)
{
    addOrder("00000001", "未服务");
    // The repair code contains a quote character, and its two parts must still be found and
    // removed.
    const qint64 repair = addRepair("00000001", "W'1", 2);
    addRepair("00000001", "W2", 3);
    ASSERT_TRUE(OrderDeletion::deleteRepair(db(), repair));
    // W'1 and its two parts are gone, while W2 and its three parts remain.
    EXPECT_EQ(rows("t_WXrec"), 1);
    EXPECT_EQ(rows("t_PJdetail"), 3);
    refuse("t_WXrec", "DELETE");
    const QStringList before = snapshot();
    // This is the one remaining repair, W2.
    const qint64 other = db().scalar("SELECT F_ID FROM t_WXrec").value().toLongLong();
    EXPECT_FALSE(OrderDeletion::deleteRepair(db(), other));
    EXPECT_EQ(snapshot(), before) << "parts stay when the repair cannot go";
}

TEST_P(OrderDeletionTest, AdjustStockAndStockAfter)
{
    QString home;
    IniFile config;
    ScriptedMessenger messenger;
    // DataModule is built from the test database with an empty home path, a default IniFile and a
    // scripted messenger. Its services() are what OrderStock works on.
    DataModule data(db(), messenger, config, home);
    // adjustStock subtracts the quantity: 10 − 3 = 7. In the next step 7 − (−1.5) = 8.5.
    EXPECT_TRUE(OrderStock::adjustStock(data.services(), "G1", 3));
    EXPECT_DOUBLE_EQ(stock("G1"), 7);
    EXPECT_TRUE(OrderStock::adjustStock(data.services(), "G1", -1.5)) << "a negative quantity adds";
    EXPECT_DOUBLE_EQ(stock("G1"), 8.5);
    // stockAfter only computes and writes nothing: 20 − 4 = 16. Goods that are not in the
    // catalogue count as stock 0, so 0 − 4 = −4.
    EXPECT_DOUBLE_EQ(OrderStock::stockAfter(data.services(), "G2", 4), 16);
    EXPECT_DOUBLE_EQ(OrderStock::stockAfter(data.services(), "无此商品", 4), -4);
    // None of these calls shows a message.
    EXPECT_EQ(messenger.count(), 0);
}

TEST_P(OrderDeletionTest, GoodsLineOfACompletedOrderStays)
{
    addOrder("00000001", "正在服务");
    addLine("00000001", "G1", 3);
    const qint64 line = db().scalar("SELECT F_ID FROM t_HPrec").value().toLongLong();
    // Completed on another workstation after this one read the list.
    ASSERT_TRUE(db().exec("UPDATE t_client SET F_status = '已服务'"));
    // A line of a completed order is refused with OrderCompleted and is not deleted.
    EXPECT_EQ(OrderDeletion::deleteGoodsLine(db(), line), OrderDeletion::LineDeletion::OrderCompleted);
    EXPECT_EQ(rows("t_HPrec"), 1);
    ASSERT_TRUE(db().exec("UPDATE t_client SET F_status = '正在服务'"));
    // Once the order is no longer completed, the line is deleted. The stock stays at 10 because
    // this order never took stock.
    EXPECT_EQ(OrderDeletion::deleteGoodsLine(db(), line), OrderDeletion::LineDeletion::Deleted);
    EXPECT_EQ(rows("t_HPrec"), 0);
    EXPECT_DOUBLE_EQ(stock("G1"), 10);
}

TEST_P(OrderDeletionTest, WorksWhileAListIsStillBeingRead)
{
    // The recursive CTE inserts 600 completed orders with codes C1001 to C1600, all marked as
    // having taken stock, although the goods stock is not lowered.
    ASSERT_TRUE(db().exec(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 600) "
        "INSERT INTO t_client (F_code, F_status, F_stockTaken) SELECT 'C' || (1000 + i), '已服务', ? FROM n",
        {true}));
    // Only C1001 has a line, so deleting it returns 3 units to G1: 10 + 3 = 13.
    addLine("C1001", "G1", 3);
    RecordSet list;
    // Loading 100 rows at a time leaves most of the 600 unread, so the list's statement is still
    // open during the deletions.
    list.setChunkSize(100);
    ASSERT_TRUE(list.open(db(), "SELECT * FROM t_client ORDER BY F_code"));
    ASSERT_FALSE(list.isFullyLoaded()) << "the list's statement is still reading";
    // Sorted by F_code, row 0 is C1001.
    const qint64 first = list.value(0, "F_ID").toLongLong();
    QString error;
    ASSERT_TRUE(OrderDeletion::deleteOrder(db(), first, &error)) << error.toStdString();
    EXPECT_DOUBLE_EQ(stock("G1"), 13);
    refuse("t_client", "DELETE");
    // The refusal trigger makes the second deletion fail while the list is still open.
    EXPECT_FALSE(OrderDeletion::deleteOrder(db(), list.value(1, "F_ID").toLongLong()));
    ASSERT_TRUE(list.open(db(), "SELECT * FROM t_client ORDER BY F_code"));
    ASSERT_TRUE(list.fetchAll());
    // Only the first order is gone: 600 − 1 = 599. The failed deletion was rolled back.
    EXPECT_EQ(list.rowCountLoaded(), 599);
}

INSTANTIATE_ENGINES(OrderDeletionTest);
