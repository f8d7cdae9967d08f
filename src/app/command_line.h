#pragma once

#include "data/subcommand.h"

#include <QList>
#include <QString>
#include <QStringList>

class QCommandLineParser;
class QTextStream;

// The program's one command-line parser. "corvalin" alone starts the window (Qt's own window
// options such as -platform pass through to Qt); --help and --version print and end; "corvalin NAME
// ..." runs the subcommand NAME without a window. Every subcommand has --home and --help, prints its
// help in the same layout, writes messages on standard error and exits with 0 only on success
// (ExitCode: 1 for a failure, 2 for a wrong command line).
class CommandLine {
public:
    enum class Action { StartWindow, Exit, RunSubcommand };
    struct Parsed {
        Action action = Action::StartWindow;
        int exitCode = ExitCode::Success; // of Action::Exit
        QString home;                     // --home before the subcommand, or for the window
        bool selfTest = false;            // --self-test: start up to the login window, then end
        const Subcommand* subcommand = nullptr;
        QStringList subcommandArguments; // what follows the subcommand's name
    };

    CommandLine(QList<Subcommand> subcommands, const QString& version, QTextStream& out, QTextStream& err);
    ~CommandLine();

    // `arguments` starts with the program's name, as argv does. Help, version and usage errors
    // are printed here.
    Parsed parse(const QStringList& arguments);
    // Parses the subcommand's own options and arguments, resolves the program home as the window
    // does (`executableFolder` is the program's folder) and runs it; returns the exit code.
    int run(const Parsed& parsed, const QString& executableFolder);
    // Whether the subcommand's run needs a GUI application (Subcommand::paints); false for a
    // command line run() will refuse.
    bool paints(const Parsed& parsed) const;

    QString help() const;
    QString help(const Subcommand& subcommand) const;

private:
    int usageError(const QString& command, const QString& message);
    // Declares the subcommand's options on the parser and parses its arguments.
    static bool parseSubcommand(QCommandLineParser& parser, const Parsed& parsed);

    QList<Subcommand> m_subcommands;
    QString m_version;
    QTextStream& m_out;
    QTextStream& m_err;
};
