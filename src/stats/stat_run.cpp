/*
 * Runs one statistics member against the database. It builds the member's statement, opens and
 * counts its rows, and lets the engine total columns. It also makes print requests, code-list
 * items and grid columns. open and sums each rebuild the statement from the member and values, so
 * their results match only while the values stay the same. Every failure comes back as an empty
 * optional, with the reason in the optional error string.
 */
#include "stats/stat_run.h"

#include "data/database.h"
#include "data/grid_formats.h"
#include "data/grid_layout_seed.h"
#include "data/grid_layout_store.h"
#include "data/login_state.h"
#include "data/record_set.h"
#include "data/value_list.h"
#include "print/report_captions.h"
#include "reference/code_list_source.h"
#include "stats/stat_values.h"

#include <QRegularExpression>

namespace {

// One name used both for the tie to the record set and as the report's data source.
const QString kReportSource = QStringLiteral("frDBDataSet1");

// Closes the record set, so a caller never keeps a half-opened one. It writes the reason only when
// error is given, and returns nullopt so callers can return it directly.
std::optional<qint64> failed(RecordSet& records, QString* error, const QString& why)
{
    records.close();
    if (error)
        *error = why;
    return std::nullopt;
}

} // namespace

StatStatement StatRun::statement(const StatMember& member, const StatValues& values, const Dialect& dialect,
                                 int reminderMonths)
{
    // An unavailable member gets a default statement with empty sql; open and sums test for that.
    if (!member.isAvailable())
        return {};
    return member.build(member, values, dialect, reminderMonths);
}

std::optional<qint64> StatRun::open(Database& db, const StatMember& member, const StatValues& values,
                                    int reminderMonths, RecordSet& records, QString* error)
{
    const StatStatement query = statement(member, values, db.dialect(), reminderMonths);
    if (query.sql.isEmpty())
        return failed(records, error, QStringLiteral("“%1”的统计尚未提供").arg(member.caption));
    // Field types are set before opening so they apply to the rows as they are read.
    for (const auto& [field, type] : query.fieldTypes)
        records.setFieldType(field, type);
    // Groups are few and read whole, by the statement as it is.
    records.setReadsWhole(query.grouped);
    if (query.grouped) {
        // Grouped results are opened with listSql and fetched completely, and the count is the
        // number of rows read.
        if (!records.open(db, query.listSql(), query.values) || !records.fetchAll())
            return failed(records, error, records.lastError());
        return records.rowCount();
    }
    // Detail lists are counted first; the count chooses the plan and is what open returns.
    const auto count = db.scalar(query.countSql(), query.values);
    if (!count)
        return failed(records, error, db.lastError());
    // Few rows are found through the indexes and sorted; many are read in their order, so that
    // the first screen comes without sorting them all.
    const qint64 rows = count->toLongLong();
    // For example, 2500 rows use listSql, while 3001 use inOrderListSql.
    const QString list = rows <= SortedPlanLimit ? query.listSql() : query.inOrderListSql();
    if (!records.open(db, list, query.values))
        return failed(records, error, records.lastError());
    return rows;
}

std::optional<QList<double>> StatRun::sums(Database& db, const StatMember& member, const StatValues& values,
                                           int reminderMonths, const QStringList& fields, QString* error)
{
    const StatStatement query = statement(member, values, db.dialect(), reminderMonths);
    // Field names come from a stored layout: only plain column names reach the statement.
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    QStringList totals;
    for (const QString& field : fields) {
        if (!plainName.match(field).hasMatch()) {
            if (error)
                *error = QStringLiteral("“%1”不是列名").arg(field);
            return std::nullopt;
        }
        // Each field is summed over the statement wrapped as a derived table r.
        totals << QStringLiteral("sum(r.%1)").arg(field);
    }
    // For an unavailable member, or no fields, the result is zeros, one per field; it is empty
    // when fields is empty.
    if (query.sql.isEmpty() || totals.isEmpty())
        return QList<double>(fields.size(), 0.0);
    // query.sql is used without its order, which a total does not need; for grouped members it
    // still contains GROUP BY, so the sums run over the group rows.
    auto result =
        db.exec(QStringLiteral("SELECT %1 FROM (%2) r").arg(totals.join(QStringLiteral(", ")), query.sql),
                query.values);
    if (!result || !result->next()) {
        if (error)
            *error = db.lastError();
        return std::nullopt;
    }
    QList<double> sums;
    for (int i = 0; i < fields.size(); ++i)
        sums << result->value(i).toDouble();
    return sums;
}

QString StatRun::countText(qint64 rows)
{
    return QStringLiteral("记录数/%1").arg(rows);
}

// Period uses only the ticked sides of the first range, and an unticked side goes as nullopt.
// Month uses the month picker.
QString StatRun::printLine(const StatMember& member, const StatValues& values)
{
    switch (member.printLine) {
    case StatMember::PrintLine::Period: {
        const StatValues::Range* range = values.range(0);
        return ReportCaptions::period(member.printPrefix, range ? range->tickedFrom() : std::nullopt,
                                      range ? range->tickedTo() : std::nullopt);
    }
    case StatMember::PrintLine::Month:
        return ReportCaptions::maintenanceMonth(values.month);
    case StatMember::PrintLine::None:
        break;
    }
    return {};
}

ReportRequest StatRun::printRequest(const StatMember& member, const StatValues& values, RecordSet* records)
{
    ReportRequest request = designRequest(member, records);
    // The MemoDate caption is only added for members that set a print line.
    if (member.printLine != StatMember::PrintLine::None)
        request.captions << qMakePair(QStringLiteral("MemoDate"), printLine(member, values));
    return request;
}

ReportRequest StatRun::designRequest(const StatMember& member, RecordSet* records)
{
    ReportRequest request;
    request.templateName = member.templateFile;
    request.ties << ReportRequest::Tie{kReportSource, records};
    request.reportDataSource = kReportSource;
    return request;
}

// With no code type there is no statement, and listItems falls back to the filter's fixed items.
SqlStatement StatRun::listSource(const StatFilter& filter)
{
    if (filter.codeType.isEmpty())
        return {};
    return filter.distinctList ? CodeListSource::distinctNames(filter.codeType) : CodeListSource::names(filter.codeType);
}

std::optional<QStringList> StatRun::listItems(Database& db, const StatFilter& filter, QString* error)
{
    const SqlStatement source = listSource(filter);
    if (source.sql.isEmpty())
        return filter.items;
    return ValueList::read(db, source.sql, source.values, ValueList::Order::AsQueried, error);
}

std::optional<QList<GridColumn>> StatRun::columns(Database& db, const StatMember& member, const LoginState& login,
                                                  QString* error)
{
    // A failed read stops here; an empty stored layout is not a failure.
    auto stored = GridLayoutStore::load(db, member.gridKey, error);
    if (!stored)
        return std::nullopt;
    // An empty stored layout falls back to the member's designed columns.
    QList<GridColumn> columns = stored->isEmpty() ? GridLayoutSeed::designedColumns(member.gridKey) : *stored;
    applyFormats(member, login, columns);
    return columns;
}

// For each column the grid kind's format is set first, then every one of the member's formats
// whose field matches, ignoring case. A later match overrides an earlier one, so the last matching
// entry wins.
void StatRun::applyFormats(const StatMember& member, const LoginState& login, QList<GridColumn>& columns)
{
    for (GridColumn& column : columns) {
        const int byKind = GridFormats::kindForField(column.fieldName, member.gridFormatKind);
        if (byKind != GridFormats::None)
            column.displayFormat = GridFormats::format(login, byKind);
        for (const StatMember::ColumnFormat& format : member.columnFormats) {
            if (column.fieldName.compare(format.field, Qt::CaseInsensitive) == 0)
                column.displayFormat = GridFormats::format(login, format.kind);
        }
    }
}
