/*
 * Tests TableWriter, which collects rows for a fixed column list into multi-row insert statements
 * against one table. Full and partial statements must all arrive with their values intact, and the
 * writer must commit and close its own transaction. Inside a transaction the caller began, it must
 * commit nothing. A failing statement must roll everything back, name the table in the error and
 * refuse further rows.
 */
#include "support/test_database.h"

#include "data/table_writer.h"

#include <QDate>

namespace {

// The order here must match the order of the values movement returns.
QStringList movementColumns()
{
    return {"F_GoodCode", "F_editDate", "F_amount", "F_memo1"};
}

// Row i has a six-digit zero-padded code (12 gives "000012"), a date i days after a fixed start
// and an amount of i + 0.5. Its memo holds quotes and an apostrophe for odd i and is an empty
// QString for even i.
QVariantList movement(int i)
{
    return {QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')), QDate(2024, 1, 1).addDays(i), i + 0.5,
            i % 2 ? QStringLiteral("它's “引号”") : QString()};
}

} // namespace

class TableWriterTest : public EngineTest {
protected:
    int count(const QString& table) { return db().scalar("select count(*) from " + table)->toInt(); }
};

TEST_P(TableWriterTest, RowsOfFullAndPartialBatchesAllArriveIntact)
{
    TableWriter writer(db(), "t_goodJHrec", movementColumns(), 500);
    ASSERT_GT(writer.rowsPerStatement(), 1);
    // Two full statements and a short one, with a commit between.
    const int rows = 2 * writer.rowsPerStatement() + 7;
    for (int i = 0; i < rows; ++i)
        ASSERT_TRUE(writer.insert(movement(i))) << writer.lastError().toStdString();
    ASSERT_TRUE(writer.finish()) << writer.lastError().toStdString();
    EXPECT_EQ(writer.rows(), rows);
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(count("t_goodJHrec"), rows);
    // Rows 0, 1 and the last one cover the start of the first statement and the short final
    // statement. The date is converted with fromStorage before it is compared.
    for (int i : {0, 1, rows - 1}) {
        auto q = db().exec("select F_editDate, F_amount, F_memo1 from t_goodJHrec where F_GoodCode = ?",
                           {movement(i).at(0)});
        ASSERT_TRUE(q && q->next());
        EXPECT_EQ(db().fromStorage(q->value(0), ColumnType::Date).toDate(), movement(i).at(1).toDate());
        EXPECT_DOUBLE_EQ(q->value(1).toDouble(), i + 0.5);
        EXPECT_EQ(q->value(2).toString(), movement(i).at(3).toString());
    }
}

// finish sends the remaining rows but leaves the caller's transaction open, so the rollback
// removes every row.
TEST_P(TableWriterTest, InsideTheCallersTransactionNothingIsCommitted)
{
    ASSERT_TRUE(db().beginTransaction());
    TableWriter writer(db(), "t_goodJHrec", movementColumns(), 10);
    for (int i = 0; i < writer.rowsPerStatement() + 3; ++i)
        ASSERT_TRUE(writer.insert(movement(i)));
    ASSERT_TRUE(writer.finish());
    EXPECT_TRUE(db().inTransaction());
    ASSERT_TRUE(db().rollback());
    EXPECT_EQ(count("t_goodJHrec"), 0);
}

TEST_P(TableWriterTest, AFailingRowRollsBackItsTransactionAndStopsTheWriter)
{
    // Order codes are unique: a repeated one in the second statement fails it.
    TableWriter writer(db(), "t_client", {"F_code", "F_client"}, 100000);
    const int rows = writer.rowsPerStatement() + 5;
    bool ok = true;
    for (int i = 0; i < rows && ok; ++i)
        ok =
            writer.insert({QStringLiteral("%1").arg(i == rows - 1 ? 0 : i, 8, 10, QLatin1Char('0')), "顾客"});
    EXPECT_TRUE(ok) << "the repeated code is only sent with its statement";
    EXPECT_FALSE(writer.finish());
    EXPECT_TRUE(writer.lastError().startsWith("t_client: ")) << writer.lastError().toStdString();
    EXPECT_FALSE(db().inTransaction());
    // A count of 0 shows that the rows of the first statement were rolled back as well.
    EXPECT_EQ(count("t_client"), 0);
    EXPECT_FALSE(writer.insert({"99999999", "x"}));

    // A row with fewer values than columns is refused at insert and leaves an error text.
    TableWriter wrongWidth(db(), "t_client", {"F_code", "F_client"});
    EXPECT_FALSE(wrongWidth.insert({"00000001"}));
    EXPECT_FALSE(wrongWidth.lastError().isEmpty());
}

INSTANTIATE_ENGINES(TableWriterTest);
