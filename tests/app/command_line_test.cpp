/*
 * Checks CommandLine's parsing and running against one test subcommand whose runner writes what it
 * received into a Seen. Every case builds a fresh CommandLine that writes to string-backed
 * streams, so standard output and standard error can be checked as text. The first test checks the
 * action, exit code, home and messages of top-level arguments; the subcommand test parses, then
 * runs, and checks the exit code, whether the runner was reached and what it printed. A question
 * asked while running must come back as no and still be printed to standard error.
 */
#include "app/command_line.h"
#include "data/command_context.h"
#include "data/messenger.h"

#include <gtest/gtest.h>

#include <QCommandLineParser>
#include <QDir>
#include <QTextStream>

namespace {

// What the runner of the test command saw.
struct Seen {
    // ran stays false unless the runner is reached; answered starts true, so a runner that is
    // reached must set it false for the check on it to pass.
    bool ran = false;
    QString home;
    QStringList arguments;
    QString count;
    // answered is what the runner's question got back from the messenger.
    bool answered = true;
};

struct Streams {
    QString out;
    QString err;
    // out and err are declared above the streams, so they already exist when each stream is built
    // on them.
    QTextStream outStream{&out};
    QTextStream errStream{&err};
};

// The exit code is configurable so that a run's result (Failure) can be told apart from 0 for help
// and 2 for a usage error.
Subcommand testCommand(Seen* seen, int exitCode = ExitCode::Success)
{
    Subcommand command;
    command.name = QStringLiteral("fake");
    command.summary = QStringLiteral("试用命令");
    command.description = QStringLiteral("只为测试。");
    // The third field true marks NAME as optional; the help text expected later prints it as
    // [<NAME>] after the required <FILE>.
    command.arguments = {{QStringLiteral("FILE"), QStringLiteral("文件")},
                         {QStringLiteral("NAME"), QStringLiteral("名称"), true}};
    command.options = {{QStringLiteral("count"), QStringLiteral("数目"), QStringLiteral("N")}};
    // The runner keeps the Seen pointer, so each Seen has to outlive the CommandLine that holds
    // the command.
    command.run = [seen, exitCode](CommandContext& context) {
        seen->ran = true;
        seen->home = context.home();
        seen->arguments = context.arguments();
        seen->count = context.options().value(QStringLiteral("count"));
        seen->answered = context.messenger().ask(QStringLiteral("继续吗？"));
        // report goes to standard error prefixed with the program and command name, as "corvalin
        // fake: 完成" below shows.
        context.report(QStringLiteral("完成"));
        return exitCode;
    };
    return command;
}

} // namespace

TEST(CommandLine, TopLevelArguments)
{
    struct Case {
        QStringList arguments;
        CommandLine::Action action;
        int exitCode;
        QString home;
        QString out; // contained in standard output
        QString err; // contained in standard error
    };
    using A = CommandLine::Action;
    // Single-dash long options are accepted like double-dash ones, and a value may follow either
    // as a separate word or after "=". Usage errors end with exit code 2 and a hint naming --help.
    const QList<Case> cases = {
        {{}, A::StartWindow, 0, {}, {}, {}},
        {{"--home", "/srv/shop"}, A::StartWindow, 0, "/srv/shop", {}, {}},
        {{"-home=/srv/shop"}, A::StartWindow, 0, "/srv/shop", {}, {}},
        // Qt's own window options reach Qt.
        {{"-platform", "offscreen", "-style=fusion", "-reverse"}, A::StartWindow, 0, {}, {}, {}},
        {{"--help"}, A::Exit, 0, {}, "用法：corvalin [选项]", {}},
        {{"-h"}, A::Exit, 0, {}, "  fake  试用命令", {}},
        {{"--version"}, A::Exit, 0, {}, "corvalin 1.2.3\n", {}},
        {{"-v"}, A::Exit, 0, {}, "corvalin 1.2.3\n", {}},
        {{"--bogus"}, A::Exit, 2, {}, {}, "corvalin: 未知选项“--bogus”\n用“corvalin --help”查看用法。"},
        {{"--home"}, A::Exit, 2, {}, {}, "选项“--home”缺少值"},
        {{"--help=yes"}, A::Exit, 2, {}, {}, "选项“--help”不带值"},
        {{"nosuch"}, A::Exit, 2, {}, {}, "没有命令“nosuch”"},
        {{"--home", "/srv/shop", "fake", "--count", "3"}, A::RunSubcommand, 0, "/srv/shop", {}, {}},
        // Options after the command's name are the command's, --help included.
        {{"fake", "--help"}, A::RunSubcommand, 0, {}, {}, {}},
    };
    // One Seen serves every case because no top-level parse may run the command; the check after
    // the loop relies on that.
    Seen seen;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        Streams streams;
        // "1.2.3" is the version that --version and -v print as "corvalin 1.2.3".
        CommandLine commandLine({testCommand(&seen)}, "1.2.3", streams.outStream, streams.errStream);
        // The program name goes first, as it would in argv.
        const CommandLine::Parsed parsed = commandLine.parse(QStringList{"corvalin"} + c.arguments);
        // QTextStream buffers its writes, so the streams are flushed before their strings are
        // read.
        streams.outStream.flush();
        streams.errStream.flush();
        EXPECT_EQ(parsed.action, c.action);
        EXPECT_EQ(parsed.exitCode, c.exitCode);
        EXPECT_EQ(parsed.home, c.home);
        // An empty expectation means the stream must have received nothing at all, not that it
        // goes unchecked.
        if (c.out.isEmpty()) {
            EXPECT_EQ(streams.out, QString());
        } else {
            EXPECT_TRUE(streams.out.contains(c.out)) << streams.out.toStdString();
        }
        if (c.err.isEmpty()) {
            EXPECT_EQ(streams.err, QString());
        } else {
            EXPECT_TRUE(streams.err.contains(c.err)) << streams.err.toStdString();
        }
    }
    EXPECT_FALSE(seen.ran);
}

TEST(CommandLine, HelpShowsNoHiddenOption)
{
    Seen seen;
    Streams streams;
    CommandLine commandLine({testCommand(&seen)}, "1.2.3", streams.outStream, streams.errStream);
    // -platform was accepted in the cases above yet must stay out of the help text, while --home
    // is listed with its value name.
    EXPECT_FALSE(commandLine.help().contains("platform"));
    EXPECT_TRUE(commandLine.help().contains("--home <DIR>"));
}

TEST(CommandLine, SubcommandOptionsArgumentsAndExitCodes)
{
    struct Case {
        QStringList arguments; // after "corvalin"
        int exitCode;
        bool ran;
        QString out;
        QString err;
    };
    // absolutePath gives the paths in the form the platform uses, so they compare equal to what
    // reaches the runner.
    const QString top = QDir("/srv/top").absolutePath();
    const QString sub = QDir("/srv/sub").absolutePath();
    const QList<Case> cases = {
        {{"--home", top, "fake", "a.txt", "--count", "3"},
         ExitCode::Failure,
         true,
         {},
         "corvalin fake: 完成"},
        {{"fake", "--help"}, 0, false, "用法：corvalin fake [选项] <FILE> [<NAME>]\n\n只为测试。\n", {}},
        {{"fake", "-h"}, 0, false, "  --count <N>   数目\n", {}},
        {{"fake"}, 2, false, {}, "corvalin fake: 缺少参数 <FILE>\n用“corvalin fake --help”查看用法。"},
        {{"fake", "a", "b", "c"}, 2, false, {}, "多余的参数“c”"},
        {{"fake", "a", "--bogus"}, 2, false, {}, "corvalin fake: 未知选项“--bogus”"},
        {{"fake", "a", "--count"}, 2, false, {}, "选项“--count”缺少值"},
        // A command's own --home wins over one given before it; the window's options are not its.
        {{"--home", top, "fake", "--home", sub, "a", "b"}, ExitCode::Failure, true, {}, {}},
        {{"fake", "a", "-platform", "xcb"}, 2, false, {}, "未知选项“--platform”"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        Seen seen;
        Streams streams;
        // The runner returns Failure, so a case that ran yields Failure, distinct from 0 for help
        // and 2 for a usage error.
        CommandLine commandLine({testCommand(&seen, ExitCode::Failure)}, "1.2.3", streams.outStream,
                                streams.errStream);
        const CommandLine::Parsed parsed = commandLine.parse(QStringList{"corvalin"} + c.arguments);
        // Everything after the command name is parsed as the command's, so even --help and bad
        // arguments give RunSubcommand here; their output and exit code appear only when run is
        // called.
        ASSERT_EQ(parsed.action, CommandLine::Action::RunSubcommand);
        EXPECT_EQ(commandLine.run(parsed, "/opt/corvalin"), c.exitCode);
        EXPECT_EQ(seen.ran, c.ran);
        // Unlike the first test, an empty expectation here leaves that stream unchecked.
        if (!c.out.isEmpty()) {
            EXPECT_TRUE(streams.out.contains(c.out)) << streams.out.toStdString();
        }
        if (!c.err.isEmpty()) {
            EXPECT_TRUE(streams.err.contains(c.err)) << streams.err.toStdString();
        }
        if (!c.ran)
            continue;
        // Nobody answers a question in a terminal: the answer is "no", and the question is shown.
        EXPECT_FALSE(seen.answered);
        // The question is printed to standard error with the answer that was taken for it.
        EXPECT_TRUE(streams.err.contains("继续吗？ [否]"));
    }
}

TEST(CommandLine, RunnerSeesTheResolvedHomeAndItsArguments)
{
    Seen seen;
    Streams streams;
    CommandLine commandLine({testCommand(&seen)}, "1.2.3", streams.outStream, streams.errStream);
    // --home follows the command's name and is relative, and --count is given in the "=" form; the
    // positional arguments lie on both sides of the options.
    const CommandLine::Parsed parsed =
        commandLine.parse({"corvalin", "fake", "--home", "shop", "a.txt", "--count=7", "b"});
    EXPECT_EQ(commandLine.run(parsed, "/opt/corvalin"), ExitCode::Success);
    // The relative home is resolved against the current directory, not against the path passed to
    // run.
    EXPECT_EQ(seen.home, QDir("shop").absolutePath());
    // Options are taken out, and the positional arguments keep their order.
    EXPECT_EQ(seen.arguments, QStringList({"a.txt", "b"}));
    EXPECT_EQ(seen.count, "7");
}
