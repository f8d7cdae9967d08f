/*
 * Manages one named QSqlDatabase connection per Database object. Every statement goes through exec
 * or execNamed, which convert each value with toBindable before binding it. open picks the
 * dialect; for SQLite it also picks the journal mode, based on whether the file is read-only or on
 * a network file system. It then runs the dialect's session statements, and any failing step
 * leaves the connection closed with the error in m_lastError. begin, commit, rollback and close
 * keep m_inTransaction in step, and Transaction wraps them so that leaving a scope rolls back
 * anything not committed.
 */
#include "data/database.h"

#include "data/database_file.h"
#include "data/postgres_dialect.h"
#include "data/sqlite_dialect.h"

#include <QAtomicInt>
#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <QSqlDriver>
#include <QStringList>

namespace {
// The counter is shared by all instances, so each Database registers its own name in Qt's global
// connection registry. The atomic increment keeps the names distinct across threads.
QAtomicInt connectionCounter;
}

Database::Database()
    : m_name(QStringLiteral("corvalin_%1").arg(connectionCounter.fetchAndAddRelaxed(1))),
      m_dialect(std::make_unique<SqliteDialect>())
{
}

Database::~Database()
{
    close();
}

bool Database::open(const ConnectionSettings& settings)
{
    // Closing first removes any earlier connection under m_name before addDatabase registers it
    // again. It also clears the transaction flag.
    close();
    m_settings = settings;
    // Both flags are reset, so a PostgreSQL connection opened after an SQLite file does not
    // inherit them.
    m_readOnly = false;
    m_networkFolder = false;
    if (settings.engine == ConnectionSettings::Engine::Postgres) {
        m_dialect = std::make_unique<PostgresDialect>();
    } else {
        m_readOnly = DatabaseFile::isReadOnly(settings.sqliteFile);
        m_networkFolder = DatabaseFile::onNetworkFileSystem(QFileInfo(settings.sqliteFile).absolutePath());
        using Journal = SqliteDialect::Journal;
        // A read-only file keeps its journal unchanged even on a network share. Otherwise a
        // network folder uses Rollback and a local file uses WriteAheadLog.
        m_dialect = std::make_unique<SqliteDialect>(m_readOnly        ? Journal::Unchanged
                                                    : m_networkFolder ? Journal::Rollback
                                                                      : Journal::WriteAheadLog);
    }

    QSqlDatabase db = QSqlDatabase::addDatabase(m_dialect->driverName(), m_name);
    // The connection is not valid when the driver cannot be loaded. The registered name is removed
    // so that a later open can add it again.
    if (!db.isValid()) {
        setError(QSqlError(QStringLiteral("database driver %1 is not available").arg(m_dialect->driverName()),
                           {}, QSqlError::ConnectionError));
        QSqlDatabase::removeDatabase(m_name);
        return false;
    }
    if (settings.engine == ConnectionSettings::Engine::Postgres) {
        db.setHostName(settings.host);
        db.setPort(settings.port);
        db.setDatabaseName(settings.databaseName);
        db.setUserName(settings.user);
        if (!settings.password.isEmpty())
            db.setPassword(settings.password);
        // With connect_timeout=10, an unreachable server fails after ten seconds.
        db.setConnectOptions(QStringLiteral("connect_timeout=10"));
    } else {
        db.setDatabaseName(settings.sqliteFile);
        // The busy timeout lets SQLite wait up to 10000 ms for another connection's lock before
        // reporting busy. A read-only file also gets the read-only open flag.
        db.setConnectOptions(m_readOnly ? QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000;QSQLITE_OPEN_READONLY")
                                        : QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    }
    if (!db.open()) {
        setError(db.lastError());
        // This handle is dropped before removeDatabase, because Qt warns that the connection is
        // still in use while a QSqlDatabase copy refers to it.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
        return false;
    }
    QStringList setup = m_dialect->sessionSetup();
    if (!settings.schema.isEmpty())
        setup << QStringLiteral("SET search_path TO %1, public").arg(settings.schema);
    setup << m_dialect->sessionPresence();
    for (const QString& statement : setup) {
        if (!exec(statement)) {
            // The error is copied before close() and written back afterwards, so lastError()
            // reports the failed setup statement.
            const QSqlError error = m_lastError;
            close();
            m_lastError = error;
            return false;
        }
    }
    // Clearing the error on success keeps a stale one from an earlier attempt from being reported.
    m_lastError = QSqlError();
    return true;
}

void Database::close()
{
    if (!QSqlDatabase::contains(m_name))
        return;
    {
        // The block destroys this handle before removeDatabase. Passing false fetches the
        // connection without reopening it.
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
    // A transaction ends with its connection, so the flag is reset here even though no rollback
    // was issued.
    m_inTransaction = false;
}

bool Database::isOpen() const
{
    return QSqlDatabase::contains(m_name) && QSqlDatabase::database(m_name, false).isOpen();
}

QSqlDatabase Database::connection() const
{
    return QSqlDatabase::database(m_name, false);
}

QVariant Database::toBindable(const QVariant& value) const
{
    if (!value.isValid())
        return value;
    switch (value.typeId()) {
    case QMetaType::QDate:
    case QMetaType::QDateTime: {
        const QDate date = value.typeId() == QMetaType::QDate ? value.toDate() : value.toDateTime().date();
        // An invalid date, or a null QDate or QDateTime, is bound as a typed NULL: a null string
        // on SQLite, where dates are text, and a null QDate on other engines.
        if (!date.isValid() || value.isNull())
            return QVariant(m_dialect->kind() == Dialect::Kind::Sqlite ? QMetaType(QMetaType::QString)
                                                                        : QMetaType(QMetaType::QDate));
        if (m_dialect->kind() == Dialect::Kind::Sqlite)
            return date.toString(QStringLiteral("yyyy-MM-dd"));
        return date;
    }
    case QMetaType::QString:
        if (value.toString().isNull())
            return QString(QLatin1String(""));
        return value;
    case QMetaType::Bool:
        // On SQLite, true and false are bound as 1 and 0.
        if (m_dialect->kind() == Dialect::Kind::Sqlite)
            return value.toBool() ? 1 : 0;
        return value;
    default:
        return value;
    }
}

QVariant Database::fromStorage(const QVariant& value, ColumnType type) const
{
    return m_dialect->fromStorage(value, type);
}

QSqlQuery Database::createQuery() const
{
    QSqlQuery query(connection());
    query.setForwardOnly(m_dialect->kind() == Dialect::Kind::Sqlite);
    return query;
}

bool Database::prepare(QSqlQuery& query, const QString& sql)
{
    if (!query.prepare(sql)) {
        setError(query.lastError());
        return false;
    }
    return true;
}

std::optional<QSqlQuery> Database::exec(const QString& sql, const QVariantList& values)
{
    if (!isOpen()) {
        setError(QSqlError(QStringLiteral("the database is not open"), {}, QSqlError::ConnectionError));
        return std::nullopt;
    }
    QSqlQuery query = createQuery();
    // Without values the statement runs directly, with no prepare step. With values it is
    // prepared, and the values are bound by position in list order.
    if (values.isEmpty()) {
        if (!query.exec(sql)) {
            setError(query.lastError());
            return std::nullopt;
        }
        return query;
    }
    if (!prepare(query, sql))
        return std::nullopt;
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, toBindable(values.at(i)));
    if (!query.exec()) {
        setError(query.lastError());
        return std::nullopt;
    }
    return query;
}

std::optional<QSqlQuery> Database::execNamed(const QString& sql, const QVariantMap& values)
{
    if (!isOpen()) {
        setError(QSqlError(QStringLiteral("the database is not open"), {}, QSqlError::ConnectionError));
        return std::nullopt;
    }
    QSqlQuery query = createQuery();
    if (!prepare(query, sql))
        return std::nullopt;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        // Keys may be given with or without the leading colon: "id" and ":id" bind the same
        // placeholder.
        const QString name = it.key().startsWith(QLatin1Char(':')) ? it.key() : QLatin1Char(':') + it.key();
        query.bindValue(name, toBindable(it.value()));
    }
    if (!query.exec()) {
        setError(query.lastError());
        return std::nullopt;
    }
    return query;
}

std::optional<QVariant> Database::scalar(const QString& sql, const QVariantList& values)
{
    auto query = exec(sql, values);
    if (!query)
        return std::nullopt;
    // A successful query with no row gives an invalid QVariant rather than nullopt, so callers can
    // tell "no row" from "failed".
    if (!query->next())
        return QVariant();
    return query->value(0);
}

std::optional<qint64> Database::insert(const QString& table, const SqlValues& values, const QString& idColumn)
{
    QStringList columns;
    QStringList marks;
    QVariantList bound;
    for (const auto& [column, value] : values) {
        columns << column;
        marks << QStringLiteral("?");
        bound << value;
    }
    // With no values the row takes every column default. Otherwise there is one ? per column, in
    // the order the values are iterated, matching the order of bound.
    QString sql = columns.isEmpty()
                      ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)
                      : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    // Where the dialect supports RETURNING, the new identity is read from the result row;
    // otherwise it comes from the driver's lastInsertId.
    if (m_dialect->insertReturnsId())
        sql += QStringLiteral(" RETURNING ") + idColumn;
    auto query = exec(sql, bound);
    if (!query)
        return std::nullopt;
    if (m_dialect->insertReturnsId()) {
        if (!query->next()) {
            setError(QSqlError(QStringLiteral("the insert returned no identity"), {}, QSqlError::StatementError));
            return std::nullopt;
        }
        return query->value(0).toLongLong();
    }
    return query->lastInsertId().toLongLong();
}

bool Database::update(const QString& table, const SqlValues& values, const QString& keyColumn,
                      const QVariant& key)
{
    // Having nothing to set counts as success, and no statement is sent.
    if (values.isEmpty())
        return true;
    QStringList assignments;
    QVariantList bound;
    for (const auto& [column, value] : values) {
        assignments << column + QStringLiteral(" = ?");
        bound << value;
    }
    // The key is bound last because the WHERE placeholder follows every SET placeholder.
    bound << key;
    return exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                    .arg(table, assignments.join(QStringLiteral(", ")), keyColumn),
                bound)
        .has_value();
}

bool Database::beginTransaction()
{
    // A read-only file takes no write lock: its transactions can only read.
    return begin(m_dialect && !m_readOnly ? m_dialect->beginWriting() : QString());
}

bool Database::begin(const QString& statement)
{
    // Only one level is allowed: a second begin while a transaction is open, or a begin on a
    // closed connection, returns false without setting an error.
    if (m_inTransaction || !isOpen())
        return false;
    QSqlDatabase db = connection();
    if (statement.isEmpty()) {
        if (!db.transaction()) {
            setError(db.lastError());
            return false;
        }
    } else {
        QSqlQuery begin(db);
        if (!begin.exec(statement)) {
            setError(begin.lastError());
            return false;
        }
    }
    m_inTransaction = true;
    return true;
}

bool Database::beginReadOnlyTransaction()
{
    if (m_inTransaction) {
        // Inside the caller's transaction the statement could not be kept from writing.
        setError(QSqlError(QStringLiteral("a transaction is already running"), {}, QSqlError::TransactionError));
        return false;
    }
    // A plain BEGIN: a transaction that only reads never waits for a writer.
    if (!begin(QString()))
        return false;
    // The dialect's read-only statements run inside the open transaction. If one fails, the
    // transaction is rolled back and the failing statement's error is restored over anything
    // rollback records.
    for (const QString& statement : m_dialect->readOnlyTransaction()) {
        if (!exec(statement)) {
            const QSqlError error = m_lastError;
            rollback();
            setError(error);
            return false;
        }
    }
    return true;
}

std::optional<Dialect::Access> Database::statementAccess(const QString& sql)
{
    QSqlQuery query = createQuery();
    if (!prepare(query, sql))
        return std::nullopt;
    // The statement is only prepared, never executed. finish() releases it before access is
    // returned.
    const Dialect::Access access = m_dialect->access(query);
    query.finish();
    return access;
}

bool Database::commit()
{
    if (!m_inTransaction)
        return false;
    QSqlDatabase db = connection();
    // When the commit fails, m_inTransaction stays true, so a following rollback() still runs;
    // Transaction::commit depends on this.
    if (!db.commit()) {
        setError(db.lastError());
        return false;
    }
    m_inTransaction = false;
    return true;
}

bool Database::rollback()
{
    if (!m_inTransaction)
        return false;
    QSqlDatabase db = connection();
    // The flag is cleared before the driver call, so even a failed rollback leaves the object
    // ready for a new begin.
    m_inTransaction = false;
    if (!db.rollback()) {
        setError(db.lastError());
        return false;
    }
    return true;
}

bool Database::compact()
{
    if (m_inTransaction) {
        setError(QSqlError(QStringLiteral("cannot compact inside a transaction"), {}, QSqlError::TransactionError));
        return false;
    }
    // The dialect's statements run in order, and the first failure stops the rest.
    for (const QString& statement : m_dialect->compactStatements()) {
        auto query = exec(statement);
        if (!query)
            return false;
        // An integrity check answers "ok" in its only row when the file is sound.
        if (statement.contains(QLatin1String("integrity_check")) && query->next()
            && query->value(0).toString() != QLatin1String("ok")) {
            setError(QSqlError(QStringLiteral("integrity check failed: %1").arg(query->value(0).toString()), {},
                               QSqlError::StatementError));
            return false;
        }
    }
    return true;
}

QString Database::lastError() const
{
    const QString database = m_lastError.databaseText().trimmed();
    const QString driver = m_lastError.driverText().trimmed();
    // When both texts are present the result is "driver: database"; otherwise it is whichever is
    // non-empty, or empty when there is no error.
    if (database.isEmpty())
        return driver;
    if (driver.isEmpty())
        return database;
    return driver + QStringLiteral(": ") + database;
}

bool Database::lastErrorIsUniqueViolation() const
{
    // An invalid QSqlError (no error recorded) never counts as a unique violation.
    return m_lastError.isValid() && m_dialect->isUniqueViolation(m_lastError);
}

void Database::setError(const QSqlError& error)
{
    m_lastError = error;
}

Transaction::Transaction(Database& db) : m_db(db)
{
    // If begin fails because a transaction is already open or the connection is closed, this
    // object stays inactive. Its destructor then leaves the outer transaction alone.
    m_active = m_db.beginTransaction();
}

Transaction::~Transaction()
{
    if (m_active)
        m_db.rollback();
}

bool Transaction::commit()
{
    if (!m_active)
        return false;
    // m_active is cleared first so the destructor never rolls back after this call; a failed
    // commit is rolled back here instead.
    m_active = false;
    if (m_db.commit())
        return true;
    m_db.rollback();
    return false;
}

void Transaction::rollback()
{
    if (m_active)
        m_db.rollback();
    m_active = false;
}
