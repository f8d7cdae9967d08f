/*
 * Checks the demo-data generator on each database engine and the demo command built on it. The
 * generator test runs it once at a small scale and compares every table's row count with the
 * options it was given. It then checks that stock balances against movements and served sales, and
 * runs the generator again to see it refused with the data untouched. The command tests drive
 * CommandLine through demo(), which gathers standard output and error into strings. They check
 * that a new home gets a database and templates, that a second run over it changes no byte, and
 * that each bad option exits with code 2 before anything is created.
 */
#include "support/source_tree.h"
#include "support/test_database.h"

#include "app/command_line.h"
#include "data/database_opener.h"
#include "maintenance/demo_command.h"
#include "maintenance/demo_data_generator.h"
#include "print/template_installer.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

// Parameterised over the database engines by INSTANTIATE_ENGINES below; db() is the database of
// the engine in use.
class DemoDataGeneratorTest : public EngineTest {};

TEST_P(DemoDataGeneratorTest, FillsEveryTableWithTheCountsAskedForOnce)
{
    // scaled(0.002) derives the per-table counts compared below, and the fixed end date keeps the
    // generated dates independent of the day the test runs.
    DemoDataGenerator::Options options = DemoDataGenerator::scaled(0.002);
    options.endDate = QDate(2024, 6, 30);
    // Rows are committed in transactions of 300 rows each.
    options.rowsPerTransaction = 300;
    DemoDataGenerator generator(db(), options);
    ASSERT_TRUE(generator.run()) << generator.lastError().toStdString();
    // Each table is paired with the option that gives its row count; OperList is fixed at six
    // whatever the scale.
    const QList<QPair<QString, int>> expected = {
        {"t_client", options.orders},
        {"t_HPrec", options.goodsLines},
        {"t_HFrec", options.visits},
        {"t_WXrec", options.repairs},
        {"t_goods", options.goods},
        {"t_goodJHrec", options.stockMovements},
        {"OperList", 6}, // the system operator and five more
    };
    for (const auto& [table, rows] : expected)
        EXPECT_EQ(db().scalar("select count(*) from " + table)->toInt(), rows) << table.toStdString();
    // Stock is what came in, less what went back and what served orders sold.
    const auto stock = db().scalar("select sum(F_amount) from t_goods");
    // F_OperFlag signs each movement, so the weighted sum is what came in less what went back.
    const auto moved = db().scalar("select sum(F_amount * F_OperFlag) from t_goodJHrec");
    // Only lines of orders with status 已服务 and a non-empty goods code count as sold.
    const auto sold =
        db().scalar("select sum(h.F_amount) from t_HPrec h join t_client c on c.F_code = h.F_code"
                    " where c.F_status = '已服务' and h.F_HPcode <> ''");
    ASSERT_TRUE(stock && moved && sold);
    // A tolerance of 1e-6 absorbs floating-point rounding in the three sums.
    EXPECT_NEAR(stock->toDouble(), moved->toDouble() - sold->toDouble(), 1e-6);

    // A second generator over the filled database must refuse, and the order count must still
    // equal the first run's.
    DemoDataGenerator again(db(), options);
    EXPECT_FALSE(again.run());
    EXPECT_EQ(db().scalar("select count(*) from t_client")->toInt(), options.orders);
}

INSTANTIATE_ENGINES(DemoDataGeneratorTest);

namespace {

// Outcome of one command run: the exit code and everything written to each stream.
struct DemoRun {
    int exitCode;
    QString out;
    QString err;
};

// Builds a CommandLine that knows only the demo command, puts the program name and "demo" before
// the given arguments, and runs it with the source tree as the program's folder.
DemoRun demo(const QStringList& arguments)
{
    DemoRun run;
    QTextStream out(&run.out);
    QTextStream err(&run.err);
    CommandLine commandLine({demoCommand()}, "1.0", out, err);
    const CommandLine::Parsed parsed = commandLine.parse(QStringList{"corvalin", "demo"} + arguments);
    // The source tree holds the delivered templates, as the build folder does.
    run.exitCode = commandLine.run(parsed, sourceTreePath(QString()));
    return run;
}

} // namespace

TEST(DemoCommand, MakesANewHomeOnceAndNeverTouchesAnExistingDatabase)
{
    // The temporary folder and everything the command creates in it are removed when the test
    // ends.
    QTemporaryDir root;
    // A home name with non-ASCII characters checks that the path reaches the printed start command
    // and the files intact.
    const QString home = QDir(root.path()).filePath("演示商店");
    // Scale 0.001 yields the 200 orders counted at the end.
    const QStringList small = {"--scale", "0.001", "--end-date", "2024-06-30"};
    const DemoRun made = demo(QStringList{"--home", home} + small);
    ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
    EXPECT_TRUE(made.err.isEmpty()) << made.err.toStdString();
    // The command prints how to start the program on the new home.
    EXPECT_TRUE(made.out.contains("corvalin --home " + home)) << made.out.toStdString();
    const QString file = QDir(home).filePath("data/Merisk.db");
    EXPECT_TRUE(QFile::exists(QDir(home).filePath("Qr/frAZSHbill.frf")));
    EXPECT_TRUE(QFile::exists(QDir(home).filePath("Qr/" + TemplateInstaller::manifestName())));

    // The whole database file as bytes, to compare with after the refused second run; an
    // unreadable file gives an empty array and stops the test.
    const QByteArray before = [&] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    ASSERT_FALSE(before.isEmpty());
    // Same arguments again: exit code 1 and a message containing 已存在, with the file left byte for
    // byte as it was.
    const DemoRun again = demo(QStringList{"--home", home} + small);
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_TRUE(again.err.contains("已存在")) << again.err.toStdString();
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);

    // Opens the generated file as the program would, then compares its index names with those of a
    // newly created SQLite schema.
    Database db;
    ConnectionSettings settings;
    settings.sqliteFile = file;
    QString error;
    ASSERT_EQ(DatabaseOpener::open(db, settings, false, &error), DatabaseOpener::Result::Opened)
        << error.toStdString();
    EXPECT_EQ(db.scalar("select count(*) from t_client")->toInt(), 200);
    // The indexes, dropped while the tables filled, are all back.
    TestDatabase fresh(TestEngine::Sqlite);
    ASSERT_TRUE(fresh.ok()) << fresh.error().toStdString();
    // group_concat over the names in order gives one string that holds every index, so a missing
    // or extra index changes it.
    const QString indexes = "select group_concat(name) from (select name from sqlite_master"
                            " where type = 'index' order by name)";
    EXPECT_EQ(db.scalar(indexes)->toString(), fresh.db().scalar(indexes)->toString());
}

TEST(DemoCommand, WrongOptionsChangeNothing)
{
    QTemporaryDir root;
    const QString file = QDir(root.path()).filePath("shop.db");
    // Each case pairs bad arguments with a fragment the error must contain; every case must exit
    // with code 2 and print nothing to standard output.
    struct Case {
        QStringList arguments;
        QString message;
    };
    const QList<Case> cases = {
        {{"--sqlite", file, "--pg", "dbname=shop"}, "--sqlite 与 --pg 只能选一个"},
        {{"--sqlite", file, "--scale", "0"}, "--scale"},
        {{"--sqlite", file, "--orders", "-5"}, "--orders 要求一个非负整数"},
        {{"--sqlite", file, "--batch", "0"}, "--batch 要求一个正整数"},
        {{"--sqlite", file, "--end-date", "2024-13-01"}, "--end-date"},
        {{"--pg", "dbname=shop port=x"}, "“port=x”"},
        {{"--pg", "host=localhost"}, "dbname"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const DemoRun run = demo(c.arguments);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
    }
    // No case may create the SQLite file or anything else in the temporary folder.
    EXPECT_TRUE(QDir(root.path()).isEmpty());
}
