#pragma once

#include "data/sql_statement.h"

#include <QString>

// The statements that offer the names of a flat code list (t_code rows of one F_type) to a
// drop-down list or a grid's pick list. Types compare without regard to letter case, as the
// data model does. A name that is empty or only blanks may be stored, but no list offers it.
class CodeListSource {
public:
    // The distinct non-empty names of the type, in the order they were entered.
    static SqlStatement distinctNames(const QString& type);
    // Every non-empty name of the type in entry order, repeated ones included.
    static SqlStatement names(const QString& type);
};
