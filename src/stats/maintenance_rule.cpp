#include "stats/maintenance_rule.h"

#include "data/dialect.h"
#include "data/sql_condition.h"
#include "data/sql_value.h"
#include "stats/stat_member.h"

#include <algorithm>

QDate MaintenanceRule::referenceDate(const QDate& month)
{
    return QDate(month.year(), month.month(), 2);
}

int MaintenanceRule::period(int months)
{
    return std::max(1, months);
}

StatStatement MaintenanceRule::dueOrders(const Dialect& dialect, const QDate& month, int periodMonths,
                                         const SqlCondition& orders)
{
    // The count is computed once per order in the inner select and tested outside it.
    const QString months = dialect.monthsBetween(QStringLiteral("c.F_awokeDate"), QStringLiteral("?"));
    StatStatement statement;
    for (qsizetype i = months.count(QLatin1Char('?')); i > 0; --i)
        statement.values << referenceDate(month);

    SqlCondition inner;
    inner.add(QStringLiteral("c.F_awokeDate > ?"), {SqlDates::displayThreshold()});
    inner.add(orders);
    statement.values << inner.values() << period(periodMonths);
    const QString sql = QStringLiteral("SELECT * FROM (SELECT c.*, %1 AS F_num FROM t_client c WHERE %2) due"
                                       " WHERE due.F_num <> 0 AND due.F_num % ? = 0");
    statement.sql = sql.arg(months, inner.text());
    // Most orders have a base date: reading them in the caller's order beats finding them
    // through another index (the status, say) and sorting them all.
    statement.inOrderSql = sql.arg(months, dialect.readInOrder(inner.text()));
    return statement;
}
