// `corvalin stat` through the program's command line: its help, exit codes, files, and the GUI
// application a PDF needs; last, the built program itself.

#include "app/command_line.h"
#include "app/subcommands.h"
#include "data/database.h"
#include "support/command_line_run.h"
#include "support/source_tree.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

using Outcome = CommandLineOutcome;

// True when the parsed command line says the run paints, meaning it needs a GUI application; both
// output streams go into a discarded string so parsing prints nothing.
bool paints(const QStringList& arguments)
{
    QString ignored;
    QTextStream stream(&ignored);
    CommandLine commandLine(Subcommands::all(), "1.2.3", stream, stream);
    // "corvalin" stands in argv[0], so arguments hold only what follows the program name.
    return commandLine.paints(commandLine.parse(QStringList{"corvalin"} + arguments));
}

} // namespace

TEST(StatSubcommand, HelpListsEveryMemberWithItsFilterLabels)
{
    // The general help lists stat as a subcommand, set off by two spaces on each side.
    const Outcome overview = runCommandLine({"--help"});
    EXPECT_TRUE(overview.out.contains("  stat  ")) << overview.out.toStdString();

    // The help for stat itself exits with 0 and lists each member under its window name and short
    // name, with the labels --set accepts.
    const Outcome help = runCommandLine({"stat", "--help"});
    EXPECT_EQ(help.exitCode, 0);
    for (const char* expected :
         {"用法：corvalin stat [选项] <MEMBER>", "--set <LABEL=VALUE>", "--out <FILE>", "--from <yyyy-MM-dd>",
          "退出码：0 成功；1 数据库、模板或文件出错；2 参数有误",
          "TfrmKCHPdetailTJ (KCHPdetailTJ)  库存商品查询汇总统计", "--set：商品编号、商品名称、商品类型",
          "TfrmAZGtotalTj (AZGtotalTJ)", "--set 状态=未服务|正在服务|已服务|全部（默认 未服务）",
          "--month：周期保养月份"})
        EXPECT_TRUE(help.out.contains(QString::fromUtf8(expected))) << expected;
}

TEST(StatSubcommand, WritesTheFileAndExitsWithZeroOneOrTwo)
{
    // One home for every case, so files written by the successful cases are still there to check
    // after the loop.
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const struct {
        QStringList arguments; // after "corvalin stat", with --home
        int exitCode;
        const char* says; // in standard output (0) or standard error
    } cases[] = {
        {{}, 2, "缺少参数 <MEMBER>"},
        {{"nosuch", "--out", "a.csv"}, 2, "没有名为“nosuch”的统计"},
        {{"azgtotaltj", "--from", "2024-13-01", "--out", "a.csv"}, 2, "--from 的日期“2024-13-01”无效"},
        {{"kchpdetailtj", "--set", "颜色=红", "--out", "a.csv"}, 2, "没有条件“颜色”"},
        {{"kchpdetailtj", "--out", "a.txt"}, 2, "不支持的文件类型"},
        {{"kchpdetailtj", "--out", home.filePath("no/such/folder/a.csv")}, 1, "无法写入"},
        {{"KCHPdetailTJ", "--out", home.filePath("stock.csv")}, 0, "库存商品查询汇总统计：0 行已写入"},
        {{"TfrmAZGtotalTj", "--set", "状态=全部", "--from", "2024-05-01", "--out",
          home.filePath("wages.xlsx")},
         0,
         "安装送货薪资汇总统计列表：0 行已写入"},
    };
    // Member names match in any letter case and by either name: nosuch fails while kchpdetailtj,
    // KCHPdetailTJ and TfrmAZGtotalTj are found.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        // --home comes right after stat, ahead of each case's own arguments.
        const Outcome outcome = runCommandLine(QStringList{"stat", "--home", home.path()} + c.arguments);
        EXPECT_EQ(outcome.exitCode, c.exitCode) << outcome.err.toStdString();
        // A successful run reports on standard output; every failure reports on standard error.
        const QString& stream = c.exitCode == 0 ? outcome.out : outcome.err;
        EXPECT_TRUE(stream.contains(QString::fromUtf8(c.says))) << stream.toStdString();
        // A wrong command line reads and writes nothing, not even a new database.
        if (c.exitCode == 2) {
            EXPECT_FALSE(QDir(home.filePath("data")).exists());
        }
    }
    EXPECT_TRUE(QFile::exists(home.filePath("stock.csv")));
    EXPECT_TRUE(QFile::exists(home.filePath("wages.xlsx")));
}

TEST(StatSubcommand, OnlyAPdfNeedsAGuiApplication)
{
    // The upper-case extension still counts as PDF, so the extension is compared without regard to
    // case.
    EXPECT_TRUE(paints({"stat", "kchpdetailtj", "--out", "stock.PDF"}));
    EXPECT_FALSE(paints({"stat", "kchpdetailtj", "--out", "stock.csv"}));
    EXPECT_FALSE(paints({"stat", "kchpdetailtj"}));
    // Help, an unknown option or a missing --out never paints, even when a .pdf file is named.
    EXPECT_FALSE(paints({"stat", "--help", "--out", "stock.pdf"}));
    EXPECT_FALSE(paints({"stat", "kchpdetailtj", "--bogus", "--out", "stock.pdf"}));
    EXPECT_FALSE(paints({"--help"}));
}

// The built program writes a PDF from a terminal without a display.
TEST(StatSubcommand, TheProgramPrintsAPdfWithoutADisplay)
{
    // The text of the PDF is read back with pdftotext; without it the test is skipped.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // The shop's home: its templates and a database with one stock receipt.
    ASSERT_TRUE(QDir().mkpath(home.filePath("Qr")));
    for (const QString& name : QDir(deliveredTemplatesDir()).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(QDir(deliveredTemplatesDir()).filePath(name), home.filePath("Qr/" + name)));
    // A first run with a CSV output creates the database under data, which is filled below.
    ASSERT_EQ(
        runCommandLine({"stat", "--home", home.path(), "kchpdetailtj", "--out", home.filePath("first.csv")})
            .exitCode,
        0);
    {
        // The connection is closed at the end of this scope, before the program starts.
        Database db;
        ConnectionSettings settings;
        settings.sqliteFile = home.filePath("data/Merisk.db");
        ASSERT_TRUE(db.open(settings)) << db.lastError().toStdString();
        ASSERT_TRUE(db.insert("t_goods", {{"F_code", "000001"}, {"F_name", "变频空调"}, {"F_amount", 10.0}}));
        // One received lot of the goods row above, on the date the report below finds as its one
        // row.
        ASSERT_TRUE(db.insert("t_goodJHrec", {{"F_GoodCode", "000001"},
                                              {"F_editDate", QDate(2024, 5, 1)},
                                              {"F_amount", 10.0},
                                              {"F_price2", 5.0},
                                              {"F_OperFlag", 1}}));
    }

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // With no platform or display variables, the child process has no display, so the program must
    // write the PDF by itself.
    environment.remove("QT_QPA_PLATFORM");
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    program.setProcessEnvironment(environment);
    const QString pdf = home.filePath("movements.pdf");
    // CORVALIN_PROGRAM is the path of the built program, given to this test as a macro at build
    // time.
    program.start(QStringLiteral(CORVALIN_PROGRAM),
                  {"stat", "--home", home.path(), "HpJTHdetailTJ", "--out", pdf});
    // Fails when the program has not finished within 60 seconds.
    ASSERT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    EXPECT_TRUE(
        QString::fromUtf8(program.readAllStandardOutput()).contains("商品进退货明细统计：1 行已写入"));

    QProcess reader;
    // -layout keeps the page layout and "-" sends the text to standard output.
    reader.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")), {"-layout", pdf, "-"});
    ASSERT_TRUE(reader.waitForFinished(30000));
    const QString text = QString::fromUtf8(reader.readAllStandardOutput());
    EXPECT_TRUE(text.contains("商品进退货明细统计")) << text.toStdString();
    EXPECT_TRUE(text.contains("变频空调")) << text.toStdString();
}
