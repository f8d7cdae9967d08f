/*
 * Opens, creates and discards the program's database for either engine. open checks an SQLite path
 * before connecting, then builds the schema on a fresh database or upgrades an existing one.
 * createNew refuses a location that already holds a file or tables, then goes through open with
 * creation allowed. discardNew undoes a creation that failed. Every failure in open goes through
 * fail, which closes the connection.
 */
#include "data/database_opener.h"

#include "data/database.h"
#include "data/schema.h"

#include <QDir>
#include <QFileInfo>

namespace {

// A failed count query yields no value and reads as "has tables", so a server database is then
// upgraded rather than created over.
bool hasNoTables(Database& db)
{
    const QString sql =
        db.dialect().kind() == Dialect::Kind::Sqlite
            ? QStringLiteral("select count(*) from sqlite_master where type in ('table', 'view')")
            : QStringLiteral("select count(*) from information_schema.tables"
                             " where table_schema = current_schema()");
    const auto count = db.scalar(sql);
    return count && count->toLongLong() == 0;
}

// Writes the message only when the caller asked for one and closes db, so a caller can report and
// return in one statement.
DatabaseOpener::Result fail(Database& db, DatabaseOpener::Result result, const QString& text, QString* error)
{
    if (error)
        *error = text;
    db.close();
    return result;
}

} // namespace

namespace DatabaseOpener {

Result open(Database& db, const ConnectionSettings& settings, bool createIfMissing, QString* error)
{
    bool fresh = false;
    if (settings.engine == ConnectionSettings::Engine::Sqlite) {
        const QFileInfo file(settings.sqliteFile);
        if (!file.exists()) {
            if (!createIfMissing)
                return fail(db, Result::Missing, QStringLiteral("%1 does not exist").arg(settings.sqliteFile),
                            error);
            // mkpath also succeeds when the folder already exists, so only a folder that cannot be
            // made stops here.
            if (!QDir().mkpath(file.absolutePath()))
                return fail(db, Result::Unreachable,
                            QStringLiteral("cannot create the folder %1").arg(file.absolutePath()), error);
            fresh = true;
        } else if (!file.isFile()) {
            return fail(db, Result::NotOurs, QStringLiteral("%1 is not a file").arg(settings.sqliteFile),
                        error);
        }
    }
    if (!db.open(settings))
        return fail(db, Result::Unreachable, db.lastError(), error);

    // A server database cannot be found missing before connecting, so emptiness is checked
    // afterwards: zero tables and views counts as new.
    if (settings.engine == ConnectionSettings::Engine::Postgres && createIfMissing && hasNoTables(db))
        fresh = true;
    if (fresh) {
        QString why;
        if (!Schema::create(db, &why)) {
            // Leave no half-made file behind, or the next start would take it for a database.
            discardNew(db, settings);
            return fail(db, Result::Unreachable, why, error);
        }
        return Result::Created;
    }
    QString why;
    // Everything not just created goes through the upgrade, which turns away foreign, damaged or
    // newer databases as NotOurs.
    if (!Schema::upgrade(db, &why))
        return fail(db, Result::NotOurs, why, error);
    return Result::Opened;
}

bool createNew(Database& db, const ConnectionSettings& settings, QString* error)
{
    const bool file = settings.engine == ConnectionSettings::Engine::Sqlite;
    if (file && QFileInfo::exists(settings.sqliteFile)) {
        // fail is used here only to close db and write the message; its result is dropped.
        fail(db, Result::Opened, QStringLiteral("%1 已存在").arg(settings.sqliteFile), error);
        return false;
    }
    if (!file) {
        if (!db.open(settings)) {
            fail(db, Result::Unreachable, db.lastError(), error);
            return false;
        }
        if (!hasNoTables(db)) {
            fail(db, Result::Opened, QStringLiteral("数据库 %1 中已有数据表").arg(settings.location()),
                 error);
            return false;
        }
        db.close();
    }
    // Only Created counts as success: Opened would mean the location held a database after all.
    return open(db, settings, true, error) == Result::Created;
}

bool discardNew(Database& db, const ConnectionSettings& settings)
{
    db.close();
    if (settings.engine != ConnectionSettings::Engine::Sqlite)
        return false;
    // Removes the main file and its -wal and -shm companions; a removal that fails is ignored.
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(settings.sqliteFile + suffix);
    return true;
}

} // namespace DatabaseOpener
