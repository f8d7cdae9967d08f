#include "data/sqlite_backup.h"

#include "data/database.h"
#include "data/schema.h"

#include <QAtomicInt>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>
#include <unistd.h>

namespace {

QAtomicInt checkCounter;

// A raw connection of our own, closed on every path.
class RawConnection {
public:
    RawConnection() = default;
    ~RawConnection()
    {
        if (m_db)
            sqlite3_close_v2(m_db);
    }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool open(const QString& file, int flags, QString* error)
    {
        const int rc = sqlite3_open_v2(file.toUtf8().constData(), &m_db, flags, nullptr);
        if (rc != SQLITE_OK) {
            setError(error, rc);
            return false;
        }
        sqlite3_extended_result_codes(m_db, 1);
        return true;
    }
    // Runs statements without rows; the result code of the first that fails.
    int exec(const char* sql, QString* error)
    {
        const int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            setError(error, rc);
        return rc;
    }
    sqlite3* handle() const { return m_db; }
    void setError(QString* error, int rc) const
    {
        if (!error)
            return;
        const char* message = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc);
        *error = QString::fromUtf8(message ? message : sqlite3_errstr(rc));
    }

private:
    sqlite3* m_db = nullptr;
};

// Copies every page of `from` into `to` in one step, that is inside one read transaction of
// the source. Waits a little for a writer that holds the destination or source locked.
bool copyPages(sqlite3* to, sqlite3* from, QString* error)
{
    sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
    if (!backup) {
        if (error)
            *error = QString::fromUtf8(sqlite3_errmsg(to));
        return false;
    }
    int rc = SQLITE_OK;
    for (int attempt = 0; attempt < 100; ++attempt) {
        rc = sqlite3_backup_step(backup, -1);
        if (rc != SQLITE_BUSY && rc != SQLITE_LOCKED)
            break;
        QThread::msleep(100);
    }
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE) {
        if (error)
            *error = QString::fromUtf8(sqlite3_errmsg(to)) + QStringLiteral(" (") +
                     QString::fromUtf8(sqlite3_errstr(rc)) + QLatin1Char(')');
        return false;
    }
    return true;
}

// Writes a copy of `from` to a new file at `file` that needs no side files to be read, flushed
// to disk before it returns (one flush at the end instead of one per transaction).
bool copyToFile(sqlite3* from, const QString& file, QString* error)
{
    QFile::remove(file);
    bool ok = false;
    {
        RawConnection target;
        // A new file needs no journal: a copy that fails is deleted whole.
        ok = target.open(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error)
             && target.exec("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF", error) == SQLITE_OK
             && copyPages(target.handle(), from, error)
             && target.exec("PRAGMA journal_mode=DELETE", error) == SQLITE_OK;
    }
    if (ok) {
        QFile written(file);
        ok = written.open(QIODevice::ReadWrite) && ::fsync(written.handle()) == 0;
        if (!ok && error)
            *error = QStringLiteral("cannot flush %1 to disk").arg(file);
    }
    if (!ok) {
        for (const QString& suffix : {QString(), QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")})
            QFile::remove(file + suffix);
    }
    return ok;
}

} // namespace

QString SqliteBackup::keptCopyName(const QString& databaseFile)
{
    return databaseFile + QStringLiteral(".before-restore");
}

bool SqliteBackup::write(Database& db, const QString& file, QString* error)
{
    if (!db.isOpen() || db.settings().sqliteFile.isEmpty()) {
        if (error)
            *error = QStringLiteral("the database is not open");
        return false;
    }
    // A connection of the backup's own, reading through memory mapping (far fewer system calls
    // than a read per page); its one read transaction is the copy's snapshot.
    RawConnection source;
    if (!source.open(db.settings().sqliteFile, SQLITE_OPEN_READWRITE, error))
        return false;
    sqlite3_busy_timeout(source.handle(), 10000);
    source.exec("PRAGMA mmap_size=4294967296", nullptr);
    return copyToFile(source.handle(), file, error);
}

DatabaseBackup::FileCheck SqliteBackup::check(Database& db, const QString& file)
{
    FileCheck result;
    if (!QFile::exists(file)) {
        result.detail = QStringLiteral("%1 does not exist").arg(file);
        return result;
    }
    if (QFileInfo(file).canonicalFilePath() == QFileInfo(db.settings().sqliteFile).canonicalFilePath()) {
        result.problem = FileProblem::IsTheDatabase;
        result.detail = QStringLiteral("%1 is the database itself").arg(file);
        return result;
    }
    const QString name = QStringLiteral("corvalin_backup_check_%1").arg(checkCounter.fetchAndAddRelaxed(1));
    {
        QSqlDatabase probe = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        probe.setDatabaseName(file);
        probe.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        auto scalar = [&](const QString& sql, QString* why) -> std::optional<QVariant> {
            QSqlQuery query(probe);
            if (!query.exec(sql)) {
                *why = query.lastError().text();
                return std::nullopt;
            }
            return query.next() ? query.value(0) : QVariant();
        };
        if (!probe.open()) {
            result.detail = probe.lastError().text();
        } else if (const auto integrity = scalar(QStringLiteral("PRAGMA integrity_check"), &result.detail); !integrity) {
            // "file is not a database", a damaged header: unreadable.
        } else if (integrity->toString() != QLatin1String("ok")) {
            result.detail = QStringLiteral("integrity check: %1").arg(integrity->toString());
        } else {
            result.problem = FileProblem::NotOurs;
            QStringList missing;
            for (const char* table : {"cfg_Version", "t_client", "t_goods", "OperList", "sysInfo"}) {
                QString why;
                const auto found = scalar(
                    QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = '%1' COLLATE NOCASE")
                        .arg(QLatin1String(table)),
                    &why);
                if (!found || found->toInt() == 0)
                    missing << QLatin1String(table);
            }
            QString why;
            const auto version = missing.isEmpty() ? scalar(QStringLiteral("SELECT max(F_Version) FROM cfg_Version"), &why)
                                                   : std::nullopt;
            bool numeric = false;
            const int v = version ? version->toInt(&numeric) : 0;
            if (!missing.isEmpty()) {
                result.detail = QStringLiteral("no table %1").arg(missing.join(QStringLiteral(", ")));
            } else if (!numeric || v < 1) {
                result.detail = QStringLiteral("no schema version");
            } else {
                result.version = v;
                result.problem = v > Schema::currentVersion() ? FileProblem::Newer : FileProblem::None;
                if (result.problem == FileProblem::Newer)
                    result.detail = QStringLiteral("schema version %1, this program reads up to %2")
                                        .arg(v)
                                        .arg(Schema::currentVersion());
            }
        }
        probe.close();
    }
    QSqlDatabase::removeDatabase(name);
    return result;
}

DatabaseBackup::RestoreResult SqliteBackup::restore(Database& db, const QString& file, bool keepCopy)
{
    RestoreResult result;
    const QString target = db.settings().sqliteFile;
    db.close();

    RawConnection live;
    if (!live.open(target, SQLITE_OPEN_READWRITE, &result.error))
        return result;
    sqlite3_busy_timeout(live.handle(), 2000);
    // Leaving write-ahead logging needs the file to ourselves; another connection's shared lock
    // makes it fail at once with "busy".
    const int rc = live.exec("PRAGMA journal_mode=DELETE", &result.error);
    if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) {
        result.status = RestoreStatus::InUse;
        return result;
    }
    if (rc != SQLITE_OK)
        return result;
    // Keep every lock from the first write to the close, so nobody opens the file meanwhile.
    if (live.exec("PRAGMA locking_mode=EXCLUSIVE", &result.error) != SQLITE_OK
        || live.exec("BEGIN EXCLUSIVE; COMMIT", &result.error) != SQLITE_OK)
        return result;

    if (keepCopy) {
        result.keptCopy = keptCopyName(target);
        if (!copyToFile(live.handle(), result.keptCopy, &result.error)) {
            result.keptCopy.clear();
            return result;
        }
    }
    RawConnection source;
    if (!source.open(file, SQLITE_OPEN_READONLY, &result.error)
        || !copyPages(live.handle(), source.handle(), &result.error)) {
        if (!result.keptCopy.isEmpty())
            QFile::remove(result.keptCopy);
        result.keptCopy.clear();
        return result;
    }
    result.status = RestoreStatus::Restored;
    return result;
}
