// The stock statistics: the catalogue with its stock, receipts, returns and sales, and the list of
// every movement and sale. Each is one statement, so that two workstations computing at once
// never see each other's rows.

#include "data/sql_condition.h"
#include "stats/stat_queries.h"

namespace {

// A goods line counts as sold once its order is served.
const QString kServed = QStringLiteral("已服务");

QList<QPair<QString, ColumnType>> doubles(const QStringList& fields)
{
    QList<QPair<QString, ColumnType>> types;
    for (const QString& field : fields)
        types.append({field, ColumnType::Double});
    return types;
}

} // namespace

namespace StatQueries {

StatStatement stockTotals(const StatMember& member, const StatValues& values, const Dialect& dialect, int)
{
    SqlCondition goods;
    addFilters(goods, member, values, dialect);

    // Every catalogue item, receipt, return and sold line contributes one row; the rows of one
    // goods code are summed. An item without movements or sales thus has zero (not empty) totals,
    // and its stock value is its stock at the purchase price of the catalogue.
    StatStatement statement;
    statement.sql =
        QStringLiteral(
            "WITH contributions (F_goodCode, F_amount, F_enter, F_out, F_sale, F_salePrice) AS ("
            "SELECT F_code, F_amount, 0, 0, 0, 0 FROM t_goods"
            " UNION ALL SELECT F_GoodCode, 0, F_amount, 0, 0, 0 FROM t_goodJHrec WHERE F_OperFlag = 1"
            " UNION ALL SELECT F_GoodCode, 0, 0, F_amount, 0, 0 FROM t_goodJHrec WHERE F_OperFlag = -1"
            " UNION ALL SELECT hp.F_HPcode, 0, 0, 0, hp.F_amount, hp.F_totalprice"
            " FROM t_HPrec hp JOIN t_client c ON c.F_code = hp.F_code WHERE c.F_status = ?),"
            " td AS (SELECT F_goodCode, sum(F_amount) AS F_amount, sum(F_enter) AS F_enter,"
            " sum(F_out) AS F_out, sum(F_sale) AS F_sale, sum(F_salePrice) AS F_salePrice,"
            " NULL AS F_begin, 0 AS F_rate FROM contributions GROUP BY F_goodCode)"
            " SELECT g.F_code, g.F_name, g.F_type, g.F_spec, g.F_address, g.F_unit, g.F_price1,"
            " g.F_price2, g.F_amount, td.F_amount * g.F_price2 AS F_totalprice, td.F_begin,"
            " td.F_sale * g.F_price1 AS F_beginPrice, td.F_enter, td.F_out, td.F_sale, td.F_salePrice,"
            " td.F_rate FROM t_goods g LEFT JOIN td ON td.F_goodCode = g.F_code") +
        goods.clause();
    statement.values = QVariantList{kServed} + goods.values();
    statement.orderBy = QStringLiteral("g.F_code");
    // One row per catalogue item: read whole, as a grouped result is.
    statement.grouped = true;
    statement.fieldTypes =
        doubles({QStringLiteral("F_totalprice"), QStringLiteral("F_begin"), QStringLiteral("F_beginPrice"),
                 QStringLiteral("F_enter"), QStringLiteral("F_out"), QStringLiteral("F_sale"),
                 QStringLiteral("F_salePrice"), QStringLiteral("F_rate")});
    return statement;
}

StatStatement stockMovements(const StatMember& member, const StatValues& values, const Dialect& dialect, int)
{
    SqlCondition goods;
    addFilters(goods, member, values, dialect);
    const QString goodsColumns =
        QStringLiteral("g.F_code, g.F_name, g.F_type, g.F_spec, g.F_pinPai, g.F_address,"
                       " g.F_unit, g.F_price1, g.F_price2, ");
    // A movement whose goods code left the catalogue keeps its row with empty goods columns,
    // until a filter on the goods is set.
    const auto arm = [&](const QString& movement, const QString& from, SqlCondition where) {
        where.add(goods);
        return QStringLiteral("SELECT ") + goodsColumns + movement + from + where.clause();
    };
    const QString moves =
        QStringLiteral(" FROM t_goodJHrec m LEFT JOIN t_goods g ON g.F_code = m.F_GoodCode");

    SqlCondition receipts;
    receipts.add(QStringLiteral("m.F_OperFlag = 1"));
    SqlCondition returns;
    returns.add(QStringLiteral("m.F_OperFlag = -1"));
    SqlCondition sales;
    sales.add(QStringLiteral("c.F_status = ?"), {kServed});

    // Receipts count up at their own purchase price; returns and sales count down, a sale at its
    // line amount and dated by its order's purchase date.
    StatStatement statement;
    statement.sql =
        arm(QStringLiteral("m.F_editDate, m.F_amount, m.F_price2 * m.F_amount AS F_totalprice, 1 AS F_flag"),
            moves, receipts) +
        QStringLiteral(" UNION ALL ") +
        arm(QStringLiteral("m.F_editDate, -m.F_amount, m.F_price2 * -m.F_amount, 2"), moves, returns) +
        QStringLiteral(" UNION ALL ") +
        arm(QStringLiteral("c.F_buyDate, -hp.F_amount, -hp.F_totalprice, 3"),
            QStringLiteral(" FROM t_HPrec hp JOIN t_client c ON c.F_code = hp.F_code"
                           " LEFT JOIN t_goods g ON g.F_code = hp.F_HPcode"),
            sales);
    statement.values = receipts.values() + goods.values() + returns.values() + goods.values() +
                       sales.values() + goods.values();
    // Newest first; one day's rows by kind and goods, as they were gathered.
    statement.orderBy = QStringLiteral("F_editDate DESC NULLS LAST, F_flag, F_code NULLS FIRST");
    statement.fieldTypes = {{QStringLiteral("F_editDate"), ColumnType::Date},
                            {QStringLiteral("F_amount"), ColumnType::Double},
                            {QStringLiteral("F_totalprice"), ColumnType::Double},
                            {QStringLiteral("F_flag"), ColumnType::Integer}};
    return statement;
}

} // namespace StatQueries
