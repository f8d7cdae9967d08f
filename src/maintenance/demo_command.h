#pragma once

#include "data/subcommand.h"

// "corvalin demo": makes a program home (or a database named on the command line) with a
// realistic demo shop, so that a newcomer sees a working program instead of empty lists, and
// benchmarks have a large shop to run on.
Subcommand demoCommand();
