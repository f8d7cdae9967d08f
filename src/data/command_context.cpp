/*
 * Positional arguments come from the parser that options() returns.
 */
#include "data/command_context.h"

#include <QCommandLineParser>

QStringList CommandContext::arguments() const
{
    return options().positionalArguments();
}
