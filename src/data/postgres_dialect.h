/*
 * Gives the shared data code PostgreSQL's answers to the Dialect questions: which driver to load,
 * how to spell column types, dates, case-insensitive matching and literals in SQL, what to run
 * when a session starts or a bulk load runs, and how to back up and restore.
 */
#pragma once

#include "data/dialect.h"

class PostgresDialect final : public Dialect {
public:
    Kind kind() const override { return Kind::Postgres; }
    QString driverName() const override;
    QString columnType(ColumnType type, int width) const override;
    QStringList schemaPreamble() const override;
    QStringList sessionSetup() const override;
    // The statements a connection runs to take the shared advisory lock keyed on presenceLockKey
    // and its schema's hash, which PostgresBackup::otherSessions counts so that a restore refuses
    // while another session holds it.
    QStringList sessionPresence() const override;
    QString likeOperator() const override;
    QString boolLiteral(bool value) const override;
    QString daysBetween(const QString& from, const QString& to) const override;
    QString monthsBetween(const QString& from, const QString& to) const override;
    QString dayOfYear(const QString& date) const override;
    QString today() const override;
    QString asText(const QString& expr) const override;
    int maxBoundValues() const override { return 65535; } // the protocol counts parameters in 16 bits
    QString queryPlan(const QString& sql) const override;
    QString noCase(const QString& expr) const override;
    QString readInOrder(const QString& condition) const override;
    bool insertReturnsId() const override { return true; }
    bool isUniqueViolation(const QSqlError& error) const override;
    QStringList readOnlyTransaction() const override;
    Access access(const QSqlQuery& prepared) const override;
    QStringList compactStatements() const override;
    std::unique_ptr<DatabaseBackup> backup() const override;
    QStringList bulkLoadSetup() const override;
    QStringList bulkLoadFinish() const override;
    QVariant fromStorage(const QVariant& value, ColumnType type) const override;
};
