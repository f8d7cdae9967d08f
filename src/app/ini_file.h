#pragma once

// The settings file moved to the data layer; the start-up files still include it from here.
#include "data/ini_file.h"
