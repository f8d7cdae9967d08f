#pragma once

#include <QString>

class Database;
struct ConnectionSettings;

// Opens the program's database: checks that it is one of ours, brings an older schema up
// to date, and creates a new database where asked to.
namespace DatabaseOpener {

enum class Result {
    Opened,
    Created,
    Missing,     // no database file where the settings point
    Unreachable, // the engine refused the connection
    NotOurs,     // not a database of this program, damaged, or written by a newer version
};

// `createIfMissing`: create an empty database when the SQLite file does not exist (the default
// folder on first start) or the server database holds no tables at all.
Result open(Database& db, const ConnectionSettings& settings, bool createIfMissing, QString* error);

// Creates a new database with the schema and its seed rows where `settings` point: an SQLite
// file that does not exist yet, or a server database that holds no tables. Anything else is
// somebody's data and is refused untouched.
bool createNew(Database& db, const ConnectionSettings& settings, QString* error);
// Closes `db` and removes a database createNew made that could not be finished: the SQLite file.
// A server database cannot be removed from here; false says so.
bool discardNew(Database& db, const ConnectionSettings& settings);

} // namespace DatabaseOpener
