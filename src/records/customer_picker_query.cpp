/*
 * Builds the statements behind the customer order picker. A static table of list types gives each
 * caption the table and column its values come from and restrict, and a code type when the values
 * come from a code list. list() puts the filter together as a bound condition on t_client;
 * valueSource() and values() give the distinct values a list type offers; defaultFrom() gives the
 * opening date. A list type is passed around as its position in listTypes(), so reordering that
 * table changes what every stored index means.
 */
#include "records/customer_picker_query.h"

#include "data/database.h"
#include "data/login_state.h"
#include "data/sql_condition.h"
#include "data/value_list.h"
#include "reference/code_list_source.h"



const QList<CustomerPickerQuery::ListType>& CustomerPickerQuery::listTypes()
{
    const QString code = QStringLiteral("t_code");
    const QString orders = QStringLiteral("t_client");
    const QString lines = QStringLiteral("t_HPrec");
    // Built on the first call only. Each entry's position is the index used by Filter::listType
    // and values(). Entries with a code type read their values from that code list; the others
    // read the distinct values of their column in their own table.
    static const QList<ListType> types = {
        {QStringLiteral("区    域"), code, QStringLiteral("F_area"), QStringLiteral("area")},
        {QStringLiteral("购买地点"), orders, QStringLiteral("F_buyAddress"), {}},
        {QStringLiteral("品    牌"), lines, QStringLiteral("F_pinPai"), {}},
        {QStringLiteral("品    类"), lines, QStringLiteral("F_PLtype"), {}},
        {QStringLiteral("服务人员"), code, QStringLiteral("F_FWemp"), QStringLiteral("fwemp")},
        {QStringLiteral("安装位置"), orders, QStringLiteral("F_setupPOS"), {}},
        {QStringLiteral("销售人员"), orders, QStringLiteral("F_XSemp"), {}},
        {QStringLiteral("派工人员"), orders, QStringLiteral("F_PGemp"), {}},
        {QStringLiteral("服务类别"), orders, QStringLiteral("F_FWtype"), {}},
        {QStringLiteral("派送类别"), orders, QStringLiteral("F_PStype"), {}},
    };
    return types;
}

int CustomerPickerQuery::listTypeIndex(const QString& caption)
{
    // The caption must match exactly, including its inner spaces; an unknown caption gives -1.
    for (int i = 0; i < listTypes().size(); ++i) {
        if (listTypes().at(i).caption == caption)
            return i;
    }
    return -1;
}

SqlStatement CustomerPickerQuery::list(const Filter& filter, const Dialect& dialect, const LoginState& login)
{
    const QString like = SqlCondition::likeClause(dialect);
    SqlCondition where;
    // Operators limited to their own orders get that condition before any filter.
    if (login.ownOrdersOnly)
        where.add(QStringLiteral("F_OperName = ?"), {login.operatorName});
    where.add(QStringLiteral("F_buyDate >= ? AND F_buyDate <= ?"), {filter.from, filter.to});
    const QString name = filter.name.trimmed();
    if (!name.isEmpty())
        where.add(QStringLiteral("F_client") + like, {SqlCondition::typedPattern(name) + QLatin1Char('%')});
    const QString phone = filter.phone.trimmed();
    if (!phone.isEmpty()) {
        // The one pattern is bound twice, once for each placeholder of the two phone columns.
        const QString pattern = SqlCondition::contains(SqlCondition::typedPattern(phone));
        where.add(QStringLiteral("F_phone%1 OR F_movePhone%1").arg(like), {pattern, pattern});
    }
    const QString address = filter.address.trimmed();
    if (!address.isEmpty())
        where.add(QStringLiteral("F_address") + like,
                  {SqlCondition::contains(SqlCondition::typedPattern(address))});
    // No value chosen, or a list-type index outside the table, adds no restriction.
    if (filter.listValue && filter.listType >= 0 && filter.listType < listTypes().size()) {
        const ListType& type = listTypes().at(filter.listType);
        // Goods-line columns are matched through the lines' F_code, so an order is listed when any
        // one of its lines holds the value.
        if (type.table == QLatin1String("t_HPrec"))
            where.add(QStringLiteral("F_code IN (SELECT F_code FROM t_HPrec WHERE %1 = ?)").arg(type.column),
                      {*filter.listValue});
        else
            where.add(type.column + QStringLiteral(" = ?"), {*filter.listValue});
    }
    return {QStringLiteral("SELECT * FROM t_client") + where.clause() + QStringLiteral(" ORDER BY F_ID"),
            where.values()};
}

SqlStatement CustomerPickerQuery::valueSource(int listType)
{
    // An index outside the table gives an empty statement, which values() turns into an empty list
    // rather than a failure.
    if (listType < 0 || listType >= listTypes().size())
        return {};
    const ListType& type = listTypes().at(listType);
    if (!type.codeType.isEmpty())
        return CodeListSource::distinctNames(type.codeType);
    // Table and column come only from the static table, so they are written into the SQL; GROUP BY
    // leaves each non-blank value once.
    return {QStringLiteral("SELECT %1 FROM %2 WHERE %1 <> '' GROUP BY %1").arg(type.column, type.table), {}};
}

std::optional<QStringList> CustomerPickerQuery::values(Database& db, int listType, QString* error)
{
    const SqlStatement source = valueSource(listType);
    if (source.sql.isEmpty())
        return QStringList();
    return ValueList::read(db, source.sql, source.values, ValueList::Order::Pinyin, error);
}

QDate CustomerPickerQuery::defaultFrom(const QDate& today)
{
    // Three months are taken back first and the day is then set to 1: any day in January gives 1
    // October of the year before.
    const QDate back = today.addMonths(-3);
    return QDate(back.year(), back.month(), 1);
}
