/*
 * Reads the program's command line in two stages. parse takes the top-level options (home,
 * self-test, help, version and Qt's hidden window options) and stops at the first positional
 * argument, which must name a registered subcommand; help and version are printed there and become
 * an Exit action. run parses the rest again with the subcommand's own options plus home and help,
 * checks the count of positional arguments, resolves the program home and calls the subcommand
 * through a HomeCommandContext. paints makes the same second parse without running, to ask the
 * subcommand's paints callback. Usage errors go to the error stream and return ExitCode::Usage.
 */
#include "app/command_line.h"

#include "app/home_command_context.h"
#include "app/program_home.h"

#include <QCommandLineParser>
#include <QRegularExpression>
#include <QTextStream>

namespace {

// Used in usage lines, error prefixes and the first argument handed to the subcommand's parser.
const QString kProgram = QStringLiteral("corvalin");

QCommandLineOption homeOption()
{
    // Added to the top-level parser and to every subcommand's parser, so --home may stand before
    // or after the command name; run prefers the one after.
    return {QStringLiteral("home"),
            QStringLiteral("程序主目录：存放 config.ini、报表模板 Qr/ 和数据库 data/ 的文件夹。"),
            QStringLiteral("DIR")};
}

QCommandLineOption helpOption()
{
    return {{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("显示本说明并退出。")};
}

QCommandLineOption selfTestOption()
{
    return {QStringLiteral("self-test"),
            QStringLiteral("照常启动，出现登录窗口即退出（退出码 0）；用于检查安装。")};
}

QCommandLineOption versionOption()
{
    return {{QStringLiteral("v"), QStringLiteral("version")}, QStringLiteral("显示版本号并退出。")};
}

// Qt's own options of a window program (QGuiApplication and QApplication read them from argv);
// accepted here so that they reach Qt, and left out of the help.
QList<QCommandLineOption> qtWindowOptions()
{
    QList<QCommandLineOption> options;
    // These take a value; the loop below adds the ones that are bare switches.
    for (const char* name :
         {"platform", "platformpluginpath", "platformtheme", "plugin", "qmljsdebugger", "qwindowgeometry",
          "qwindowicon", "qwindowtitle", "session", "display", "geometry", "style", "stylesheet"})
        options.append(QCommandLineOption(QString::fromLatin1(name), QString(), QStringLiteral("value")));
    for (const char* name : {"reverse", "widgetcount", "nograb", "dograb", "sync"})
        options.append(QCommandLineOption(QString::fromLatin1(name), QString()));
    // Hidden so that optionTable leaves them out of every help text.
    for (QCommandLineOption& option : options)
        option.setFlags(QCommandLineOption::HiddenFromHelp);
    return options;
}

// Called for both the top-level and the subcommand parser, so both accept the single-dash form.
void setUp(QCommandLineParser& parser)
{
    // "-home" and "--home" alike, as Qt's own single-dash options (-platform) require.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
}

// One-letter names get one dash, longer ones two: "h" gives -h, "home" gives --home.
QString dashed(const QString& name)
{
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

// What was wrong, in the language of the rest of the program (QCommandLineParser's own texts are
// translated only through an application object, which does not exist yet when this runs).
QString parseProblem(const QCommandLineParser& parser)
{
    // Only the first unknown option is reported, even when several were given.
    const QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty())
        return QStringLiteral("未知选项“%1”").arg(dashed(unknown.first()));
    const QString text = parser.errorText();
    // Takes the first single-quoted word of Qt's message; for a message starting Missing value
    // that quotes 'home', the option is home. Without quotes it stays empty.
    const QRegularExpressionMatch quoted = QRegularExpression(QStringLiteral("'([^']*)'")).match(text);
    const QString option = quoted.hasMatch() ? quoted.captured(1) : QString();
    if (text.startsWith(QLatin1String("Missing value")))
        return QStringLiteral("选项“%1”缺少值").arg(option);
    if (text.startsWith(QLatin1String("Unexpected value")))
        return QStringLiteral("选项“%1”不带值").arg(option);
    // Any other message is passed on as Qt wrote it.
    return text;
}

QString optionNames(const QCommandLineOption& option)
{
    // For h and help this gives "-h, --help"; for home with value name DIR it gives "--home
    // <DIR>".
    QStringList names;
    for (const QString& name : option.names())
        names << dashed(name);
    QString text = names.join(QStringLiteral(", "));
    if (!option.valueName().isEmpty())
        text += QStringLiteral(" <%1>").arg(option.valueName());
    return text;
}

// Two columns: the names, then the description, whose further lines keep to its column.
QString table(const QList<QPair<QString, QString>>& rows)
{
    qsizetype width = 0;
    for (const auto& row : rows)
        width = qMax(width, row.first.size());
    // Two leading spaces, the widest name and two spaces of padding: with names up to 10
    // characters, every description line starts at column 14.
    const QString indent(int(width) + 4, QLatin1Char(' '));
    QString text;
    for (const auto& row : rows) {
        // leftJustified only pads here, since no name is longer than width.
        text += QStringLiteral("  ") + row.first.leftJustified(width + 2);
        text +=
            QString(row.second).replace(QLatin1Char('\n'), QLatin1Char('\n') + indent) + QLatin1Char('\n');
    }
    return text;
}

QString optionTable(const QList<QCommandLineOption>& options)
{
    QList<QPair<QString, QString>> rows;
    for (const QCommandLineOption& option : options) {
        if (!(option.flags() & QCommandLineOption::HiddenFromHelp))
            rows.append({optionNames(option), option.description()});
    }
    return table(rows);
}

} // namespace

// The two streams are kept rather than copied, so they must outlive this object.
CommandLine::CommandLine(QList<Subcommand> subcommands, const QString& version, QTextStream& out,
                         QTextStream& err)
    : m_subcommands(std::move(subcommands)), m_version(version), m_out(out), m_err(err)
{
}

CommandLine::~CommandLine() = default;

QString CommandLine::help() const
{
    QString text = QStringLiteral("用法：%1 [选项]\n").arg(kProgram);
    if (!m_subcommands.isEmpty())
        text += QStringLiteral("      %1 <命令> [选项] [参数]\n").arg(kProgram);
    text += QStringLiteral("\nCorvalin：家电销售、安装与维修服务管理。不带命令时打开程序窗口。\n");
    if (!m_subcommands.isEmpty()) {
        QList<QPair<QString, QString>> rows;
        for (const Subcommand& command : m_subcommands)
            rows.append({command.name, command.summary});
        text += QStringLiteral("\n命令（不开窗口）：\n") + table(rows);
    }
    text += QStringLiteral("\n选项：\n") +
            optionTable({homeOption(), selfTestOption(), helpOption(), versionOption()});
    text += QStringLiteral("\n不给 --home 时依次取环境变量 CORVALIN_HOME、程序所在文件夹（未安装且可写时）、"
                           "$XDG_DATA_HOME/Corvalin。\n");
    if (!m_subcommands.isEmpty())
        text += QStringLiteral("“%1 <命令> --help”说明各命令。").arg(kProgram);
    text += QStringLiteral("退出码：0 成功，1 失败，2 命令行有误。\n");
    return text;
}

QString CommandLine::help(const Subcommand& command) const
{
    QString usage = QStringLiteral("用法：%1 %2 [选项]").arg(kProgram, command.name);
    QList<QPair<QString, QString>> arguments;
    for (const Subcommand::Argument& argument : command.arguments) {
        const QString shown = QStringLiteral("<%1>").arg(argument.name);
        usage += QLatin1Char(' ') + (argument.optional ? QStringLiteral("[%1]").arg(shown) : shown);
        arguments.append({argument.name, argument.description});
    }
    QString text = usage + QStringLiteral("\n\n") + command.description + QLatin1Char('\n');
    if (!arguments.isEmpty())
        text += QStringLiteral("\n参数：\n") + table(arguments);
    QList<QCommandLineOption> options{homeOption()};
    options += command.options;
    options.append(helpOption());
    text += QStringLiteral("\n选项：\n") + optionTable(options);
    return text;
}

// Writes "command: message" and a hint to the error stream; the returned code is the one help()
// describes as 2.
int CommandLine::usageError(const QString& command, const QString& message)
{
    m_err << command << QStringLiteral(": ") << message << Qt::endl;
    m_err << QStringLiteral("用“%1 --help”查看用法。").arg(command) << Qt::endl;
    return ExitCode::Usage;
}

CommandLine::Parsed CommandLine::parse(const QStringList& arguments)
{
    Parsed parsed;
    QCommandLineParser parser;
    setUp(parser);
    // Everything after the subcommand's name belongs to the subcommand.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    parser.addOptions({homeOption(), selfTestOption(), helpOption(), versionOption()});
    // Registered only so that Qt's own arguments are not reported as unknown.
    parser.addOptions(qtWindowOptions());

    // Marks the result as Exit and returns a copy, so each early return carries its code.
    auto exit = [&parsed](int code) {
        parsed.action = Action::Exit;
        parsed.exitCode = code;
        return parsed;
    };
    if (!parser.parse(arguments))
        return exit(usageError(kProgram, parseProblem(parser)));
    // Empty when --home was not given.
    parsed.home = parser.value(QStringLiteral("home"));
    parsed.selfTest = parser.isSet(QStringLiteral("self-test"));
    const QStringList positional = parser.positionalArguments();
    // A command name wins over --help and --version given before it: for "--help export" the
    // export subcommand runs and the top-level help is not printed.
    if (!positional.isEmpty()) {
        const QString& name = positional.first();
        for (const Subcommand& command : m_subcommands) {
            if (command.name == name) {
                parsed.action = Action::RunSubcommand;
                // Points into m_subcommands, so it stays valid only while this object and its list
                // are unchanged.
                parsed.subcommand = &command;
                parsed.subcommandArguments = positional.mid(1);
                return parsed;
            }
        }
        return exit(usageError(kProgram, QStringLiteral("没有命令“%1”").arg(name)));
    }
    // When both are given, help is printed and version is not.
    if (parser.isSet(QStringLiteral("help"))) {
        m_out << help() << Qt::flush;
        return exit(ExitCode::Success);
    }
    if (parser.isSet(QStringLiteral("version"))) {
        m_out << kProgram << QLatin1Char(' ') << m_version << Qt::endl;
        return exit(ExitCode::Success);
    }
    // No command, help or version: the window starts, with the action Parsed starts with.
    return parsed;
}

bool CommandLine::parseSubcommand(QCommandLineParser& parser, const Parsed& parsed)
{
    // Precondition: parsed.subcommand is set.
    const Subcommand& command = *parsed.subcommand;
    setUp(parser);
    parser.addOption(homeOption());
    parser.addOption(helpOption());
    for (const QCommandLineOption& option : command.options) {
        // addOption returns false for a name already added; the assertion only checks this in
        // debug builds.
        const bool added = parser.addOption(option);
        Q_ASSERT_X(added, "CommandLine::parseSubcommand",
                   "a subcommand declares an option twice or one every command has");
        Q_UNUSED(added);
    }
    // QCommandLineParser treats the first entry as the program name, so "corvalin <name>" goes
    // first and only the subcommand's own arguments are parsed.
    return parser.parse(QStringList{kProgram + QLatin1Char(' ') + command.name} + parsed.subcommandArguments);
}

// False without a subcommand or paints callback, when the arguments do not parse, or when help is
// asked; otherwise the callback decides from the parsed options. The arguments are parsed again by
// run.
bool CommandLine::paints(const Parsed& parsed) const
{
    if (!parsed.subcommand || !parsed.subcommand->paints)
        return false;
    QCommandLineParser parser;
    return parseSubcommand(parser, parsed) && !parser.isSet(QStringLiteral("help")) && parsed.subcommand->paints(parser);
}

int CommandLine::run(const Parsed& parsed, const QString& executableFolder)
{
    Q_ASSERT(parsed.subcommand);
    const Subcommand& command = *parsed.subcommand;
    const QString name = kProgram + QLatin1Char(' ') + command.name;

    QCommandLineParser parser;
    if (!parseSubcommand(parser, parsed))
        return usageError(name, parseProblem(parser));
    if (parser.isSet(QStringLiteral("help"))) {
        m_out << help(command) << Qt::flush;
        return ExitCode::Success;
    }
    const QStringList given = parser.positionalArguments();
    // With a required a and an optional b: no arguments report <a> as missing, and three arguments
    // report the third as extra.
    qsizetype required = 0;
    for (const Subcommand::Argument& argument : command.arguments)
        required += argument.optional ? 0 : 1;
    if (given.size() < required)
        return usageError(name, QStringLiteral("缺少参数 <%1>").arg(command.arguments.at(given.size()).name));
    if (given.size() > command.arguments.size())
        return usageError(name, QStringLiteral("多余的参数“%1”").arg(given.at(command.arguments.size())));

    // A --home after the command name overrides one before it; otherwise the top-level value,
    // possibly empty, is handed to ProgramHome::resolve.
    const QString home =
        parser.isSet(QStringLiteral("home")) ? parser.value(QStringLiteral("home")) : parsed.home;
    HomeCommandContext context(parser, name, ProgramHome::resolve(home, executableFolder),
                               ProgramHome::deliveredFolder(executableFolder), m_out, m_err);
    const int code = command.run(context);
    // Both streams are flushed so that the command's output is written before its exit code is
    // returned.
    m_out.flush();
    m_err.flush();
    return code;
}
