#pragma once

#include "app/command_line.h"
#include "app/subcommands.h"

#include <QStringList>
#include <QTextStream>

// What "corvalin ARGUMENTS" did through the program's own parser and subcommand table.
struct CommandLineOutcome {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the command line as main() does, without starting a process; `arguments` follow the
// program's name.
inline CommandLineOutcome runCommandLine(const QStringList& arguments)
{
    CommandLineOutcome outcome;
    QTextStream out(&outcome.out);
    QTextStream err(&outcome.err);
    CommandLine commandLine(Subcommands::all(), "1.2.3", out, err);
    const CommandLine::Parsed parsed = commandLine.parse(QStringList{"corvalin"} + arguments);
    outcome.exitCode = parsed.action == CommandLine::Action::RunSubcommand
                           ? commandLine.run(parsed, "/opt/corvalin")
                           : parsed.exitCode;
    out.flush();
    err.flush();
    return outcome;
}
