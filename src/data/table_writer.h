#pragma once

#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>

class Database;

// Appends many rows to one table quickly on both engines. Rows are sent many at a time in one
// multi-row INSERT (one round trip to a server for a whole batch instead of one per row), through
// a statement prepared once; every `rowsPerTransaction` rows are committed, so that loading a
// large table neither holds one huge transaction nor commits row by row. When the caller already
// holds a transaction the writer works inside it and commits nothing.
//
// A failing row is reported when its batch is written (by a later insert() or by finish()); the
// rows of the failed batch and of the open transaction are then rolled back.
class TableWriter {
public:
    TableWriter(Database& db, const QString& table, const QStringList& columns,
                int rowsPerTransaction = 50000);
    ~TableWriter();
    TableWriter(const TableWriter&) = delete;
    TableWriter& operator=(const TableWriter&) = delete;

    // Values in the order of the columns; dates as QDate, flags as bool.
    bool insert(const QVariantList& values);
    // Writes and commits the rows not yet written.
    bool finish();

    // Rows written to the database so far.
    qint64 rows() const { return m_rows; }
    int rowsPerStatement() const { return m_rowsPerStatement; }
    QString lastError() const { return m_error; }

private:
    QString statement(int rows) const;
    bool begin();
    bool flush();
    bool fail(const QString& error);

    Database& m_db;
    QString m_table;
    QStringList m_columns;
    int m_rowsPerTransaction;
    int m_rowsPerStatement;
    QSqlQuery m_query; // prepared for a full batch
    bool m_prepared = false;
    bool m_open = false; // a transaction of this writer is open
    bool m_callersTransaction = false;
    QVariantList m_pending; // values of the rows not yet written
    int m_rowsInTransaction = 0;
    qint64 m_rows = 0;
    QString m_error;
};
