/*
 * Maps t_HFrec rows to ReturnVisit values and writes them back. fromRow reads the fixed columns
 * plus the five numbered item and price columns. save builds the same column list with trimmed
 * texts, then inserts a new row or updates an existing one under its row version inside a
 * transaction. remove deletes one row by F_ID with a single statement.
 */
#include "records/return_visit_store.h"

#include "data/database.h"
#include "data/record_set.h"
#include "data/row_version.h"
#include "data/sql_value.h"

#include <QSqlQuery>

namespace {

QString column(const char* stem, int n)
{
    // `column("F_HFitem", 1)` gives F_HFitem1; callers pass n from 1 to 5 while the arrays are
    // indexed 0 to 4.
    return QLatin1String(stem) + QString::number(n);
}

} // namespace

SqlStatement ReturnVisitStore::ofOrder(const QString& orderCode)
{
    return {QStringLiteral("SELECT * FROM t_HFrec WHERE F_code = ? ORDER BY F_ID"), {orderCode}};
}

ReturnVisit ReturnVisitStore::fromRow(const RecordSet& visits, int row)
{
    auto text = [&](const QString& field) { return visits.value(row, field).toString(); };
    ReturnVisit visit;
    visit.date = SqlDates::toDate(visits.value(row, QStringLiteral("F_HFdate")));
    visit.employee = text(QStringLiteral("F_HFemp"));
    visit.attitude = text(QStringLiteral("F_FWtaidu"));
    visit.giftReceived = visits.value(row, QStringLiteral("F_addFlag")).toBool();
    for (int i = 0; i < ReturnVisit::ChargeCount; ++i) {
        visit.items[i] = text(column("F_HFitem", i + 1));
        visit.prices[i] = visits.value(row, column("F_HFprice", i + 1)).toDouble();
    }
    // The stored total is read as it is, not recomputed from the five prices.
    visit.total = visits.value(row, QStringLiteral("F_HFtotalPrice")).toDouble();
    visit.content = text(QStringLiteral("F_memo1"));
    visit.result = text(QStringLiteral("F_memo2"));
    visit.chargeNotes = text(QStringLiteral("F_memo3"));
    visit.rowVersion = visits.value(row, RowVersion::column()).toLongLong();
    return visit;
}

std::optional<qint64> ReturnVisitStore::save(Database& db, const QString& orderCode, const ReturnVisit& visit,
                                             std::optional<qint64> id, QString* error, bool* stale)
{
    // F_code ties the visit to its order; an update rewrites it with the order code passed in.
    SqlValues values = {
        {QStringLiteral("F_code"), orderCode},
        {QStringLiteral("F_HFdate"), visit.date},
        {QStringLiteral("F_HFemp"), visit.employee.trimmed()},
        {QStringLiteral("F_memo1"), visit.content.trimmed()},
        {QStringLiteral("F_memo2"), visit.result.trimmed()},
        {QStringLiteral("F_FWtaidu"), visit.attitude.trimmed()},
        {QStringLiteral("F_addFlag"), visit.giftReceived},
    };
    for (int i = 0; i < ReturnVisit::ChargeCount; ++i) {
        values.append({column("F_HFitem", i + 1), visit.items[i].trimmed()});
        values.append({column("F_HFprice", i + 1), visit.prices[i]});
    }
    // The total is written as passed in, so a caller that never recomputed it stores the number
    // read earlier.
    values.append({QStringLiteral("F_HFtotalPrice"), visit.total});
    values.append({QStringLiteral("F_memo3"), visit.chargeNotes.trimmed()});

    auto fail = [&](const QString& why) -> std::optional<qint64> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    Transaction transaction(db);
    // Every failure returns through `fail` before commit is reached, so no failed write is
    // committed.
    if (!transaction.isActive())
        return fail(db.lastError());
    qint64 written = 0;
    if (!id) {
        const auto inserted = db.insert(QStringLiteral("t_HFrec"), values);
        if (!inserted)
            return fail(db.lastError());
        written = *inserted;
    } else {
        bool changedElsewhere = false;
        QString why;
        if (!RowVersion::update(db, QStringLiteral("t_HFrec"), values, *id, visit.rowVersion,
                                &changedElsewhere, &why)) {
            // `stale` is set only when an update fails; a failing insert leaves it as the caller
            // set it.
            if (stale)
                *stale = changedElsewhere;
            // On a version conflict the stale message replaces the update's own error text.
            return fail(changedElsewhere ? RowVersion::staleMessage() : why);
        }
        written = *id;
    }
    if (!transaction.commit())
        return fail(db.lastError());
    return written;
}

bool ReturnVisitStore::remove(Database& db, qint64 id, QString* error)
{
    if (db.exec(QStringLiteral("DELETE FROM t_HFrec WHERE F_ID = ?"), {id}))
        return true;
    if (error)
        *error = db.lastError();
    return false;
}
