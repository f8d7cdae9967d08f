// The wage statistics (installation and delivery orders and repair jobs, per staff member) and
// the charge summary (return-visit charges per item). Each is one statement, so that two
// workstations computing at once never see each other's rows.

#include "data/sql_condition.h"
#include "stats/stat_queries.h"

namespace {

// The wage windows filter orders (c) and repairs (wx) with one panel. A repair is filtered by
// the customer data of its order; a repair whose order is gone thus counts until a customer
// filter is set.
struct WageConditions {
    SqlCondition orders;
    SqlCondition repairs;
};

WageConditions wageConditions(const StatMember& member, const StatValues& values, const Dialect& dialect)
{
    WageConditions where;
    for (int i = 0; i < member.filters.size(); ++i) {
        const StatFilter& filter = member.filters.at(i);
        where.orders.add(StatQueries::filterCondition(filter, values.text(i), dialect));
        where.repairs.add(StatQueries::filterCondition(filter, values.text(i), dialect, true));
    }
    if (!member.ranges.isEmpty()) {
        if (const StatValues::Range* range = values.range(0)) {
            StatQueries::addRange(where.orders, member.ranges.first().column, *range);
            StatQueries::addRange(where.repairs, member.ranges.first().repairColumn, *range);
        }
    }
    for (int group = 0; group < member.choices.size(); ++group) {
        const StatChoice& choice = member.choices.at(group);
        const int item = values.choice(group, member);
        if (item < 0)
            continue;
        if (const QVariant value = choice.values.value(item); value.isValid())
            where.orders.add(choice.column + QStringLiteral(" = ?"), {value});
        if (const QVariant value = choice.repairValues.value(item); value.isValid())
            where.repairs.add(choice.repairColumn + QStringLiteral(" = ?"), {value});
    }
    return where;
}

// Orders and repairs without a staff name (or attitude) are one group, whether the text is
// empty or missing; names that differ only in letter case are one group too.
QString nameKey(const Dialect& dialect, const QString& column)
{
    return dialect.noCase(QStringLiteral("coalesce(%1, '')").arg(column));
}

// Each job: the order's own wage, dated by its setup date, and each repair's wage, dated by its
// visit date.
StatStatement jobs(const StatMember& member, const StatValues& values, const Dialect& dialect)
{
    const WageConditions where = wageConditions(member, values, dialect);
    StatStatement statement;
    statement.sql =
        QStringLiteral(
            "WITH jobs (F_code, F_FWemp, F_FWtaidu, F_FWdate, F_XZprice) AS ("
            "SELECT c.F_code, %1, %2, c.F_setupDate, c.F_FWprice FROM t_client c%3"
            " UNION ALL SELECT c.F_code, coalesce(wx.F_FWemp, ''), coalesce(wx.F_FWtaidu, ''), wx.F_SMtime,"
            " wx.F_XZprice FROM t_WXrec wx LEFT JOIN t_client c ON c.F_code = wx.F_code%4)")
            .arg(nameKey(dialect, QStringLiteral("c.F_FWemp")),
                 nameKey(dialect, QStringLiteral("c.F_FWtaidu")), where.orders.clause(),
                 where.repairs.clause());
    statement.values = where.orders.values() + where.repairs.values();
    statement.grouped = true;
    statement.fieldTypes = {{QStringLiteral("F_FWdate"), ColumnType::Date},
                            {QStringLiteral("F_XZprice"), ColumnType::Double}};
    return statement;
}

} // namespace

namespace StatQueries {

StatStatement wageTotals(const StatMember& member, const StatValues& values, const Dialect& dialect, int)
{
    StatStatement statement = jobs(member, values, dialect);
    // Names differing only in letter case are one group; the group shows the least spelling
    // (by the engine's text order), so the same data always shows the same name.
    statement.sql += QStringLiteral(" SELECT '' AS F_code, min(%1) AS F_FWemp, NULL AS F_FWtaidu, NULL AS F_FWdate,"
                                    " sum(j.F_XZprice) AS F_XZprice, count(*) AS F_count, 1 AS F_flag"
                                    " FROM jobs j GROUP BY j.F_FWemp")
                         .arg(dialect.asText(QStringLiteral("j.F_FWemp")));
    statement.orderBy = QStringLiteral("F_FWemp");
    statement.fieldTypes.append({QStringLiteral("F_count"), ColumnType::Long});
    return statement;
}

StatStatement wages(const StatMember& member, const StatValues& values, const Dialect& dialect, int)
{
    // One row per order, staff member, attitude and service date, with the customer of the order.
    StatStatement statement = jobs(member, values, dialect);
    statement.sql += QStringLiteral(
        ", xz AS (SELECT F_code, F_FWemp, F_FWtaidu, F_FWdate, sum(F_XZprice) AS F_XZprice FROM jobs"
        " GROUP BY F_code, F_FWemp, F_FWtaidu, F_FWdate)"
        " SELECT xz.F_code, xz.F_FWemp, xz.F_FWtaidu, xz.F_FWdate, xz.F_XZprice AS F_xzPrice,"
        " c.F_client, c.F_phone, c.F_movePhone, c.F_area, c.F_address, c.F_buyAddress, c.F_setupPOS"
        " FROM xz LEFT JOIN t_client c ON c.F_code = xz.F_code");
    // Repairs whose order is gone (no code) first, as an order code sorts.
    statement.orderBy = QStringLiteral("xz.F_code NULLS FIRST, xz.F_FWemp, xz.F_FWtaidu, xz.F_FWdate");
    return statement;
}

StatStatement chargeTotals(const StatMember& member, const StatValues& values, const Dialect& dialect, int)
{
    // The item box restricts the summed items; every other filter and the date range the visits.
    const int itemFilter = member.filterIndex(QStringLiteral("回访项目"));
    SqlCondition visits;
    if (!member.ranges.isEmpty()) {
        if (const StatValues::Range* range = values.range(0))
            addRange(visits, member.ranges.first().column, *range);
    }
    for (int i = 0; i < member.filters.size(); ++i) {
        if (i != itemFilter)
            visits.add(filterCondition(member.filters.at(i), values.text(i), dialect));
    }
    SqlCondition items;
    // An empty slot, empty text or none, makes no row.
    items.add(QStringLiteral("F_HFitem <> ''"));
    if (itemFilter >= 0)
        items.add(filterCondition(member.filters.at(itemFilter), values.text(itemFilter), dialect));

    // Each visit has five charge slots; the slots of every matching visit are summed per item.
    QStringList slotSelects;
    StatStatement statement;
    for (int slot = 1; slot <= 5; ++slot) {
        slotSelects << QStringLiteral("SELECT hf.F_HFitem%1, hf.F_HFprice%1 FROM t_HFrec hf"
                                      " LEFT JOIN t_client c ON c.F_code = hf.F_code")
                               .arg(slot) +
                           visits.clause();
        statement.values << visits.values();
    }
    statement.sql =
        QStringLiteral("WITH slots (F_HFitem, F_HFprice) AS (%1)"
                       " SELECT '' AS F_code, F_HFitem, sum(F_HFprice) AS F_HFprice, %2 AS F_flag"
                       " FROM slots%3 GROUP BY F_HFitem")
            .arg(slotSelects.join(QStringLiteral(" UNION ALL ")), dialect.boolLiteral(true), items.clause());
    statement.values << items.values();
    statement.orderBy = QStringLiteral("F_HFitem");
    statement.grouped = true;
    statement.fieldTypes = {{QStringLiteral("F_HFitem"), ColumnType::Text},
                            {QStringLiteral("F_HFprice"), ColumnType::Double}};
    return statement;
}

} // namespace StatQueries
