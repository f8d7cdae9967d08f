// "corvalin backup", "corvalin restore" and "corvalin import" through the program's command line:
// their help, exit codes and what they print; last, the built program without a display.

#include "app/program_home.h"
#include "data/database.h"
#include "data/database_opener.h"
#include "maintenance/data_backup.h"
#include "support/command_line_run.h"
#include "support/source_tree.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// A shop's program home with its database in the default folder.
class MaintenanceSubcommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        settings.sqliteFile =
            ProgramHome::defaultDatabaseFolder(home.path()) + ProgramHome::databaseFileName();
        Database db;
        ASSERT_EQ(DatabaseOpener::open(db, settings, true, nullptr), DatabaseOpener::Result::Created);
    }
    qint64 count(const QString& sql)
    {
        Database db;
        EXPECT_TRUE(db.open(settings));
        return db.scalar(sql).value_or(-1).toLongLong();
    }
    QString sample(const char* name) const { return QDir(sourceTreePath("samples")).filePath(name); }
    QString fixture(const char* name) const
    {
        return QDir(sourceTreePath("tests/fixtures/workbooks")).filePath(name);
    }

    QTemporaryDir home;
    ConnectionSettings settings;
};

} // namespace

TEST(MaintenanceSubcommand, HelpInTheCommonLayout)
{
    const CommandLineOutcome overview = runCommandLine({"--help"});
    for (const char* listed : {"  backup  ", "  restore  ", "  import  "})
        EXPECT_TRUE(overview.out.contains(listed)) << listed << "\n" << overview.out.toStdString();

    const struct {
        QStringList arguments;
        QStringList says;
    } helps[] = {
        {{"backup", "--help"}, {"用法：corvalin backup [选项]\n", "--to <FOLDER>", "--home <DIR>", "退出码"}},
        {{"restore", "--help"},
         {"用法：corvalin restore [选项] <FILE>\n", "--yes", "--home <DIR>", "退出码"}},
        {{"import", "-h"},
         {"用法：corvalin import [选项] <TABLE> <FILE>\n", "TABLE",
          "t_goods（商品资料）或 t_client（顾客资料）", "--sheet <NAME>", "--dry-run",
          "rows to import:", "退出码"}},
    };
    for (const auto& h : helps) {
        const CommandLineOutcome help = runCommandLine(h.arguments);
        EXPECT_EQ(help.exitCode, 0);
        EXPECT_TRUE(help.err.isEmpty()) << help.err.toStdString();
        for (const QString& expected : h.says)
            EXPECT_TRUE(help.out.contains(expected)) << expected.toStdString() << "\n"
                                                     << help.out.toStdString();
    }
}

// One shop's evening: a backup, a restore, imports; every way of getting the command wrong in
// between. Cases run in order and build on each other.
TEST_F(MaintenanceSubcommandTest, ExitCodesAndOutput)
{
    const QString folder = home.filePath("nightly");
    const QString backup = QDir(folder).filePath(DataBackup::fileName(QDate::currentDate()));
    QFile garbage(home.filePath("garbage.back"));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write("not a database at all");
    garbage.close();
    QTemporaryDir empty; // a home without a database, as a mistyped --home gives

    const struct {
        QStringList arguments; // --home added after the command's name unless one is given
        int exitCode;
        QString says; // in standard output (0) or standard error
    } cases[] = {
        {{"backup", "--bogus"}, 2, "未知选项“--bogus”"},
        {{"backup", "--to"}, 2, "选项“--to”缺少值"},
        {{"backup"}, 1, "没有备份路径"},
        {{"backup", "--to", folder, "--home", empty.path()}, 1, "中没有数据库"},
        {{"backup", "--to", folder}, 0, "backup: " + QDir::toNativeSeparators(backup)},
        {{"restore"}, 2, "缺少参数 <FILE>"},
        {{"restore", backup}, 2, "确认请加 --yes"},
        {{"restore", backup, "--yes", "more"}, 2, "多余的参数“more”"},
        {{"restore", home.filePath("none.back"), "--yes"}, 1, "找不到备份文件"},
        {{"restore", garbage.fileName(), "--yes"}, 1, DataBackup::refusalMessage(1)},
        {{"import", "t_goods"}, 2, "缺少参数 <FILE>"},
        {{"import", "t_code", sample("sample1.xls")}, 2, "不能导入“t_code”"},
        {{"import", "t_goods", home.filePath("none.xls")}, 1, "请选择要导入的excel源文件！"},
        {{"import", "t_client", fixture("xlwt-password.xls")}, 1, "设有密码保护"},
        {{"import", "t_client", fixture("xlwt-types.xls"), "--sheet", "无此表"}, 1, "没有工作表“无此表”"},
        {{"import", "t_goods", sample("sample1.xls"), "--dry-run"}, 0, "rows read: 4\nrows to import: 4\n"},
        {{"import", "T_Client", sample("sample2.xls")}, 0, "rows imported: "},
        {{"restore", backup, "--yes"}, 0, "restored: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        QStringList arguments = c.arguments;
        if (!arguments.contains("--home"))
            arguments = QStringList{arguments.first(), "--home", home.path()} + arguments.mid(1);
        const CommandLineOutcome outcome = runCommandLine(arguments);
        EXPECT_EQ(outcome.exitCode, c.exitCode) << outcome.err.toStdString();
        const QString& stream = c.exitCode == 0 ? outcome.out : outcome.err;
        EXPECT_TRUE(stream.contains(c.says)) << stream.toStdString();
        if (c.exitCode != 0) {
            EXPECT_TRUE(outcome.out.isEmpty()) << outcome.out.toStdString();
            EXPECT_EQ(count("SELECT count(*) FROM t_goods") + count("SELECT count(*) FROM t_client"), 0);
        }
    }
    // A refused home was left as it was, not given an empty database.
    EXPECT_TRUE(QDir(empty.path()).isEmpty());
    // The backup was taken before the customers came in; restoring it took them out again.
    EXPECT_EQ(count("SELECT count(*) FROM t_client"), 0);
}

// A nightly job runs the program itself, with no display: the commands never open a window.
TEST_F(MaintenanceSubcommandTest, TheProgramRunsThemWithoutADisplay)
{
    const auto run = [this](const QStringList& arguments, QString* out, QString* err) {
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove("DISPLAY");
        environment.remove("WAYLAND_DISPLAY");
        // A window would need this platform, and it cannot start here.
        environment.insert("QT_QPA_PLATFORM", "xcb");
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(CORVALIN_PROGRAM), arguments + QStringList{"--home", home.path()});
        EXPECT_TRUE(program.waitForFinished(60000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        *out = QString::fromUtf8(program.readAllStandardOutput());
        *err = QString::fromUtf8(program.readAllStandardError());
        return program.exitCode();
    };
    QString out;
    QString err;
    EXPECT_EQ(run({"import", "t_goods", sample("sample1.xls")}, &out, &err), 0) << err.toStdString();
    EXPECT_TRUE(out.contains("rows imported: 4")) << out.toStdString();
    EXPECT_EQ(count("SELECT count(*) FROM t_goods"), 4);

    const QString folder = home.filePath("备份");
    EXPECT_EQ(run({"backup", "--to", folder}, &out, &err), 0) << err.toStdString();
    const QStringList made = QDir(folder).entryList(QDir::Files);
    ASSERT_EQ(made.size(), 1);
    EXPECT_TRUE(made.first().startsWith("dp") && made.first().endsWith(".back"));

    EXPECT_EQ(run({"restore", home.filePath("none.back"), "--yes"}, &out, &err), 1);
    EXPECT_TRUE(err.startsWith("corvalin restore: 找不到备份文件")) << err.toStdString();
    EXPECT_TRUE(out.isEmpty());
    EXPECT_EQ(run({"restore", QDir(folder).filePath(made.first())}, &out, &err), 2);
    EXPECT_EQ(run({"restore", QDir(folder).filePath(made.first()), "--yes"}, &out, &err), 0)
        << err.toStdString();
    EXPECT_EQ(count("SELECT count(*) FROM t_goods"), 4);
}
