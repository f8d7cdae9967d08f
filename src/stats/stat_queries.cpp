/*
 * Builds the SQL statements of the statistics members from a member's date ranges, filters and
 * radio groups and the values the user set. rangesAndFilters splits the WHERE into the first range
 * and everything else. selectWhere joins both parts into the statement's sql and bound values.
 * When there is more than the first range, it also builds an in-order variant that passes the rest
 * through the dialect's readInOrder. groupedSelect adds GROUP BY and drops that variant. Each
 * member function only chooses its select list, its source and its order.
 */
#include "stats/stat_queries.h"

#include "data/sql_condition.h"
#include "stats/maintenance_rule.h"
#include "stats/stat_values.h"

#include <QStringList>

namespace {

// The WHERE of the members that select with date ranges and filters, in two parts: the first
// range, on the column the rows are ordered by, and everything else.
struct Conditions {
    // The condition on the first range's column, kept apart so that selectWhere can leave it
    // untouched in the in-order variant.
    SqlCondition ordering;
    // All other ranges, the filters and the radio choices.
    SqlCondition rest;
};

// Only range 0 goes to ordering; with three ranges, as in repairs, ranges 1 and 2 join the filters
// in rest. A range for which values holds no entry adds no condition.
Conditions rangesAndFilters(const StatMember& member, const StatValues& values, const Dialect& dialect)
{
    Conditions where;
    for (int i = 0; i < member.ranges.size(); ++i) {
        if (const StatValues::Range* range = values.range(i))
            StatQueries::addRange(i == 0 ? where.ordering : where.rest, member.ranges.at(i).column, *range);
    }
    StatQueries::addFilters(where.rest, member, values, dialect);
    StatQueries::addChoices(where.rest, member, values);
    return where;
}

StatStatement selectWhere(const QString& select, const Conditions& where, const QString& orderBy,
                          const Dialect& dialect)
{
    SqlCondition all;
    // Ordering comes before rest, so the bound values are in the same order as their placeholders
    // in the clause.
    all.add(where.ordering).add(where.rest);
    StatStatement statement;
    statement.sql = select + all.clause();
    statement.values = all.values();
    statement.orderBy = orderBy;
    // With nothing beyond the first range there is no in-order variant, and inOrderSql stays
    // empty.
    if (!where.rest.isEmpty()) {
        SqlCondition inOrder;
        // Only the rest's text goes through the dialect. Its values are added back unchanged, so
        // the variant binds the same values in the same order as sql.
        inOrder.add(where.ordering).add(dialect.readInOrder(where.rest.text()), where.rest.values());
        statement.inOrderSql = select + inOrder.clause();
    }
    return statement;
}

// One row per group, the groups in the order of their keys (as a grouping by sorting gives
// them, on every engine). Grouped results are read whole, never in order.
StatStatement groupedSelect(const QString& select, const Conditions& where, const QString& groups,
                            const Dialect& dialect)
{
    // The grouping columns also serve as the order.
    StatStatement statement = selectWhere(select, where, groups, dialect);
    statement.sql += QStringLiteral(" GROUP BY ") + groups;
    // Grouped statements are opened whole through listSql, so no in-order variant is kept.
    statement.inOrderSql.clear();
    statement.grouped = true;
    return statement;
}

// A LEFT JOIN keeps goods lines whose order code matches no client, with empty client columns,
// unless a filter on a client column drops them.
const QString kGoodsLinesOfOrders =
    QStringLiteral(" FROM t_HPrec hp LEFT JOIN t_client c ON c.F_code = hp.F_code");
const QString kVisitsOfOrders = QStringLiteral(" FROM t_HFrec hf LEFT JOIN t_client c ON c.F_code = hf.F_code");

} // namespace

namespace StatQueries {

// Both bounds are always bound: an unticked or invalid side gets the open-range date from
// fromBound or toBound, so the SQL text never changes with the ticks.
void addRange(SqlCondition& where, const QString& column, const StatValues::Range& range)
{
    where.add(QStringLiteral("%1 >= ? AND %1 <= ?").arg(column), {range.fromBound(), range.toBound()});
}

// Blank or whitespace-only text gives an empty condition. Otherwise it gives one LIKE per column,
// joined by OR, and every LIKE binds the same pattern.
SqlCondition filterCondition(const StatFilter& filter, const QString& typed, const Dialect& dialect,
                             bool repairSide)
{
    SqlCondition condition;
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return condition;
    QString pattern = SqlCondition::typedPattern(text) + QLatin1Char('%');
    // Contains gives "%p%"; any other match leaves "p%", a starts-with match.
    if (filter.match == StatFilter::Match::Contains)
        pattern.prepend(QLatin1Char('%'));
    // The repair column replaces all the filter's columns only when repairSide is set and the
    // filter has one.
    const QStringList columns =
        repairSide && !filter.repairColumn.isEmpty() ? QStringList{filter.repairColumn} : filter.columns;
    QStringList alternatives;
    QVariantList values;
    for (const QString& column : columns) {
        alternatives << column + SqlCondition::likeClause(dialect);
        values << pattern;
    }
    // For columns A and B this gives "A<like> OR B<like>" with two copies of the pattern among the
    // values.
    QString match = alternatives.join(QStringLiteral(" OR "));
    // within is a template whose %1 receives the whole OR list.
    if (!filter.within.isEmpty())
        match = filter.within.arg(match);
    condition.add(match, values);
    return condition;
}

void addFilters(SqlCondition& where, const StatMember& member, const StatValues& values, const Dialect& dialect)
{
    // Filter i is paired by position with text i; a missing text comes back empty and adds no
    // condition.
    for (int i = 0; i < member.filters.size(); ++i)
        where.add(filterCondition(member.filters.at(i), values.text(i), dialect));
}

void addChoices(SqlCondition& where, const StatMember& member, const StatValues& values)
{
    // values.choice returns -1 for an unset or out-of-range item. QList::value returns an invalid
    // QVariant for an index with no value, so such items impose no condition.
    for (int group = 0; group < member.choices.size(); ++group) {
        const StatChoice& choice = member.choices.at(group);
        const int item = values.choice(group, member);
        const QVariant value = choice.values.value(item);
        if (item >= 0 && value.isValid())
            where.add(choice.column + QStringLiteral(" = ?"), {value});
    }
}

// Only the filters are taken here; the ranges and choices are not used. The month and reminder
// period go to MaintenanceRule, which builds the rest.
StatStatement maintenanceDue(const StatMember& member, const StatValues& values, const Dialect& dialect,
                             int reminderMonths)
{
    SqlCondition orders;
    addFilters(orders, member, values, dialect);
    StatStatement statement = MaintenanceRule::dueOrders(dialect, values.month, reminderMonths, orders);
    // Set after the rule returns, so this order replaces any the rule set.
    statement.orderBy = QStringLiteral("due.F_setupDate, due.F_ID");
    return statement;
}

// The trailing int is the reminder period, which this member does not use. F_ID breaks ties
// between lines with the same setup date.
StatStatement goodsInstalled(const StatMember& member, const StatValues& values, const Dialect& dialect, int)
{
    return selectWhere(
        QStringLiteral("SELECT hp.F_HPcode, hp.F_HPname, hp.F_type, hp.F_pinPai, hp.F_spec, hp.F_unit, hp.F_amount,"
                       " hp.F_price, hp.F_totalprice, hp.F_FPcode, hp.F_TMcode, c.F_client, c.F_phone, c.F_movePhone,"
                       " c.F_address, c.F_area, c.F_buyAddress, c.F_buyDate, c.F_setupDate, c.F_PGemp, c.F_FWemp,"
                       " c.F_FWprice, c.F_status, c.F_FWtype, c.F_XSemp, c.F_setupPos") +
            kGoodsLinesOfOrders,
        rangesAndFilters(member, values, dialect), QStringLiteral("c.F_setupDate, hp.F_ID"), dialect);
}

// The grouping list repeats every column of the select list that is not summed; two lines with the
// same goods and attributes become one row with summed amount and price.
StatStatement goodsInstalledTotals(const StatMember& member, const StatValues& values, const Dialect& dialect, int)
{
    // One row per goods identity and order attributes.
    return groupedSelect(
        QStringLiteral("SELECT hp.F_HPcode, hp.F_HPname, hp.F_type, hp.F_spec, hp.F_pinPai, hp.F_address, hp.F_unit,"
                       " sum(hp.F_amount) AS F_amount, sum(hp.F_totalprice) AS F_totalprice, c.F_buyAddress,"
                       " c.F_FWtype, c.F_status, c.F_FWemp, c.F_XSemp, c.F_setupPos") +
            kGoodsLinesOfOrders,
        rangesAndFilters(member, values, dialect),
        QStringLiteral("hp.F_HPcode, hp.F_HPname, hp.F_type, hp.F_spec, hp.F_pinPai, hp.F_address, hp.F_unit,"
                       " c.F_buyAddress, c.F_FWtype, c.F_status, c.F_FWemp, c.F_XSemp, c.F_setupPos"), dialect);
}

// Return visits of the range, ordered by visit date and then F_ID.
StatStatement visits(const StatMember& member, const StatValues& values, const Dialect& dialect, int)
{
    return selectWhere(QStringLiteral("SELECT hf.F_HFdate, hf.F_memo1, hf.F_memo2, hf.F_HFemp, c.F_client, c.F_phone,"
                                      " c.F_movePhone, c.F_area, c.F_address, c.F_buyAddress, c.F_FWemp") +
                           kVisitsOfOrders,
                       rangesAndFilters(member, values, dialect), QStringLiteral("hf.F_HFdate, hf.F_ID"), dialect);
}

// Same source and order as visits, with the five item and price slots.
StatStatement visitCharges(const StatMember& member, const StatValues& values, const Dialect& dialect, int)
{
    return selectWhere(
        QStringLiteral("SELECT c.F_client, c.F_phone, c.F_movePhone, c.F_address, c.F_area, c.F_buyAddress,"
                       " c.F_buyDate, c.F_setupDate, hf.F_HFdate, hf.F_HFitem1, hf.F_HFitem2, hf.F_HFitem3,"
                       " hf.F_HFitem4, hf.F_HFitem5, hf.F_HFprice1, hf.F_HFprice2, hf.F_HFprice3, hf.F_HFprice4,"
                       " hf.F_HFprice5, hf.F_HFtotalprice, hf.F_HFemp, hf.F_memo1, hf.F_memo2, hf.F_memo3") +
            kVisitsOfOrders,
        rangesAndFilters(member, values, dialect), QStringLiteral("hf.F_HFdate, hf.F_ID"), dialect);
}

StatStatement repairs(const StatMember& member, const StatValues& values, const Dialect& dialect, int)
{
    // A repair without a date in one of the ranges' columns (NULL) never satisfies that range.
    return selectWhere(QStringLiteral("SELECT * FROM v_WXrec"), rangesAndFilters(member, values, dialect),
                       QStringLiteral("F_bxDate, F_ID"), dialect);
}

// The grouping list matches the select's columns that are not summed, F_XZemp included.
StatStatement repairTotals(const StatMember& member, const StatValues& values, const Dialect& dialect, int)
{
    return groupedSelect(
        QStringLiteral("SELECT F_FWtype, F_BXflag, F_WXstatus, F_FWemp, F_reasonFlag,"
                       " sum(F_PJtotalprice) AS F_PJtotalprice, sum(F_FWtotalprice) AS F_FWtotalPrice,"
                       " sum(F_SFtotalprice) AS F_SFtotalprice, sum(F_XZprice) AS F_XZprice, F_XZemp FROM v_WXrec"),
        rangesAndFilters(member, values, dialect),
        QStringLiteral("F_FWtype, F_BXflag, F_WXstatus, F_FWemp, F_reasonFlag, F_XZemp"), dialect);
}

} // namespace StatQueries
