/*
 * Checks the database schema on each test engine. Every declared table and column can be selected,
 * names and text compare without letter case, code columns are unique, and the repair view joins
 * orders. It also checks the seed rows, the stored statistics and how dates are stored. The
 * upgrade tests wind a freshly created database back to an older recorded version by dropping
 * indexes, columns or grid rows. They then run Schema::upgrade and check that it restores what
 * that version lacked and keeps what it had. The last test asks the catalogue for column types by
 * name alone and needs no database.
 */
#include "support/test_database.h"

#include "data/schema.h"
#include "data/sql_value.h"
#include "data/password_hash.h"

#include <QDate>
#include <QSqlRecord>

// The cases run over the test engines through INSTANTIATE_ENGINES below, and db() is the fixture's
// connection for the current engine.
class SchemaTest : public EngineTest {
protected:
    // Runs a query that returns one value and gives it back as a number. If the query fails, it
    // records a non-fatal failure with the SQL and the engine error, then returns -1, so the
    // comparison that follows fails instead of reading an empty optional.
    qint64 count(const QString& sql, const QVariantList& values = {})
    {
        const auto v = db().scalar(sql, values);
        EXPECT_TRUE(v.has_value()) << db().lastError().toStdString() << " in " << sql.toStdString();
        return v ? v->toLongLong() : -1;
    }
};

// Builds one select per table that names every column the catalogue declares. A column that is
// missing from the created table, or misspelled in the catalogue, makes that table's select fail.
// For example, columns F_a and F_b give "select F_a, F_b from" the table.
TEST_P(SchemaTest, EveryTableAndColumnCanBeRead)
{
    for (const TableDef& table : Schema::tables()) {
        QStringList columns;
        for (const ColumnDef& column : table.columns)
            columns << QLatin1String(column.name);
        const QString sql =
            QStringLiteral("select %1 from %2").arg(columns.join(QStringLiteral(", ")), QLatin1String(table.name));
        EXPECT_TRUE(db().exec(sql).has_value()) << table.name << ": " << db().lastError().toStdString();
    }
}

// The insert uses one mix of upper and lower case, and the read uses others. The stored text
// coming back unchanged shows that both statements reached the same table and column.
TEST_P(SchemaTest, ColumnAndTableNamesIgnoreLetterCase)
{
    ASSERT_TRUE(db().exec("insert into T_HFREC (F_code, F_Address) values (?, ?)", {"00000001", "北京路 1 号"}));
    EXPECT_EQ(db().scalar("select F_address from t_hfrec where f_CODE = ?", {"00000001"})->toString(),
              QStringLiteral("北京路 1 号"));
}

// Each of the three lookups must find the single row: equality against a lower-case type, like
// against a lower-case pattern, and the dialect's own likeOperator with an upper-case prefix. So
// matching ignores case whichever operator a query uses.
TEST_P(SchemaTest, TextComparesWithoutRegardToCase)
{
    ASSERT_TRUE(db().exec("insert into t_code (F_code, F_name, F_type) values ('1', 'Haier', 'PINPAI')"));
    EXPECT_EQ(count("select count(*) from t_code where F_type = ?", {"pinpai"}), 1);
    EXPECT_EQ(count("select count(*) from t_code where F_name like ?", {"%hai%"}), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from t_code where F_name %1 ?").arg(db().dialect().likeOperator()),
                    {"HAI%"}),
              1);
}

// For each code column, the first insert must succeed and an identical second insert must fail.
// The failure must also be reported as a unique violation rather than as some other error.
TEST_P(SchemaTest, CodesAreUnique)
{
    const struct {
        const char* table;
        const char* column;
    } cases[] = {{"t_client", "F_code"}, {"t_WXrec", "F_WXcode"}, {"t_goods", "F_code"}};
    for (const auto& c : cases) {
        const QString sql = QStringLiteral("insert into %1 (%2) values (?)").arg(c.table, c.column);
        ASSERT_TRUE(db().exec(sql, {"00000001"})) << c.table;
        EXPECT_FALSE(db().exec(sql, {"00000001"})) << c.table;
        EXPECT_TRUE(db().lastErrorIsUniqueViolation()) << c.table << ": " << db().lastError().toStdString();
    }
}

// The order stores its installer in F_FWemp, and the view shows that value as F_AZemp. The view's
// own F_FWemp comes from the repair row. The second repair names an order code that has no row.
TEST_P(SchemaTest, RepairViewShowsTheCustomerAndItsInstaller)
{
    ASSERT_TRUE(db().exec("insert into t_client (F_code, F_client, F_phone, F_FWemp, F_buyDate) values (?, ?, ?, ?, ?)",
                          {"00000007", "张三", "010-1234", "李师傅", QDate(2024, 5, 6)}));
    ASSERT_TRUE(db().exec("insert into t_WXrec (F_code, F_WXcode, F_FWemp, F_Phone) values (?, ?, ?, ?)",
                          {"00000007", "00000001", "王师傅", "999"}));
    ASSERT_TRUE(db().exec("insert into t_WXrec (F_code, F_WXcode) values (?, ?)", {"99999999", "00000002"}));
    auto q = db().exec("select F_WXcode, F_client, F_phone, F_AZemp, F_FWemp, F_buyDate from v_WXrec order by F_WXcode");
    ASSERT_TRUE(q);
    ASSERT_TRUE(q->next());
    EXPECT_EQ(q->value(1).toString(), QStringLiteral("张三"));
    EXPECT_EQ(q->value(2).toString(), QStringLiteral("010-1234"));
    EXPECT_EQ(q->value(3).toString(), QStringLiteral("李师傅"));
    EXPECT_EQ(q->value(4).toString(), QStringLiteral("王师傅"));
    // The raw date value is passed through SqlDates::toDate before it is compared, not compared as
    // returned.
    EXPECT_EQ(SqlDates::toDate(q->value(5)), QDate(2024, 5, 6));
    // A repair whose order is gone still lists.
    ASSERT_TRUE(q->next());
    EXPECT_EQ(q->value(0).toString(), QStringLiteral("00000002"));
    // The order columns come back null for this repair, so the view keeps repairs with no matching
    // order rather than dropping them.
    EXPECT_TRUE(q->value(1).isNull());
}

// Pins the seed data of a new database: 41 enabled Limits rows, one row with code 305 and that
// name, 16 KeyValue rows and one sysInfo row.
TEST_P(SchemaTest, SeedRowsAreDelivered)
{
    EXPECT_EQ(count("select count(*) from Limits where F_Flag = ?", {true}), 41);
    EXPECT_EQ(count("select count(*) from Limits where F_Code = '305' and F_Name = '安装送货派工表单'"), 1);
    EXPECT_EQ(count("select count(*) from KeyValue"), 16);
    EXPECT_EQ(count("select count(*) from sysInfo"), 1);
    auto values = db().exec("select F_Value from KeyValue order by F_ID");
    ASSERT_TRUE(values);
    QStringList rows;
    while (values->next())
        rows << values->value(0).toString();
    // In F_ID order, mid(11, 4) takes the twelfth to fifteenth KeyValue values.
    EXPECT_EQ(rows.mid(11, 4), (QStringList{"2", "2", "2", "1"}));
    EXPECT_EQ(rows.first(), QStringLiteral("字符项一"));

    // The seeded operator 731 has a hashed password that accepts empty input and three spaces but
    // not the code itself, so blank input logs this account in.
    const QString stored = db().scalar("select F_PassWord from OperList where F_Code = '731'")->toString();
    EXPECT_TRUE(PasswordHash::verify(stored, QString()));
    EXPECT_TRUE(PasswordHash::verify(stored, QStringLiteral("   ")));
    EXPECT_FALSE(PasswordHash::verify(stored, QStringLiteral("731")));

    // The import configuration must enable at least one column for goods and at least one for
    // clients.
    EXPECT_GT(count("select count(*) from cfg_import where F_tablename = 't_goods' and F_iFlag = 1"), 0);
    EXPECT_GT(count("select count(*) from cfg_import where F_tablename = 't_client' and F_iFlag = 1"), 0);
}

// Of the five orders, three fall inside the closed range: its first day, its last day, and one
// with a different F_FWtype. One falls the day after, and one has noDate. Every cfg_stat row is
// run with named date parameters. Its F_num values must total 3 over the month and 5 over the open
// range, so each statistic counts both service types and the open range takes in noDate.
TEST_P(SchemaTest, StoredStatisticsRunOverTheDateRange)
{
    const struct {
        const char* code;
        const char* type;
        QDate bought;
    } orders[] = {{"1", "安装", QDate(2024, 3, 1)},
                  {"2", "安装", QDate(2024, 3, 31)},
                  {"3", "维修", QDate(2024, 3, 15)},
                  {"4", "安装", QDate(2024, 4, 1)},
                  {"5", "安装", SqlDates::noDate()}};
    for (const auto& o : orders)
        ASSERT_TRUE(db().exec("insert into t_client (F_code, F_FWtype, F_buyDate) values (?, ?, ?)",
                              {o.code, o.type, o.bought}));
    auto stats = db().exec("select F_Name, F_SQLtext from cfg_stat order by F_ID");
    ASSERT_TRUE(stats);
    int seen = 0;
    while (stats->next()) {
        ++seen;
        const QString sql = stats->value(1).toString();
        auto result = db().execNamed(sql, {{"fromDate", "2024-03-01"}, {"toDate", "2024-03-31"}});
        ASSERT_TRUE(result) << stats->value(0).toString().toStdString() << ": " << db().lastError().toStdString();
        qint64 total = 0;
        while (result->next()) {
            EXPECT_TRUE(result->record().contains("F_name"));
            total += result->value("F_num").toLongLong();
        }
        EXPECT_EQ(total, 3) << stats->value(0).toString().toStdString();
        // The open range also counts orders without a purchase date.
        auto open = db().execNamed(sql, {{"fromDate", "1900-08-14"}, {"toDate", "3000-08-14"}});
        ASSERT_TRUE(open);
        total = 0;
        while (open->next())
            total += open->value("F_num").toLongLong();
        // The order after the month and the undated one count only here: 3 + 1 + 1 = 5.
        EXPECT_EQ(total, 5);
    }
    // Exactly four statistics are seeded, so adding one means changing this count.
    EXPECT_EQ(seen, 4);
}

// The time of a date-time is dropped on storage, so the row matches the plain date. The noDate
// placeholder lies between openRangeStart and openRangeEnd, converts back to noDate through
// fromStorage and displays as empty text.
TEST_P(SchemaTest, DatesAreStoredDateOnly)
{
    ASSERT_TRUE(db().exec("insert into t_client (F_code, F_buyDate, F_setupDate) values (?, ?, ?)",
                          {"1", QDateTime(QDate(2025, 1, 2), QTime(23, 59)), SqlDates::noDate()}));
    EXPECT_EQ(count("select count(*) from t_client where F_buyDate = ?", {QDate(2025, 1, 2)}), 1);
    EXPECT_EQ(count("select count(*) from t_client where F_setupDate between ? and ?",
                    {SqlDates::openRangeStart(), SqlDates::openRangeEnd()}),
              1);
    const QVariant stored = db().scalar("select F_setupDate from t_client")->value<QVariant>();
    EXPECT_EQ(db().fromStorage(stored, ColumnType::Date).toDate(), SqlDates::noDate());
    EXPECT_EQ(SqlDates::display(stored), QString());
}

// A new database already records the current version, and upgrade on it succeeds. Once the
// recorded version is one past the current version, upgrade refuses and fills in the error text.
TEST_P(SchemaTest, VersionIsRecordedAndANewerDatabaseIsRefused)
{
    EXPECT_EQ(Schema::installedVersion(db()), Schema::currentVersion());
    QString error;
    EXPECT_TRUE(Schema::upgrade(db(), &error)) << error.toStdString();
    ASSERT_TRUE(db().exec("update cfg_Version set F_Version = ?", {Schema::currentVersion() + 1}));
    EXPECT_FALSE(Schema::upgrade(db(), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_P(SchemaTest, UpgradeAddsTheIndexesAnOlderDatabaseLacks)
{
    // Each engine lists indexes in its own catalogue: sqlite_master on SQLite, and pg_indexes
    // limited to the current schema on PostgreSQL.
    const QString countIndex = GetParam() == TestEngine::Sqlite
                                   ? "select count(*) from sqlite_master where type = 'index' and name = ?"
                                   : "select count(*) from pg_indexes where indexname = ? and schemaname = current_schema()";
    // Dropping the index and recording version 2 imitates a database from before the index
    // existed. Upgrade must create the index and then record the current version.
    ASSERT_TRUE(db().exec("drop index ix_client_area"));
    ASSERT_TRUE(db().exec("update cfg_Version set F_Version = 2"));
    EXPECT_EQ(count(countIndex, {"ix_client_area"}), 0);
    QString error;
    ASSERT_TRUE(Schema::upgrade(db(), &error)) << error.toStdString();
    EXPECT_EQ(count(countIndex, {"ix_client_area"}), 1);
    EXPECT_EQ(Schema::installedVersion(db()), Schema::currentVersion());
}

TEST_P(SchemaTest, UpgradeSeedsTheStatisticsGridsAnOlderDatabaseLacksAndKeepsSavedOnes)
{
    // Three statistics layouts are removed entirely, and hfdetailtj is cut to one column with a
    // changed caption. Upgrade must seed the full column counts for the three missing keys and
    // leave hfdetailtj's single saved row as it was.
    ASSERT_TRUE(db().exec("delete from cfg_Grid where F_name in ('sptotaltj', 'bydetailtj', 'wxdetailtj')"));
    // A layout the shop saved under one key before the upgrade.
    ASSERT_TRUE(db().exec("delete from cfg_Grid where F_name = 'hfdetailtj' and F_FieldName <> 'F_HFdate'"));
    ASSERT_TRUE(db().exec("update cfg_Grid set F_Caption = ? where F_name = 'hfdetailtj'", {"日期"}));
    ASSERT_TRUE(db().exec("update cfg_Version set F_Version = 4"));
    QString error;
    ASSERT_TRUE(Schema::upgrade(db(), &error)) << error.toStdString();
    EXPECT_EQ(count("select count(*) from cfg_Grid where F_name = 'sptotaltj'"), 15);
    EXPECT_EQ(count("select count(*) from cfg_Grid where F_name = 'bydetailtj'"), 22);
    EXPECT_EQ(count("select count(*) from cfg_Grid where F_name = 'wxdetailtj'"), 29);
    EXPECT_EQ(count("select count(*) from cfg_Grid where F_name = 'hfdetailtj'"), 1);
    EXPECT_EQ(db().scalar("select F_Caption from cfg_Grid where F_name = 'hfdetailtj'")->toString(), "日期");
}

// An older database gains the row versions, and its completed orders count as having taken their
// stock, as deleting them always assumed.
TEST_P(SchemaTest, UpgradeAddsRowVersionsAndMarksCompletedOrdersAsHavingTakenStock)
{
    ASSERT_TRUE(db().exec("DROP VIEW v_wxrec")); // it names every repair column
    // Removing F_rowVersion from the six versioned tables and F_stockTaken from t_client gives the
    // version 7 layout.
    for (const char* table : {"t_client", "t_HFrec", "t_WXrec", "t_goods", "OperList", "PartList"})
        ASSERT_TRUE(db().exec(QString("ALTER TABLE %1 DROP COLUMN F_rowVersion").arg(table))) << table;
    ASSERT_TRUE(db().exec("ALTER TABLE t_client DROP COLUMN F_stockTaken"));
    // Only the first order has the completed status. After the upgrade it alone has F_stockTaken
    // set, both orders start at row version 0, and so do all OperList rows, seeded ones included.
    ASSERT_TRUE(db().insert("t_client", {{"F_code", "00000001"}, {"F_status", "已服务"}}));
    ASSERT_TRUE(db().insert("t_client", {{"F_code", "00000002"}, {"F_status", "正在服务"}}));
    ASSERT_TRUE(db().exec("update cfg_Version set F_Version = 7"));
    QString error;
    ASSERT_TRUE(Schema::upgrade(db(), &error)) << error.toStdString();
    EXPECT_EQ(count("select count(*) from t_client where F_stockTaken = ? and F_rowVersion = 0", {true}), 1);
    EXPECT_EQ(count("select count(*) from t_client where F_code = '00000001' and F_stockTaken = ?", {true}),
              1);
    EXPECT_EQ(count("select count(*) from OperList where F_rowVersion = 0"),
              count("select count(*) from OperList"));
}

// Instantiates the SchemaTest cases over the test engines.
INSTANTIATE_ENGINES(SchemaTest);

// columnType by name alone matches names without case. It answers only when every table that
// declares the column maps it to the same ColumnType. A conflicting or unknown name gives nullopt,
// and naming the table settles a conflict.
TEST(SchemaCatalogue, ColumnTypesByNameAloneOnlyWhenEveryTableAgrees)
{
    EXPECT_EQ(Schema::columnType("f_buydate"), ColumnType::Date);
    EXPECT_EQ(Schema::columnType("F_AMOUNT"), ColumnType::Double);
    EXPECT_EQ(Schema::columnType("F_memo1"), ColumnType::Text); // a memo in most tables, text in t_goods
    EXPECT_EQ(Schema::columnType("F_flag"), std::nullopt);      // text in t_treecode, yes/no elsewhere
    EXPECT_EQ(Schema::columnType("t_treecode", "F_flag"), ColumnType::Text);
    EXPECT_EQ(Schema::columnType("no_such_column"), std::nullopt);
}
