#pragma once

#include "data/dialect.h"

class SqliteDialect final : public Dialect {
public:
    enum class Journal {
        WriteAheadLog, // readers and one writer at once, for workstations on one machine
        Rollback,      // a file on a network file system, where the write-ahead log is unsafe
        Unchanged,     // a read-only file: nothing may be written to it, its journal mode neither
    };
    explicit SqliteDialect(Journal journal = Journal::WriteAheadLog) : m_journal(journal) {}

    Kind kind() const override { return Kind::Sqlite; }
    QString driverName() const override;
    QString columnType(ColumnType type, int width) const override;
    QStringList schemaPreamble() const override;
    QStringList sessionSetup() const override;
    QStringList sessionPresence() const override;
    QString likeOperator() const override;
    QString boolLiteral(bool value) const override;
    QString daysBetween(const QString& from, const QString& to) const override;
    QString monthsBetween(const QString& from, const QString& to) const override;
    QString dayOfYear(const QString& date) const override;
    QString today() const override;
    QString asText(const QString& expr) const override;
    int maxBoundValues() const override { return 32766; } // the default limit of SQLite 3.32 and later
    QString queryPlan(const QString& sql) const override;
    QString noCase(const QString& expr) const override;
    QString readInOrder(const QString& condition) const override;
    bool insertReturnsId() const override { return false; }
    bool isUniqueViolation(const QSqlError& error) const override;
    QStringList readOnlyTransaction() const override;
    QString beginWriting() const override { return QStringLiteral("BEGIN IMMEDIATE"); }
    Access access(const QSqlQuery& prepared) const override;
    QStringList compactStatements() const override;
    std::unique_ptr<DatabaseBackup> backup() const override;
    QStringList bulkLoadSetup() const override;
    QStringList bulkLoadFinish() const override;
    QVariant fromStorage(const QVariant& value, ColumnType type) const override;

private:
    Journal m_journal;
};
