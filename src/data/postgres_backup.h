#pragma once

#include "data/database_backup.h"

#include <QStringList>

// PostgreSQL: pg_dump in its custom format takes one snapshot, so the dump is consistent while
// workstations go on writing; pg_restore turns it back into statements that psql runs in one
// transaction after dropping the schema's tables, so a restore either replaces everything or
// nothing. The dump holds one schema (the one connected to) and is restored only into it.
//
// Who has the database open: every connection of this program holds a shared advisory lock
// keyed on its schema for as long as it lives (see PostgresDialect::sessionPresence), so a
// restore counts the other sessions holding that lock and refuses while there are any.
class PostgresBackup final : public DatabaseBackup {
public:
    bool write(Database& db, const QString& file, QString* error) override;
    FileCheck check(Database& db, const QString& file) override;
    RestoreResult restore(Database& db, const QString& file, bool keepCopy) override;

    // First key of the advisory lock every connection holds; the second is the schema's hash.
    static constexpr int presenceLockKey = 1131377270;
    // Other sessions holding the presence lock of `db`'s schema; nothing when the query failed.
    static std::optional<int> otherSessions(Database& db, QString* error);
};
