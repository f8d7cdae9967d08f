#pragma once

#include "data/database_backup.h"

// SQLite: the online backup interface copies the database page by page inside one read
// transaction, so writers on other connections go on and the copy is consistent. A restore
// leaves write-ahead logging first, which only succeeds while no other connection has the
// file open (every connection in that mode holds a shared lock on the file for as long as it
// is open); that same connection then keeps the file locked and writes the backup's pages
// into it through its rollback journal, so a failure midway leaves the database as it was.
class SqliteBackup final : public DatabaseBackup {
public:
    bool write(Database& db, const QString& file, QString* error) override;
    FileCheck check(Database& db, const QString& file) override;
    RestoreResult restore(Database& db, const QString& file, bool keepCopy) override;

    // Name of the copy of the current database kept during a restore.
    static QString keptCopyName(const QString& databaseFile);
};
