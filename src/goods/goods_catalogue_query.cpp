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

SqlCondition GoodsCatalogueQuery::condition(const GoodsCatalogueFilter& filter, const Dialect& dialect)
{
    SqlCondition where;
    const QString text = filter.text.trimmed();
    // An empty text would otherwise leave out every article whose column is empty.
    if (!text.isEmpty() && filter.searchType >= 0 && filter.searchType < searchTypes().size()) {
        const SearchType& type = searchTypes().at(filter.searchType);
        const QString pattern = type.brand ? SqlCondition::literalPattern(text) + QLatin1Char('%')
                                           : SqlCondition::contains(SqlCondition::typedPattern(text));
        where.add(type.column + SqlCondition::likeClause(dialect), {pattern});
    }
    if (!filter.includeWithdrawn)
        where.add(QStringLiteral("F_useFlag IS NULL OR F_useFlag = ?"), {false});
    if (!filter.typePath.isEmpty() && filter.typePath != CodeTree::rootPath())
        where.add(CodeTreeStore::pathCondition(dialect, QStringLiteral("F_type"), filter.typePath));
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
    const SqlStatement counting = count(filter, db.dialect());
    const auto rows = db.scalar(counting.sql, counting.values);
    if (!rows) {
        if (error)
            *error = db.lastError();
        return std::nullopt;
    }
    const SqlStatement listing = list(filter, db.dialect());
    if (!records.open(db, listing.sql, listing.values)) {
        if (error)
            *error = records.lastError();
        return std::nullopt;
    }
    return rows->toLongLong();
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
