#pragma once

#include "data/subcommand.h"

#include <QList>

// The subcommands of "corvalin NAME ...", in the order "corvalin --help" lists them.
namespace Subcommands {
QList<Subcommand> all();
}
