#include "data/database_opener.h"

#include "data/database.h"
#include "data/database_file.h"
#include "data/schema.h"

#include <QAtomicInt>
#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace {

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

DatabaseOpener::Result fail(Database& db, DatabaseOpener::Result result, const QString& text, QString* error)
{
    if (error)
        *error = text;
    db.close();
    return result;
}

} // namespace

namespace DatabaseOpener {

namespace {

QString shown(const QString& file)
{
    return QDir::toNativeSeparators(file);
}

// Looks into an SQLite file on a read-only connection of its own, which writes nothing: whether
// it holds a database of this program that this version can open.
Result probe(const QString& file, QString* error)
{
    static QAtomicInt counter;
    const QString name = QStringLiteral("corvalin_probe_%1").arg(counter.fetchAndAddRelaxed(1));
    Result result = Result::Opened;
    QString why;
    {
        QSqlDatabase probe = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        probe.setDatabaseName(file);
        probe.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=10000"));
        if (!probe.open()) {
            result = Result::Unreachable;
            why = QStringLiteral("无法打开数据库文件 %1（%2）。").arg(shown(file), probe.lastError().text());
        } else {
            QSqlQuery query(probe);
            if (!query.exec(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table'"
                                           " AND name = 'cfg_Version' COLLATE NOCASE")) ||
                !query.next()) {
                result = Result::NotOurs;
                why = QStringLiteral("数据库文件 %1 已损坏，无法读取。").arg(shown(file));
            } else if (query.value(0).toInt() == 0) {
                result = Result::NotOurs;
                why = QStringLiteral("文件 %1 不是本程序的数据库。").arg(shown(file));
            } else if (!query.exec(QStringLiteral("SELECT max(F_Version) FROM cfg_Version")) ||
                       !query.next()) {
                result = Result::NotOurs;
                why = QStringLiteral("数据库文件 %1 已损坏，无法读取。").arg(shown(file));
            } else if (query.value(0).isNull()) {
                result = Result::NotOurs;
                why = QStringLiteral("文件 %1 不是本程序的数据库。").arg(shown(file));
            } else if (query.value(0).toInt() > Schema::currentVersion()) {
                result = Result::NotOurs;
                why = QStringLiteral("数据库文件 %1 由较新版本的程序建立，请先升级本程序。").arg(shown(file));
            }
            query.finish();
        }
        probe.close();
    }
    QSqlDatabase::removeDatabase(name);
    if (error)
        *error = why;
    return result;
}

} // namespace

Result open(Database& db, const ConnectionSettings& settings, bool createIfMissing, QString* error)
{
    bool fresh = false;
    if (settings.engine == ConnectionSettings::Engine::Sqlite) {
        const QString& path = settings.sqliteFile;
        switch (DatabaseFile::inspect(path)) {
        case DatabaseFile::Kind::Missing: {
            if (!createIfMissing)
                return fail(
                    db, Result::Missing,
                    QStringLiteral("找不到数据库文件 %1。\n数据库所在的文件夹可能已被移动、改名或删除，"
                                   "或者它所在的磁盘或网络共享没有连接。")
                        .arg(shown(path)),
                    error);
            const QString folder = QFileInfo(path).absolutePath();
            if (!QDir().mkpath(folder))
                return fail(db, Result::Unreachable, QStringLiteral("无法建立文件夹 %1。").arg(shown(folder)),
                            error);
            fresh = true;
            break;
        }
        case DatabaseFile::Kind::NotAFile:
            return fail(db, Result::NotOurs, QStringLiteral("%1 不是一个文件。").arg(shown(path)), error);
        case DatabaseFile::Kind::Empty:
            return fail(db, Result::NotOurs,
                        QStringLiteral("数据库文件 %1 是空的（0 字节），其中没有任何数据。").arg(shown(path)),
                        error);
        case DatabaseFile::Kind::Foreign:
            return fail(db, Result::NotOurs, QStringLiteral("文件 %1 不是本程序的数据库。").arg(shown(path)),
                        error);
        case DatabaseFile::Kind::Sqlite: {
            QString why;
            const Result probed = probe(path, &why);
            if (probed != Result::Opened)
                return fail(db, probed, why, error);
            break;
        }
        }
    }
    if (!db.open(settings)) {
        const QString why = settings.engine == ConnectionSettings::Engine::Sqlite
                                ? QStringLiteral("无法打开数据库文件 %1（%2）。")
                                      .arg(shown(settings.sqliteFile), db.lastError())
                                : db.lastError();
        return fail(db, Result::Unreachable, why, error);
    }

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
    if (!Schema::upgrade(db, &why))
        return fail(db, Result::NotOurs, why, error);
    return Result::Opened;
}

bool createNew(Database& db, const ConnectionSettings& settings, QString* error)
{
    const bool file = settings.engine == ConnectionSettings::Engine::Sqlite;
    if (file && QFileInfo::exists(settings.sqliteFile)) {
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
    return open(db, settings, true, error) == Result::Created;
}

bool discardNew(Database& db, const ConnectionSettings& settings)
{
    db.close();
    if (settings.engine != ConnectionSettings::Engine::Sqlite)
        return false;
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(settings.sqliteFile + suffix);
    return true;
}

} // namespace DatabaseOpener
