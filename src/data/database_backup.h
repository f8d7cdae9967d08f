#pragma once

#include <QString>

#include <memory>
#include <optional>

class Database;
class Dialect;

// A consistent copy of the whole database in one file, and the way back. Each engine has its
// own: SQLite copies pages through its online backup interface, PostgreSQL runs pg_dump in its
// custom format and restores with pg_restore in one transaction. Made by Dialect::backup().
class DatabaseBackup {
public:
    enum class FileProblem {
        None,
        Unreadable,    // missing, damaged, or not a file of this engine at all
        NotOurs,       // a sound database or dump, but not one of this program
        Newer,         // written by a newer version of this program
        OtherDatabase, // a dump of another schema than the one connected to
        IsTheDatabase, // the database file itself, not a backup of it
    };
    struct FileCheck {
        FileProblem problem = FileProblem::Unreadable;
        int version = 0; // schema version stored in the file, when readable
        QString detail;  // what went wrong, for logs and the command line
    };
    enum class RestoreStatus {
        Restored,
        InUse,  // another program or workstation has the database open; nothing changed
        Failed, // nothing changed (see error)
    };
    struct RestoreResult {
        RestoreStatus status = RestoreStatus::Failed;
        // The database as it was before, kept until the restored one has opened (empty when the
        // engine restores in one transaction instead).
        QString keptCopy;
        QString error;
    };

    virtual ~DatabaseBackup() = default;

    // Writes a consistent copy of the open database to `file`, replacing it, while other
    // connections go on reading and writing. The copy holds everything committed before it
    // started. Not inside a transaction.
    virtual bool write(Database& db, const QString& file, QString* error) = 0;
    // Whether `file` is a sound backup this program can restore into the database `db` is
    // connected to (which it does not change).
    virtual FileCheck check(Database& db, const QString& file) = 0;
    // Replaces the whole database with the contents of `file` (checked first by the caller).
    // Refuses with InUse while another connection of this program has the database open. Leaves
    // `db` closed in every case; the caller opens it again.
    virtual RestoreResult restore(Database& db, const QString& file, bool keepCopy) = 0;
};
