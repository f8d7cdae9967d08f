#include "support/test_database.h"

#include "data/sql_condition.h"

#include <QDate>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

class DatabaseTest : public EngineTest {};

namespace {

// Another program instance: a connection of its own, in a thread of its own, that inserts one
// code-list row as soon as it is connected.
class OtherWriter {
public:
    OtherWriter(const ConnectionSettings& settings, const char* name)
        : m_thread([this, settings, name] {
              Database second;
              if (!second.open(settings)) {
                  failure = second.lastError().toStdString();
                  m_connected = true;
                  return;
              }
              m_connected = true;
              if (second.exec("insert into t_code (F_name) values (?)", {QString(name)}))
                  written = true;
              else
                  failure = second.lastError().toStdString();
          })
    {
        while (!m_connected)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ~OtherWriter()
    {
        if (m_thread.joinable())
            m_thread.join();
    }
    // Waits for the insert; true when it was written.
    bool finish()
    {
        m_thread.join();
        return written;
    }

    std::atomic<bool> written{false};
    std::string failure;

private:
    std::atomic<bool> m_connected{false};
    std::thread m_thread;
};

} // namespace

TEST_P(DatabaseTest, TextReachesTheDatabaseVerbatim)
{
    const QStringList texts = {"O'Brien \"quoted\"", "100% _done_", "C:\\path\\to\\file", "王五；测试——‘引号’",
                               "'; drop table t_client; --", "  blanks kept  "};
    for (const QString& text : texts) {
        const auto id = db().insert("t_client", {{"F_client", text}});
        ASSERT_TRUE(id) << db().lastError().toStdString();
        EXPECT_EQ(db().scalar("select F_client from t_client where F_ID = ?", {*id})->toString(), text);
        EXPECT_EQ(db().scalar("select count(*) from t_client where F_client = ?", {text})->toInt(), 1);
    }
    EXPECT_TRUE(db().exec("select count(*) from t_client"));
}

TEST_P(DatabaseTest, InsertReturnsTheNewIdentity)
{
    const auto first = db().insert("t_code", {{"F_name", "a"}});
    const auto second = db().insert("t_code", {{"F_name", "b"}});
    ASSERT_TRUE(first && second);
    EXPECT_GT(*second, *first);
    EXPECT_EQ(db().scalar("select F_name from t_code where F_ID = ?", {*second})->toString(), QStringLiteral("b"));
}

TEST_P(DatabaseTest, NullStringBindsAsEmptyTextAndInvalidAsNull)
{
    ASSERT_TRUE(db().exec("insert into t_code (F_code, F_name) values (?, ?)", {QString(), QVariant()}));
    EXPECT_EQ(db().scalar("select count(*) from t_code where F_code = ''")->toInt(), 1);
    EXPECT_EQ(db().scalar("select count(*) from t_code where F_name is null")->toInt(), 1);
}

TEST_P(DatabaseTest, TransactionRollsBackUnlessCommitted)
{
    {
        Transaction t(db());
        ASSERT_TRUE(t.isActive());
        ASSERT_TRUE(db().exec("insert into t_code (F_name) values ('gone')"));
    }
    EXPECT_EQ(db().scalar("select count(*) from t_code")->toInt(), 0);
    {
        Transaction t(db());
        ASSERT_TRUE(db().exec("insert into t_code (F_name) values ('kept')"));
        EXPECT_TRUE(t.commit());
    }
    EXPECT_EQ(db().scalar("select count(*) from t_code")->toInt(), 1);
    EXPECT_FALSE(db().inTransaction());
}

TEST_P(DatabaseTest, ConditionBuilderBindsEveryValue)
{
    for (const char* name : {"张三", "张三丰", "李四", "50%折扣"})
        ASSERT_TRUE(db().insert("t_client", {{"F_client", name}, {"F_status", "未服务"}}));
    SqlCondition where;
    where.add("F_status = ?", {"未服务"});
    where.addAnyOf({SqlCondition().add("F_client LIKE ?", {SqlCondition::contains("张")}),
                    SqlCondition().add("F_client LIKE ?", {SqlCondition::contains("%")})});
    EXPECT_EQ(where.values().size(), 3);
    auto q = db().exec("select count(*) from t_client" + where.clause(), where.values());
    ASSERT_TRUE(q && q->next()) << db().lastError().toStdString();
    // "%" typed by the user stays a wildcard, so the second alternative matches every name.
    EXPECT_EQ(q->value(0).toInt(), 4);
    EXPECT_EQ(SqlCondition().clause(), QString());
}

TEST_P(DatabaseTest, DateArithmeticAgreesOnEveryEngine)
{
    ASSERT_TRUE(db().exec("insert into t_client (F_code, F_buyDate, F_setupDate) values (?, ?, ?)",
                          {"1", QDate(2023, 12, 31), QDate(2024, 3, 1)}));
    const Dialect& d = db().dialect();
    const QString sql = QStringLiteral("select %1, %2, %3 from t_client")
                            .arg(d.daysBetween("F_buyDate", "F_setupDate"), d.monthsBetween("F_buyDate", "F_setupDate"),
                                 d.dayOfYear("F_setupDate"));
    auto q = db().exec(sql);
    ASSERT_TRUE(q && q->next()) << db().lastError().toStdString();
    EXPECT_EQ(q->value(0).toInt(), 61);
    EXPECT_EQ(q->value(1).toInt(), 3);
    EXPECT_EQ(q->value(2).toInt(), 61);
    auto today = db().scalar(QStringLiteral("select %1").arg(d.today()));
    ASSERT_TRUE(today);
    EXPECT_EQ(db().fromStorage(*today, ColumnType::Date).toDate(), QDate::currentDate());
}

TEST_P(DatabaseTest, FailureIsReportedNotThrown)
{
    EXPECT_FALSE(db().exec("select * from no_such_table"));
    EXPECT_FALSE(db().lastError().isEmpty());
    EXPECT_TRUE(db().exec("select 1"));
}

INSTANTIATE_ENGINES(DatabaseTest);

class DatabaseMaintenanceTest : public EngineTest {};

TEST_P(DatabaseMaintenanceTest, CompactKeepsEveryRow)
{
    for (int i = 0; i < 200; ++i)
        ASSERT_TRUE(db().insert("t_code", {{"F_name", QString(200, QChar(0x4e00 + i))}}));
    ASSERT_TRUE(db().exec("delete from t_code where F_ID % 2 = 0"));
    EXPECT_TRUE(db().compact()) << db().lastError().toStdString();
    EXPECT_EQ(db().scalar("select count(*) from t_code")->toInt(), 100);
    Transaction t(db());
    EXPECT_FALSE(db().compact());
}

INSTANTIATE_ENGINES(DatabaseMaintenanceTest);

TEST(SqliteConnection, WaitsForOtherWritersInsteadOfFailing)
{
    TestDatabase first(TestEngine::Sqlite);
    ASSERT_TRUE(first.ok());
    EXPECT_EQ(first.db().scalar("PRAGMA journal_mode")->toString().toLower(), QStringLiteral("wal"));
    EXPECT_GE(first.db().scalar("PRAGMA busy_timeout")->toInt(), 5000);
    // A second connection (another program instance) reads while the first one writes.
    Database reader;
    ASSERT_TRUE(reader.open(first.settings()));
    ASSERT_TRUE(first.db().beginTransaction());
    ASSERT_TRUE(first.db().exec("insert into t_code (F_name) values ('pending')"));
    EXPECT_EQ(reader.scalar("select count(*) from t_code")->toInt(), 0);
    ASSERT_TRUE(first.db().commit());
    EXPECT_EQ(reader.scalar("select count(*) from t_code")->toInt(), 1);

    // A second writer on a connection of its own, in a thread of its own as another instance
    // would be, waits while the first holds the write lock, and writes once it is released.
    ASSERT_TRUE(first.db().beginTransaction());
    ASSERT_TRUE(first.db().exec("insert into t_code (F_name) values ('first')"));
    OtherWriter other(first.settings(), "second");
    // Long enough for the second writer to find the database locked, far shorter than it waits.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_FALSE(other.written) << "the second writer went ahead of the first one's transaction";
    ASSERT_TRUE(first.db().commit());
    EXPECT_TRUE(other.finish()) << other.failure;
    EXPECT_EQ(first.db().scalar("select count(*) from t_code where F_name in ('first', 'second')")->toInt(), 2);
}

// A save reads (the next free code, the row's version) before it writes. Another workstation
// committing between the read and the write must make the save wait, not fail: a transaction
// that only read could no longer write on SQLite once its snapshot is out of date.
TEST(SqliteConnection, ATransactionThatReadFirstStillWritesAfterAnotherCommit)
{
    TestDatabase first(TestEngine::Sqlite);
    ASSERT_TRUE(first.ok());
    ASSERT_TRUE(first.db().exec("insert into t_code (F_name) values ('before')"));
    ASSERT_TRUE(first.db().beginTransaction());
    ASSERT_EQ(first.db().scalar("select count(*) from t_code")->toInt(), 1);
    OtherWriter other(first.settings(), "other");
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_TRUE(first.db().exec("insert into t_code (F_name) values ('mine')")) << first.db().lastError().toStdString();
    EXPECT_TRUE(first.db().commit());
    EXPECT_TRUE(other.finish()) << other.failure;
    EXPECT_EQ(first.db().scalar("select count(*) from t_code")->toInt(), 3);
}
