#pragma once

#include <QCommandLineOption>
#include <QList>
#include <QString>

#include <functional>

class CommandContext;
class QCommandLineParser;

// One subcommand of the program, as in "corvalin demo --home DIR". A subsystem that offers one
// provides a function returning its Subcommand; the table in app/subcommands.cpp lists them, and
// the command line gives every subcommand --home and --help, parses its options and arguments,
// prints its help in the common layout and calls `run` with the parsed result.
struct Subcommand {
    // A positional argument, shown in the usage line as <NAME> (or [<NAME>] when optional).
    struct Argument {
        QString name;
        QString description;
        bool optional = false;
    };

    QString name;
    QString summary;     // one line in "corvalin --help"
    QString description; // the paragraph under the usage line of "corvalin NAME --help"
    QList<Argument> arguments;
    QList<QCommandLineOption> options; // besides --home and --help
    // Returns the exit code: ExitCode::Success, or ExitCode::Failure after saying why.
    std::function<int(CommandContext& context)> run;
    // True when this run lays out pages (a PDF) and so needs fonts: the program then runs it with
    // a QGuiApplication on the offscreen platform, which needs no display and opens no window.
    // Unset: a QCoreApplication always.
    std::function<bool(const QCommandLineParser& options)> paints;
};

namespace ExitCode {
constexpr int Success = 0;
constexpr int Failure = 1;
constexpr int Usage = 2; // the command line itself was wrong
} // namespace ExitCode
