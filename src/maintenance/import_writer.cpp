/*
 * Inserts an ImportPreview's rows into its table inside one transaction. write() first lists the
 * columns to bind: each mapped field, then the code column for tables with a code series, and for
 * t_client a status column, an operator column and every date column in the schema. It then works
 * out where numbered codes continue and sends the rows in batches through one prepared multi-row
 * INSERT. Each unfilled value is filled with a generated code, an order default or an empty value
 * of the column's type. A failure or a stop returns before commit.
 */
#include "maintenance/import_writer.h"

#include "data/data_services.h"
#include "data/database.h"
#include "data/schema.h"
#include "data/sql_value.h"
#include "maintenance/import_preview.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace {

bool isNumbered(const QString& code, int width)
{
    // Only ASCII digits count, and only at exactly the series width, so "00012" is not numbered in
    // a width-6 series.
    return code.size() == width
           && std::all_of(code.cbegin(), code.cend(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

QVariant emptyValue(const QString& table, const QString& column)
{
    // A column that Schema does not know falls back to empty text.
    switch (Schema::columnType(table, column).value_or(ColumnType::Text)) {
    case ColumnType::Double:
        return 0.0;
    case ColumnType::Long:
    case ColumnType::Integer:
        return 0;
    case ColumnType::Bool:
        return false;
    case ColumnType::Date:
        return SqlDates::noDate();
    default:
        return QStringLiteral("");
    }
}

} // namespace

namespace ImportWriter {

std::optional<CodeSeries> codeSeries(const QString& table)
{
    // Table names match regardless of case.
    if (table.compare(QLatin1String("t_client"), Qt::CaseInsensitive) == 0)
        return CodeSeries{QStringLiteral("F_code"), 8};
    if (table.compare(QLatin1String("t_goods"), Qt::CaseInsensitive) == 0)
        return CodeSeries{QStringLiteral("F_code"), 6};
    return std::nullopt;
}

std::optional<int> write(Database& db, const ImportPreview& preview, const Options& options, const Progress& progress,
                         QString* error)
{
    auto fail = [&](const QString& why) -> std::optional<int> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    const QString table = preview.table();
    if (!Schema::table(table))
        return fail(QStringLiteral("no table %1").arg(table));

    // The columns written: every field that the mapping fills, the code, and for orders the
    // columns a new order always has.
    QStringList columns;
    QList<int> sourceField; // field index per column, -1 for a column of our own
    auto addColumn = [&](const QString& column, int field) {
        // Names compare regardless of case and the first one wins, so a mapped F_code keeps its
        // field index and a later code or order column of the same name is not added again.
        for (const QString& c : std::as_const(columns)) {
            if (c.compare(column, Qt::CaseInsensitive) == 0)
                return;
        }
        columns << column;
        sourceField << field;
    };
    for (int f = 0; f < preview.fields().size(); ++f) {
        if (!preview.fields().at(f).column.isEmpty())
            addColumn(preview.fields().at(f).field, f);
    }
    const auto series = codeSeries(table);
    int codeColumn = -1;
    if (series) {
        addColumn(series->column, -1);
        // The scan finds the code column whether it came from the mapping or from the addColumn
        // call above.
        for (int i = 0; i < columns.size(); ++i) {
            if (columns.at(i).compare(series->column, Qt::CaseInsensitive) == 0)
                codeColumn = i;
        }
    }
    const bool orders = table.compare(QLatin1String("t_client"), Qt::CaseInsensitive) == 0;
    if (orders) {
        addColumn(QStringLiteral("F_status"), -1);
        addColumn(QStringLiteral("F_OperName"), -1);
        for (const ColumnDef& c : Schema::table(table)->columns) {
            if (c.type == ColumnType::Date)
                addColumn(QString::fromLatin1(c.name), -1);
        }
    }
    // With nothing to write, the function still reports progress(0, 0) and returns 0, without
    // opening a transaction.
    if (columns.isEmpty() || preview.rows().isEmpty()) {
        if (progress)
            progress(0, 0);
        return 0;
    }

    Transaction transaction(db);
    if (!transaction.isActive())
        return fail(db.lastError());

    // Numbered codes continue after the greatest stored or imported one of the width.
    QString nextCode;
    QSet<QString> imported;
    if (series) {
        const int codeField = sourceField.at(codeColumn);
        for (const QVariantList& row : preview.rows()) {
            // Every imported code is collected, numbered or not, so generated codes skip any value
            // the import itself brings.
            if (codeField >= 0 && row.at(codeField).isValid())
                imported.insert(row.at(codeField).toString());
        }
        const auto stored = db.scalar(DataServices::highestCodeQuery(table, series->column, series->width));
        if (!stored)
            return fail(db.lastError());
        QString highest = stored->toString();
        for (const QString& code : std::as_const(imported)) {
            // Digit strings of the same width compare as text in numeric order: "000120" is
            // greater than "000099".
            if (isNumbered(code, series->width) && code > highest)
                highest = code;
        }
        nextCode = highest;
    }

    // A few rows to a statement, prepared once and run again for every batch: drivers bind each
    // value by position, at a cost that grows with the square of the values in one statement.
    const qsizetype perStatement = std::clamp<qsizetype>(400 / columns.size(), 1, 50);
    // Each row gets one placeholder group, such as (?,?,?) for three columns, and the statement
    // repeats that group once per row.
    const QString marks = QLatin1Char('(') + QStringList(columns.size(), QStringLiteral("?")).join(QLatin1Char(',')) + QLatin1Char(')');
    const QString head = QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(table, columns.join(QStringLiteral(", ")));
    QSqlQuery statement = db.createQuery();
    qsizetype prepared = 0;
    const qint64 total = preview.rows().size();
    qint64 done = 0;
    while (done < total) {
        // Batches take perStatement rows, which is 400 divided by the column count and held
        // between 1 and 50: 10 columns give 40 rows, or 400 values, per statement; 3 columns would
        // give 133, held to 50.
        const qsizetype count = qMin<qsizetype>(perStatement, total - done);
        // The statement is prepared again only when the batch size changes, which happens on the
        // first batch and on a shorter last one: 95 rows at 40 per batch give batches of 40, 40
        // and 15, and two prepares.
        if (count != prepared) {
            if (!statement.prepare(head + QStringList(count, marks).join(QStringLiteral(", "))))
                return fail(statement.lastError().text());
            prepared = count;
        }
        // Positions run in the same order as the placeholder groups: row by row, and column by
        // column within a row.
        int position = 0;
        for (qsizetype r = done; r < done + count; ++r) {
            const QVariantList& row = preview.rows().at(r);
            for (int c = 0; c < columns.size(); ++c) {
                const int field = sourceField.at(c);
                QVariant value = field >= 0 ? row.at(field) : QVariant();
                if (c == codeColumn && !value.isValid()) {
                    // The code is incremented before it is checked, so the first generated code is
                    // one past the highest; the loop repeats while the result is already an
                    // imported code.
                    do {
                        const auto next = DataServices::incrementCode(nextCode, series->width);
                        if (!next)
                            return fail(QStringLiteral("no free code after %1").arg(nextCode));
                        nextCode = *next;
                    } while (imported.contains(nextCode));
                    value = nextCode;
                } else if (!value.isValid() && orders && columns.at(c) == QLatin1String("F_status")) {
                    value = QStringLiteral("未服务");
                } else if (!value.isValid() && orders && columns.at(c) == QLatin1String("F_OperName")) {
                    value = options.operatorName;
                } else if (!value.isValid()) {
                    value = emptyValue(table, columns.at(c));
                }
                statement.bindValue(position++, db.toBindable(value));
            }
        }
        if (!statement.exec())
            return fail(statement.lastError().text());
        done += count;
        // Progress is reported after each executed batch; a stop returns before commit, so none of
        // the batches already sent are committed.
        if (progress && !progress(done, total))
            return fail(QStringLiteral("stopped"));
    }
    statement.finish();
    if (!transaction.commit())
        return fail(db.lastError());
    // The count is every preview row, since each row was bound into some batch.
    return int(total);
}

} // namespace ImportWriter
