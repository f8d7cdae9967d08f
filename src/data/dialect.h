#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class DatabaseBackup;
class QSqlError;
class QSqlQuery;
class QVariant;

// Column types of the data model, independent of the engine.
enum class ColumnType { AutoId, Text, Memo, Double, Long, Integer, Bool, Date, Blob };

// Everything that differs between the database engines. Code outside src/data asks the
// dialect for an SQL fragment instead of testing which engine it runs on.
class Dialect {
public:
    enum class Kind { Sqlite, Postgres };

    virtual ~Dialect() = default;

    virtual Kind kind() const = 0;
    virtual QString driverName() const = 0;

    // DDL type of a column; text compares without regard to ASCII case on every engine.
    virtual QString columnType(ColumnType type, int width) const = 0;
    // Statements run once when a new database is created, before any table.
    virtual QStringList schemaPreamble() const = 0;
    // Statements run on every new connection.
    virtual QStringList sessionSetup() const = 0;
    // Statements run on every new connection once its schema is chosen, marking it as a
    // workstation that has the database open (a restore refuses while another one does).
    virtual QStringList sessionPresence() const = 0;

    // Case-insensitive pattern match operator ("LIKE" or "ILIKE").
    virtual QString likeOperator() const = 0;
    virtual QString boolLiteral(bool value) const = 0;
    // Whole days from `from` to `to` (positive when `to` is later).
    virtual QString daysBetween(const QString& from, const QString& to) const = 0;
    // Calendar months from `from` to `to`, counted as (year difference * 12 + month difference).
    virtual QString monthsBetween(const QString& from, const QString& to) const = 0;
    // Day of the year, 1 to 366.
    virtual QString dayOfYear(const QString& date) const = 0;
    virtual QString today() const = 0;
    // Text form of a value for concatenation ("cast(x as text)").
    virtual QString asText(const QString& expr) const = 0;
    // A text expression compared, grouped and sorted without regard to ASCII letter case, as text
    // columns are; computed text (coalesce(F_FWemp, '')) would otherwise lose its column's rule.
    virtual QString noCase(const QString& expr) const = 0;
    // The condition of a statement that should read its rows in the order of its ORDER BY's
    // index and hand over the first ones at once, rather than find every match through an index
    // on the condition and sort them all first.
    virtual QString readInOrder(const QString& condition) const = 0;
    // True when INSERT ... RETURNING gives the new row identity (else lastInsertId does).
    virtual bool insertReturnsId() const = 0;
    // The most values one statement may bind (a multi-row INSERT stays below it).
    virtual int maxBoundValues() const = 0;

    virtual bool isUniqueViolation(const QSqlError& error) const = 0;
    // The statement that shows how the engine runs `sql` (EXPLAIN QUERY PLAN, EXPLAIN); the
    // plan's text is in the last column of its rows.
    virtual QString queryPlan(const QString& sql) const = 0;

    // For statements that come from the data rather than from the program (Database::
    // beginReadOnlyTransaction, Database::statementAccess).
    enum class Access { ReadsOnly, Writes, Unknown };
    // Statements run right after BEGIN so that the transaction can write nothing; empty where the
    // engine checks each prepared statement instead.
    virtual QStringList readOnlyTransaction() const = 0;
    // The statement that starts a transaction that may write; empty for the driver's own BEGIN.
    // SQLite takes the write lock at once, waiting for another writer, so that a transaction that
    // reads before it writes cannot fail at its first write because another connection committed
    // after its read (the snapshot it read from is then stale and SQLite refuses the write at once).
    virtual QString beginWriting() const { return {}; }
    // Whether a prepared statement only reads and returns rows: ReadsOnly or Writes where the
    // engine can tell before running it, else Unknown (a read-only transaction then guards).
    virtual Access access(const QSqlQuery& prepared) const = 0;
    // Statements that compact and repair the database; run outside any transaction.
    virtual QStringList compactStatements() const = 0;
    // Statements that speed up filling a new database on this connection, trading durability:
    // only for a database that is thrown away when filling it fails (the demo shop).
    virtual QStringList bulkLoadSetup() const = 0;
    // Statements that end such a load: the database is left as a normal start would find it.
    virtual QStringList bulkLoadFinish() const = 0;

    // How this engine copies the whole database consistently and puts a copy back.
    virtual std::unique_ptr<DatabaseBackup> backup() const = 0;

    // Converts a value read from the driver to its model type (dates stored as text on SQLite).
    virtual QVariant fromStorage(const QVariant& value, ColumnType type) const = 0;
};
