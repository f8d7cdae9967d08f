#include "goods/goods_catalogue_query.h"

#include "data/data_services.h"
#include "data/database.h"
#include "data/record_set.h"
#include "data/sql_condition.h"
#include "reference/code_tree.h"
#include "reference/code_tree_store.h"

const QList<GoodsCatalogueQuery::SearchType>& GoodsCatalogueQuery::searchTypes()
{
    static const QList<SearchType> types = {
        {QStringLiteral("编号"), QStringLiteral("F_code")},
        {QStringLiteral("名称"), QStringLiteral("F_name")},
        {QStringLiteral("条码"), QStringLiteral("F_TMcode")},
        {QStringLiteral("规格"), QStringLiteral("F_spec")},
        {QStringLiteral("品牌"), QStringLiteral("F_pinPai"), true},
        {QStringLiteral("产地"), QStringLiteral("F_address")},
        {QStringLiteral("保修期"), QStringLiteral("F_BXqi")},
        {QStringLiteral("备注"), QStringLiteral("F_Memo1")},
    };
    return types;
}

QStringList GoodsCatalogueQuery::searchTypeCaptions()
{
    QStringList captions;
    for (const SearchType& type : searchTypes())
        captions << type.caption;
    return captions;
}

bool GoodsCatalogueQuery::isBrandSearch(int searchType)
{
    return searchType >= 0 && searchType < searchTypes().size() && searchTypes().at(searchType).brand;
}

namespace {

// A search adds a condition only with a text and a search type.
bool searches(const GoodsCatalogueFilter& filter)
{
    return !filter.text.trimmed().isEmpty() && filter.searchType >= 0 &&
           filter.searchType < GoodsCatalogueQuery::searchTypes().size();
}

bool selectsType(const GoodsCatalogueFilter& filter)
{
    return !filter.typePath.isEmpty() && filter.typePath != CodeTree::rootPath();
}

} // namespace

SqlCondition GoodsCatalogueQuery::condition(const GoodsCatalogueFilter& filter, const Dialect& dialect)
{
    SqlCondition where;
    // An empty text adds nothing: it would otherwise leave out every article whose column is empty.
    const bool searching = searches(filter);
    if (searching) {
        const QString text = filter.text.trimmed();
        const SearchType& type = searchTypes().at(filter.searchType);
        const QString pattern = type.brand ? SqlCondition::literalPattern(text) + QLatin1Char('%')
                                           : SqlCondition::contains(SqlCondition::typedPattern(text));
        where.add(type.column + SqlCondition::likeClause(dialect), {pattern});
    }
    // Written so that a search reads the index of its column alone (an OR would not).
    if (!filter.includeWithdrawn)
        where.add(QStringLiteral("coalesce(F_useFlag, ?) = ?"), {false, false});
    if (selectsType(filter)) {
        // With a search the search column's index, which holds the type too, is read whole; the
        // type's own index would find the node's articles quickly but fetch each one to test it.
        const QString column = searching ? QStringLiteral("coalesce(F_type, '')") : QStringLiteral("F_type");
        where.add(CodeTreeStore::pathCondition(dialect, column, filter.typePath));
    }
    return where;
}

QString GoodsCatalogueQuery::listColumns()
{
    return QStringLiteral("F_ID, F_code, F_name, F_TMcode, F_spec, F_type, F_pinPai, F_unit, F_address, "
                          "F_price1, F_price2, F_amount, F_BXqi, F_Memo1, F_useFlag");
}

SqlStatement GoodsCatalogueQuery::list(const GoodsCatalogueFilter& filter, const Dialect& dialect)
{
    const SqlCondition where = condition(filter, dialect);
    return {QStringLiteral("SELECT %1 FROM t_goods").arg(listColumns()) + where.clause() +
                QStringLiteral(" ORDER BY F_code"),
            where.values()};
}

SqlStatement GoodsCatalogueQuery::count(const GoodsCatalogueFilter& filter, const Dialect& dialect)
{
    const SqlCondition where = condition(filter, dialect);
    return {QStringLiteral("SELECT count(*) FROM t_goods") + where.clause(), where.values()};
}

std::optional<qint64> GoodsCatalogueQuery::open(Database& db, const GoodsCatalogueFilter& filter,
                                                RecordSet& records, QString* error)
{
    const auto failed = [&](const QString& why) -> std::optional<qint64> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    // Counting reads an index, not the table with its pictures.
    const SqlStatement counting = count(filter, db.dialect());
    const auto rows = db.scalar(counting.sql, counting.values);
    if (!rows)
        return failed(db.lastError());
    const qint64 found = rows->toLongLong();

    const SqlCondition where = condition(filter, db.dialect());
    SqlStatement listing;
    if (found == 0) {
        // The columns are all an empty list needs.
        listing.sql = QStringLiteral("SELECT %1 FROM t_goods WHERE 1 = 0").arg(listColumns());
    } else if (searches(filter) || selectsType(filter)) {
        // The articles found may lie far apart in code order. The same index as the count names
        // them once; the list then walks the codes in order and fetches only the rows it shows.
        // (The + keeps SQLite from fetching every named row and sorting them instead.)
        listing = {QStringLiteral(
                       "SELECT %1 FROM t_goods WHERE +F_ID IN (SELECT F_ID FROM t_goods%2) ORDER BY F_code")
                       .arg(listColumns(), where.clause()),
                   where.values()};
    } else {
        // All articles, or all but the few withdrawn ones: the first screen lies at the start of
        // the code order.
        listing = list(filter, db.dialect());
    }
    if (!records.open(db, listing.sql, listing.values))
        return failed(records.lastError());
    return found;
}

bool GoodsCatalogueQuery::isWithdrawn(const RecordSet& records, int row)
{
    return records.value(row, QStringLiteral("F_useFlag")).toBool();
}

QString GoodsCatalogueQuery::rowCountText(qint64 rows)
{
    return QStringLiteral("记录数：%1").arg(rows);
}

QString GoodsCatalogueQuery::companyCaption(DataServices& services)
{
    return services.lookupText(QStringLiteral("SELECT F_Code FROM sysInfo ORDER BY F_ID")) +
           QStringLiteral("  ");
}
