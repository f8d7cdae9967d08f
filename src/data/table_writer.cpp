#include "data/table_writer.h"

#include "data/database.h"

#include <QSqlError>

namespace {
// Enough rows that a server's round trips no longer count (32 rows per statement remove 97% of
// them); more would not help a server and cost SQLite more per row (measured with the demo shop:
// 256 rows took SQLite 60% more time than one).
constexpr int kMaxRowsPerStatement = 32;
} // namespace

TableWriter::TableWriter(Database& db, const QString& table, const QStringList& columns,
                         int rowsPerTransaction)
    : m_db(db), m_table(table), m_columns(columns), m_rowsPerTransaction(qMax(1, rowsPerTransaction))
{
    const int columnCount = qMax(1, int(columns.size()));
    m_rowsPerStatement = qBound(1, db.dialect().maxBoundValues() / columnCount, kMaxRowsPerStatement);
    m_pending.reserve(m_rowsPerStatement * columnCount);
}

TableWriter::~TableWriter()
{
    m_query = QSqlQuery();
    if (m_open && m_db.inTransaction())
        m_db.rollback();
}

QString TableWriter::statement(int rows) const
{
    const QString row = QLatin1Char('(') +
                        QStringList(m_columns.size(), QStringLiteral("?")).join(QLatin1Char(',')) +
                        QLatin1Char(')');
    return QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
        .arg(m_table, m_columns.join(QStringLiteral(", ")), QStringList(rows, row).join(QLatin1Char(',')));
}

bool TableWriter::begin()
{
    if (m_db.inTransaction()) {
        m_callersTransaction = true;
        return true;
    }
    if (!m_db.beginTransaction())
        return fail(m_db.lastError());
    m_open = true;
    m_rowsInTransaction = 0;
    return true;
}

bool TableWriter::flush()
{
    if (m_pending.isEmpty())
        return true;
    const int rows = int(m_pending.size() / m_columns.size());
    if (!m_open && !m_callersTransaction && !begin())
        return false;
    // Full batches reuse one prepared statement; only the last, shorter one is prepared apart.
    QSqlQuery partial;
    QSqlQuery* query = &m_query;
    if (rows == m_rowsPerStatement) {
        if (!m_prepared) {
            m_query = QSqlQuery(m_db.connection());
            m_query.setForwardOnly(true);
            if (!m_query.prepare(statement(rows)))
                return fail(m_query.lastError().text());
            m_prepared = true;
        }
    } else {
        partial = QSqlQuery(m_db.connection());
        partial.setForwardOnly(true);
        if (!partial.prepare(statement(rows)))
            return fail(partial.lastError().text());
        query = &partial;
    }
    for (int i = 0; i < m_pending.size(); ++i)
        query->bindValue(i, m_db.toBindable(m_pending.at(i)));
    if (!query->exec())
        return fail(query->lastError().text());
    m_pending.clear();
    m_rows += rows;
    m_rowsInTransaction += rows;
    if (m_open && m_rowsInTransaction >= m_rowsPerTransaction) {
        m_open = false;
        if (!m_db.commit())
            return fail(m_db.lastError());
    }
    return true;
}

bool TableWriter::insert(const QVariantList& values)
{
    if (!m_error.isEmpty())
        return false;
    if (m_columns.isEmpty() || values.size() != m_columns.size())
        return fail(QStringLiteral("%1 values for %2 columns").arg(values.size()).arg(m_columns.size()));
    m_pending += values;
    if (m_pending.size() >= m_rowsPerStatement * m_columns.size())
        return flush();
    return true;
}

bool TableWriter::finish()
{
    if (!m_error.isEmpty())
        return false;
    if (!flush())
        return false;
    if (!m_open)
        return true;
    m_open = false;
    if (!m_db.commit())
        return fail(m_db.lastError());
    return true;
}

bool TableWriter::fail(const QString& error)
{
    m_error = QStringLiteral("%1: %2").arg(m_table, error);
    m_pending.clear();
    // A failed commit leaves the transaction open as well. The caller's own transaction is the
    // caller's to roll back.
    if (m_open && m_db.inTransaction())
        m_db.rollback();
    m_open = false;
    return false;
}
