#pragma once

#include "data/sql_statement.h"

#include <QString>
#include <QVariantMap>

#include <optional>

class Database;
class RecordSet;

// A select a shop keeps in its data (the customer statistics of cfg_stat), run by the program
// with named values (":fromDate"). The text is the shop's, not the program's, so it runs only as
// one statement that changes nothing:
// - one statement: no ";" but at its very end (a ";" inside a quoted text is refused too, rather
//   than trusting one reading of every engine's quoting rules);
// - it begins with SELECT or WITH;
// - values only through named parameters (":name", bound by name without regard to letter case;
//   "?" and "$" parameters are refused); a value the text does not use is left out, a name it
//   uses without a value is refused;
// - it runs inside a read-only transaction that is rolled back afterwards, where the engine
//   refuses any write (PostgreSQL), after the engine has checked the prepared statement reads
//   only and returns rows (SQLite).
class StoredQuery {
public:
    enum class Outcome { Opened, Refused, Failed };
    struct Result {
        Outcome outcome = Outcome::Failed;
        // Refused: why, for the user; Failed: the engine's error.
        QString error;
    };

    // The text with "?" in place of its named values and those values in order; nothing when the
    // text is refused (`refusal` says why).
    static std::optional<SqlStatement> bind(const QString& text, const QVariantMap& values, QString* refusal);
    // Opens the statement into `records` and reads every row. On failure or refusal the record
    // set is closed and nothing was changed.
    static Result open(Database& db, RecordSet& records, const QString& text, const QVariantMap& values);
};
