/*
 * Tests StoredQuery, which turns stored SQL text into a statement with positional placeholders and
 * runs it. The first test drives bind on its own over a table of texts. Each named parameter
 * outside quotes and comments becomes a placeholder with its value from the map, and any text
 * other than a single select is refused with a reason. The engine tests then check two things.
 * open must fail on statements that pass that reading but would write, without leaving a
 * transaction or changing rows. statementAccess must report what each engine knows about a
 * prepared statement.
 */
#include "support/test_database.h"

#include "data/record_set.h"
#include "data/stored_query.h"

#include <QVariantMap>

namespace {

// Every case binds against these values. Names in the text match them without letter case, as
// :TODATE shows.
const QVariantMap kDates = {{"fromDate", "2024-05-01"}, {"toDate", "2024-05-31"}};

} // namespace

TEST(StoredQuery, BindsNamedValuesOutsideQuotesAndCommentsAndRefusesAnythingButOneSelect)
{
    // Each case gives the input, the expected rewritten SQL (nullptr for a refusal), the values in
    // placeholder order, and a fragment the refusal message must contain. A repeated name binds
    // its value twice. Quoted text, quoted identifiers, :: casts and line comments keep their
    // names, surrounding blanks and a final semicolon are dropped, and a leading comment or WITH
    // still counts as a select. Positional ? and $1, a word such as selection, and an unknown name
    // are refused, the last with the name in the message.
    const struct {
        const char* text;
        const char* sql; // nullptr: refused
        QVariantList values;
        const char* refusal = "";
    } cases[] = {
        {"select :fromDate, :TODATE", "select ?, ?", {"2024-05-01", "2024-05-31"}},
        {"select :fromDate a, :fromDate b", "select ? a, ? b", {"2024-05-01", "2024-05-01"}},
        {"select ':toDate' as \"a:toDate\", x::date from t where d >= :fromDate -- :toDate\n",
         "select ':toDate' as \"a:toDate\", x::date from t where d >= ? -- :toDate",
         {"2024-05-01"}},
        {"/* :toDate; */ select 'it''s :toDate' ;\n", nullptr, {}, "分号"},
        {"  (select 1) ; ", "(select 1)", {}},
        {"-- counts\nWITH x AS (select 1) select * from x",
         "-- counts\nWITH x AS (select 1) select * from x",
         {}},
        {"select count(*) from t_client", "select count(*) from t_client", {}},
        {"", nullptr, {}, "语句是空的"},
        {" ;; ", nullptr, {}, "语句是空的"},
        {"select 1; delete from t_client", nullptr, {}, "分号"},
        {"select ';' as F_name", nullptr, {}, "分号"},
        {"delete from t_client", nullptr, {}, "SELECT"},
        {"update t_client set F_client = 'x'", nullptr, {}, "SELECT"},
        {"pragma journal_mode = delete", nullptr, {}, "SELECT"},
        {"selection", nullptr, {}, "SELECT"},
        {"select ?", nullptr, {}, ":名称"},
        {"select $1", nullptr, {}, ":名称"},
        {"select :other", nullptr, {}, ":other"},
    };
    // SCOPED_TRACE tags each failure with its input text. Refusals are checked only for the
    // message fragment, not the whole message.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        QString refusal;
        const auto bound = StoredQuery::bind(QString::fromUtf8(c.text), kDates, &refusal);
        if (!c.sql) {
            EXPECT_FALSE(bound);
            EXPECT_TRUE(refusal.contains(QString::fromUtf8(c.refusal))) << refusal.toStdString();
            continue;
        }
        ASSERT_TRUE(bound) << refusal.toStdString();
        EXPECT_EQ(bound->sql, QString::fromUtf8(c.sql));
        EXPECT_EQ(bound->values, c.values);
    }
}

// Its cases run over the test engines through INSTANTIATE_ENGINES below.
class StoredQueryTest : public EngineTest {};

// Statements that would write get past the reading of the text; the engine stops them, and
// nothing changes.
TEST_P(StoredQueryTest, NothingAStoredStatementTriesToWriteIsWritten)
{
    // The single row and its name are what each attempt below must leave unchanged.
    ASSERT_TRUE(db().insert("t_client", {{"F_code", "00000001"}, {"F_client", "张三"}}));
    // Each text begins with WITH, so the text check accepts it. Yet they delete, delete inside a
    // CTE under an outer select, and insert.
    const char* writers[] = {
        "WITH x AS (SELECT 1) DELETE FROM t_client",
        "WITH d AS (DELETE FROM t_client RETURNING F_code) SELECT F_code AS F_name, 1 AS F_num FROM d",
        "WITH x AS (SELECT 1) INSERT INTO t_client (F_code) SELECT '00000002' FROM x",
    };
    // Each attempt must end with an outcome other than Opened, an error text, a closed record set
    // and no open transaction.
    for (const char* text : writers) {
        SCOPED_TRACE(text);
        RecordSet records;
        const StoredQuery::Result result = StoredQuery::open(db(), records, QString::fromUtf8(text), {});
        EXPECT_NE(result.outcome, StoredQuery::Outcome::Opened);
        EXPECT_FALSE(result.error.isEmpty());
        EXPECT_FALSE(records.isOpen());
        EXPECT_FALSE(db().inTransaction());
        EXPECT_EQ(db().scalar("SELECT count(*) FROM t_client")->toInt(), 1);
        EXPECT_EQ(db().scalar("SELECT F_client FROM t_client")->toString(), "张三");
    }

    // A select runs, with its dates, and leaves the connection as it was: the next save works.
    RecordSet records;
    // F_client is compared with the bound :fromDate value, so the one customer still counts. The
    // update that follows must succeed and stick, showing that open left nothing on the connection
    // that blocks a later write.
    const StoredQuery::Result result =
        StoredQuery::open(db(), records,
                          "select F_client as F_name, count(*) as F_num from t_client where F_client <> "
                          ":fromDate group by F_client",
                          kDates);
    ASSERT_EQ(result.outcome, StoredQuery::Outcome::Opened) << result.error.toStdString();
    ASSERT_EQ(records.rowCount(), 1);
    EXPECT_EQ(records.value(0, "F_name").toString(), "张三");
    EXPECT_FALSE(db().inTransaction());
    EXPECT_TRUE(db().exec("UPDATE t_client SET F_client = ?", {"李四"}));
    EXPECT_EQ(db().scalar("SELECT F_client FROM t_client")->toString(), "李四");

    // A select naming an unknown column reports Failed and likewise leaves no transaction open.
    const StoredQuery::Result broken = StoredQuery::open(db(), records, "select F_nothing from t_client", {});
    EXPECT_EQ(broken.outcome, StoredQuery::Outcome::Failed);
    EXPECT_FALSE(db().inTransaction());
}

INSTANTIATE_ENGINES(StoredQueryTest);

// SQLite tells from the prepared statement whether it can write; PostgreSQL only when it runs.
TEST_P(StoredQueryTest, TheEngineSaysWhatAPreparedStatementDoesWhereItCan)
{
    using Access = Dialect::Access;
    // Each case gives the Access value SQLite reports and whether PostgreSQL prepares the
    // statement at all. Every statement PostgreSQL prepares reports Unknown.
    const struct {
        const char* sql;
        Access sqlite;
        bool preparesOnPostgres = true;
    } cases[] = {
        {"select F_code from t_client", Access::ReadsOnly},
        {"WITH x AS (SELECT 1) DELETE FROM t_client", Access::Writes},
        {"update t_client set F_client = 'x'", Access::Writes},
        // Returns no rows (and PostgreSQL does not prepare it at all).
        {"BEGIN", Access::Writes, false},
    };
    const bool sqlite = GetParam() == TestEngine::Sqlite;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        const auto access = db().statementAccess(c.sql);
        // BEGIN on PostgreSQL gives no access value at all, rather than Unknown.
        if (!sqlite && !c.preparesOnPostgres) {
            EXPECT_FALSE(access);
            continue;
        }
        ASSERT_TRUE(access) << db().lastError().toStdString();
        EXPECT_EQ(*access, sqlite ? c.sqlite : Access::Unknown);
    }
    // A statement that cannot be prepared gives no value on either engine.
    EXPECT_FALSE(db().statementAccess("select F_nothing from t_client"));
}
