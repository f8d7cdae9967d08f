#pragma once

// The code-list statements belong to the code lists themselves; this name is kept so that the
// record windows reach them as before.
#include "reference/code_list_source.h"
