#include "data/sqlite_dialect.h"

#include "data/sqlite_backup.h"

#include "data/sql_value.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlResult>
#include <QVariant>

#include <sqlite3.h>

QString SqliteDialect::driverName() const
{
    return QStringLiteral("QSQLITE");
}

QString SqliteDialect::columnType(ColumnType type, int) const
{
    switch (type) {
    case ColumnType::AutoId:
        return QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
    case ColumnType::Text:
    case ColumnType::Memo:
        return QStringLiteral("TEXT COLLATE NOCASE");
    case ColumnType::Double:
        return QStringLiteral("DOUBLE DEFAULT 0");
    case ColumnType::Long:
    case ColumnType::Integer:
        return QStringLiteral("INTEGER DEFAULT 0");
    case ColumnType::Bool:
        return QStringLiteral("BOOLEAN DEFAULT 0");
    case ColumnType::Date:
        // Stored as 'yyyy-MM-dd' text, which sorts and compares as dates do.
        return QStringLiteral("DATE");
    case ColumnType::Blob:
        return QStringLiteral("BLOB");
    }
    return QStringLiteral("TEXT");
}

QStringList SqliteDialect::schemaPreamble() const
{
    return {};
}

QStringList SqliteDialect::sessionSetup() const
{
    QStringList setup = {QStringLiteral("PRAGMA busy_timeout=10000"),
                         QStringLiteral("PRAGMA case_sensitive_like=OFF")};
    switch (m_journal) {
    case Journal::WriteAheadLog:
        // WAL lets readers and one writer work at once; a second instance waits instead of failing.
        setup.prepend(QStringLiteral("PRAGMA journal_mode=WAL"));
        break;
    case Journal::Rollback:
        // The write-ahead log's shared memory does not work across machines.
        setup.prepend(QStringLiteral("PRAGMA journal_mode=DELETE"));
        break;
    case Journal::Unchanged:
        break;
    }
    return setup;
}

QStringList SqliteDialect::sessionPresence() const
{
    // Nothing to mark: in write-ahead-log mode every connection holds a shared lock on the
    // file for as long as it is open, which is what a restore tests (see SqliteBackup).
    return {};
}

std::unique_ptr<DatabaseBackup> SqliteDialect::backup() const
{
    return std::make_unique<SqliteBackup>();
}

QString SqliteDialect::likeOperator() const
{
    return QStringLiteral("LIKE");
}

QString SqliteDialect::boolLiteral(bool value) const
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

QString SqliteDialect::daysBetween(const QString& from, const QString& to) const
{
    return QStringLiteral("cast(julianday(%2) - julianday(%1) as integer)").arg(from, to);
}

QString SqliteDialect::monthsBetween(const QString& from, const QString& to) const
{
    // Dates are stored as 'yyyy-MM-dd' text, so year and month are read off the text: a scan of
    // every order (the periodic-maintenance list) costs a third of what strftime() would.
    return QStringLiteral("((cast(substr(%2, 1, 4) as integer) - cast(substr(%1, 1, 4) as integer)) * 12"
                          " + cast(substr(%2, 6, 2) as integer) - cast(substr(%1, 6, 2) as integer))")
        .arg(from, to);
}

QString SqliteDialect::dayOfYear(const QString& date) const
{
    return QStringLiteral("cast(strftime('%j', %1) as integer)").arg(date);
}

QString SqliteDialect::today() const
{
    return QStringLiteral("date('now', 'localtime')");
}

QString SqliteDialect::asText(const QString& expr) const
{
    return QStringLiteral("cast(%1 as text)").arg(expr);
}

QString SqliteDialect::noCase(const QString& expr) const
{
    return QStringLiteral("(%1) COLLATE NOCASE").arg(expr);
}

QStringList SqliteDialect::readOnlyTransaction() const
{
    // Each statement is checked before it runs (access()).
    return {};
}

Dialect::Access SqliteDialect::access(const QSqlQuery& prepared) const
{
    // The driver's handle of a prepared statement is the engine's own: it knows whether the
    // statement can write. Transaction control (BEGIN, ...) and ATTACH count as reading there, so a
    // statement must also return columns.
    const QVariant handle = prepared.result() ? prepared.result()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3_stmt*") != 0)
        return Access::Unknown;
    sqlite3_stmt* statement = *static_cast<sqlite3_stmt* const*>(handle.constData());
    if (!statement)
        return Access::Unknown;
    return sqlite3_stmt_readonly(statement) && sqlite3_column_count(statement) > 0 ? Access::ReadsOnly
                                                                                   : Access::Writes;
}

bool SqliteDialect::isUniqueViolation(const QSqlError& error) const
{
    const QString code = error.nativeErrorCode();
    return code == QLatin1String("2067") || code == QLatin1String("1555")
        || error.databaseText().contains(QLatin1String("UNIQUE constraint failed"), Qt::CaseInsensitive);
}

QStringList SqliteDialect::compactStatements() const
{
    return {QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"), QStringLiteral("VACUUM"),
            QStringLiteral("PRAGMA integrity_check")};
}

QStringList SqliteDialect::bulkLoadSetup() const
{
    // A larger page cache keeps the indexes of the big tables in memory while they fill.
    return {QStringLiteral("PRAGMA synchronous=OFF"), QStringLiteral("PRAGMA cache_size=-262144"),
            QStringLiteral("PRAGMA temp_store=MEMORY")};
}

QStringList SqliteDialect::bulkLoadFinish() const
{
    // Fold the write-ahead log into the file, so that its size is the database's size.
    return {QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")};
}

QVariant SqliteDialect::fromStorage(const QVariant& value, ColumnType type) const
{
    if (value.isNull())
        return type == ColumnType::Date ? QVariant(QMetaType(QMetaType::QDate)) : value;
    switch (type) {
    case ColumnType::Date: {
        const QDate d = SqlDates::toDate(value);
        return d.isValid() ? QVariant(d) : QVariant(QMetaType(QMetaType::QDate));
    }
    case ColumnType::Bool:
        return QVariant(value.toLongLong() != 0);
    case ColumnType::Double:
        return QVariant(value.toDouble());
    default:
        return value;
    }
}

QString SqliteDialect::queryPlan(const QString& sql) const
{
    return QStringLiteral("EXPLAIN QUERY PLAN ") + sql;
}

QString SqliteDialect::readInOrder(const QString& condition) const
{
    // A condition inside CASE is no index condition, so the planner keeps to the ORDER BY's index.
    return QStringLiteral("(CASE WHEN %1 THEN 1 ELSE 0 END) = 1").arg(condition);
}
