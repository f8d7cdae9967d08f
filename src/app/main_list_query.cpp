#include "app/main_list_query.h"

#include "data/database.h"
#include "data/dialect.h"
#include "data/record_set.h"
#include "data/sql_condition.h"
#include "data/value_list.h"
#include "records/order_rules.h"
#include "reference/code_tree_store.h"

#include <QSet>



namespace {

int indexOfCaption(const QStringList& captions, const QString& caption)
{
    return int(captions.indexOf(caption));
}

} // namespace

const QList<MainListQuery::SearchField>& MainListQuery::searchFields()
{
    using K = SearchField::Kind;
    static const QList<SearchField> fields = {
        {QStringLiteral("--未选择--"), K::None, {}},
        {QStringLiteral("顾客姓名"), K::Contains, QStringLiteral("F_client")},
        {QStringLiteral("固定电话"), K::Contains, QStringLiteral("F_phone")},
        {QStringLiteral("移动电话"), K::Contains, QStringLiteral("F_movePhone")},
        {QStringLiteral("家庭地址"), K::Contains, QStringLiteral("F_address")},
        {QStringLiteral("派工要求"), K::Contains, QStringLiteral("F_memo1")},
        {QStringLiteral("顾客意见"), K::StartsWith, QStringLiteral("F_memo2")},
        {QStringLiteral("单据编号"), K::Contains, QStringLiteral("F_code")},
        {QStringLiteral("修改人员"), K::Contains, QStringLiteral("F_EditEmp")},
        {QStringLiteral("商品名称"), K::GoodsLine, QStringLiteral("F_HPname")},
        {QStringLiteral("商品类型"), K::GoodsLine, QStringLiteral("F_type")},
        {QStringLiteral("商品规格"), K::GoodsLine, QStringLiteral("F_spec")},
        {QStringLiteral("商品产地"), K::GoodsLine, QStringLiteral("F_address")},
        {QStringLiteral("提货票号"), K::GoodsLine, QStringLiteral("F_FPcode")},
        {QStringLiteral("条    码"), K::GoodsLine, QStringLiteral("F_TMcode")},
        {QStringLiteral("验 证 码"), K::GoodsLine, QStringLiteral("F_YZcode")},
        {QStringLiteral("商品备注"), K::GoodsLine, QStringLiteral("F_memo1")},
    };
    return fields;
}

const QList<MainListQuery::ListType>& MainListQuery::listTypes()
{
    const QString orders = QStringLiteral("t_client");
    const QString lines = QStringLiteral("t_HPrec");
    static const QList<ListType> types = {
        {QStringLiteral("区    域"), QStringLiteral("区    域"), orders, QStringLiteral("F_area")},
        {QStringLiteral("商品名称"), QStringLiteral("商品名称"), lines, QStringLiteral("F_HPname")},
        {QStringLiteral("品    牌"), QStringLiteral("品    牌"), lines, QStringLiteral("F_pinPai")},
        {QStringLiteral("是否送货"), QStringLiteral("是否送货"), orders, QStringLiteral("F_IFsonghuo")},
        {QStringLiteral("服务人员"), QStringLiteral("服务人员"), orders, QStringLiteral("F_FWemp")},
        {QStringLiteral("安装位置"), QStringLiteral("安装位置"), orders, QStringLiteral("F_setupPOS")},
        {QStringLiteral("销售人员"), QStringLiteral("销售人员"), orders, QStringLiteral("F_XSemp")},
        {QStringLiteral("派工人员"), QStringLiteral("派工人员"), orders, QStringLiteral("F_PGemp")},
        {QStringLiteral("录入人员"), QStringLiteral("录入人员"), orders, QStringLiteral("F_OperName")},
        {QStringLiteral("服务类别"), QStringLiteral("服务类别"), orders, QStringLiteral("F_FWtype")},
        {QStringLiteral("派送类别"), QStringLiteral("派送类别"), orders, QStringLiteral("F_PStype")},
        {QStringLiteral("服务态度"), QStringLiteral("服务态度"), orders, QStringLiteral("F_FWtaidu")},
    };
    return types;
}

int MainListQuery::searchFieldIndex(const QString& caption)
{
    QStringList captions;
    for (const SearchField& field : searchFields())
        captions << field.caption;
    return indexOfCaption(captions, caption);
}

int MainListQuery::listTypeIndex(const QString& caption)
{
    QStringList captions;
    for (const ListType& type : listTypes())
        captions << type.caption;
    return indexOfCaption(captions, caption);
}

QString MainListQuery::statusWord(MainListFilter::Status status)
{
    switch (status) {
    case MainListFilter::Status::NotServed:
        return OrderRules::notServed();
    case MainListFilter::Status::InService:
        return OrderRules::inService();
    case MainListFilter::Status::Served:
        return OrderRules::served();
    case MainListFilter::Status::All:
        break;
    }
    return {};
}

SqlCondition MainListQuery::condition(const MainListFilter& filter, const Dialect& dialect, Plan plan)
{
    // Orders with a goods line whose column matches.
    auto byGoodsLine = [plan](const QString& column, const QString& test) {
        if (plan == Plan::InCodeOrder)
            return QStringLiteral(
                       "EXISTS (SELECT 1 FROM t_HPrec h WHERE h.F_code = t_client.F_code AND h.%1%2)")
                .arg(column, test);
        return QStringLiteral("F_code IN (SELECT F_code FROM t_HPrec WHERE %1%2)").arg(column, test);
    };
    SqlCondition where;
    if (filter.ownOrdersOnly)
        where.add(QStringLiteral("F_OperName = ?"), {filter.operatorName});
    where.add(QStringLiteral("F_buyDate >= ? AND F_buyDate <= ?"), {filter.from, filter.to});

    // An empty value adds nothing: choosing a field clears the value, and that alone must not
    // drop the orders whose column is empty.
    const QString value = filter.searchValue.trimmed();
    if (!value.isEmpty() && filter.searchField > 0 && filter.searchField < searchFields().size()) {
        const SearchField& field = searchFields().at(filter.searchField);
        const QString like = SqlCondition::likeClause(dialect);
        const QString anywhere = SqlCondition::contains(SqlCondition::typedPattern(value));
        switch (field.kind) {
        case SearchField::Kind::None:
            break;
        case SearchField::Kind::Contains:
            where.add(field.column + like, {anywhere});
            break;
        case SearchField::Kind::StartsWith:
            where.add(field.column + like, {SqlCondition::typedPattern(value) + QLatin1Char('%')});
            break;
        case SearchField::Kind::GoodsLine:
            where.add(byGoodsLine(field.column, like), {anywhere});
            break;
        }
    }

    const QString status = statusWord(filter.status);
    if (!status.isEmpty())
        where.add(QStringLiteral("F_status = ?"), {status});

    if (filter.listValue && filter.listType >= 0 && filter.listType < listTypes().size()) {
        const ListType& type = listTypes().at(filter.listType);
        if (type.table == QLatin1String("t_client"))
            where.add(type.column + QStringLiteral(" = ?"), {*filter.listValue});
        else
            where.add(byGoodsLine(type.column, QStringLiteral(" = ?")), {*filter.listValue});
    }

    // The node itself and everything below it, but not a sibling whose name merely starts
    // with the node's name ("总店" must not list "总店东区").
    if (filter.purchasePlace && !filter.purchasePlace->isEmpty())
        where.add(
            CodeTreeStore::pathCondition(dialect, QStringLiteral("F_buyAddress"), *filter.purchasePlace));
    return where;
}

SqlStatement MainListQuery::list(const MainListFilter& filter, const Dialect& dialect, Plan plan)
{
    const SqlCondition where = condition(filter, dialect, plan);
    const QString clause = plan == Plan::ByCondition || where.isEmpty()
                               ? where.clause()
                               : QStringLiteral(" WHERE ") + dialect.readInOrder(where.text());
    return {QStringLiteral("SELECT * FROM t_client") + clause + QStringLiteral(" ORDER BY F_code"),
            where.values()};
}

std::optional<MainListQuery::Opened> MainListQuery::open(Database& db, const MainListFilter& filter,
                                                         RecordSet& records, QString* error)
{
    auto failed = [&](const QString& why) -> std::optional<Opened> {
        records.close();
        if (error)
            *error = why;
        return std::nullopt;
    };
    // The first matches the engine finds, through the indexes of the filter or in one pass of a
    // search, up to one more than few: when few match, they are the whole list and its count,
    // so the list need not search again; when more match, the list reads in code order, which
    // hands over its first rows at once, and the count waits until the list is shown.
    // A search of the goods lines finds the orders either through the codes of the matching
    // lines (few lines match: this one look at the goods lines names them) or by looking at
    // each order's own lines (many match: the first orders looked at already match).
    SqlCondition where;
    bool manyExpected = false;
    const QString value = filter.searchValue.trimmed();
    if (!value.isEmpty() && filter.searchField > 0 && filter.searchField < searchFields().size()
        && searchFields().at(filter.searchField).kind == SearchField::Kind::GoodsLine) {
        auto lines = db.exec(QStringLiteral("SELECT F_code FROM t_HPrec WHERE %1%2 LIMIT %3")
                                 .arg(searchFields().at(filter.searchField).column,
                                      SqlCondition::likeClause(db.dialect()))
                                 .arg(SortedPlanLimit + 1),
                             {SqlCondition::contains(SqlCondition::typedPattern(value))});
        if (!lines)
            return failed(db.lastError());
        qint64 read = 0;
        QSet<QString> codes;
        while (lines->next()) {
            ++read;
            codes.insert(lines->value(0).toString());
        }
        lines->finish();
        if (read > SortedPlanLimit) {
            // Many orders to expect: no look for the first few, which an engine may answer by
            // reading every goods line; the list in code order finds its first rows at once.
            manyExpected = true;
        } else {
            MainListFilter others = filter;
            others.searchValue.clear();
            where = condition(others, db.dialect());
            if (codes.isEmpty()) {
                where.add(QStringLiteral("1 = 0"));
            } else {
                const QVariantList named(codes.cbegin(), codes.cend());
                where.add(QStringLiteral("F_code IN (%1)").arg(QStringList(named.size(), QStringLiteral("?")).join(',')),
                          named);
            }
        }
    } else {
        where = condition(filter, db.dialect());
    }
    QVariantList few;
    if (!manyExpected) {
        auto found = db.exec(
            QStringLiteral("SELECT F_ID FROM t_client%1 LIMIT %2").arg(where.clause()).arg(SortedPlanLimit + 1),
            where.values());
        if (!found)
            return failed(db.lastError());
        while (found->next())
            few << found->value(0);
        found->finish();
    }
    const bool many = manyExpected || few.size() > SortedPlanLimit;

    SqlStatement statement;
    if (!many && few.isEmpty()) {
        // The columns are all an empty list needs.
        statement.sql = QStringLiteral("SELECT * FROM t_client WHERE 1 = 0");
    } else if (!many) {
        QStringList marks(few.size(), QStringLiteral("?"));
        statement = {
            QStringLiteral("SELECT * FROM t_client WHERE F_ID IN (%1) ORDER BY F_code").arg(marks.join(',')),
            few};
    } else {
        statement = list(filter, db.dialect(), Plan::InCodeOrder);
    }
    if (!records.open(db, statement.sql, statement.values))
        return failed(records.lastError());
    Opened opened;
    if (!many)
        opened.rows = few.size();
    return opened;
}

std::optional<qint64> MainListQuery::countRows(Database& db, const MainListFilter& filter, QString* error)
{
    SqlStatement counting = count(filter, db.dialect());
    // A search is counted as a window over its matches: PostgreSQL then joins the matching goods
    // lines by hash, where for a plain count(*) it misjudges how many match and looks each one
    // up (three times as long on the large shop). Without a search the indexes count quickly.
    if (filter.searchField > 0 && !filter.searchValue.trimmed().isEmpty()) {
        const SqlCondition where = condition(filter, db.dialect());
        counting = {QStringLiteral("SELECT count(*) OVER () FROM t_client%1 LIMIT 1").arg(where.clause()),
                    where.values()};
    }
    auto counted = db.exec(counting.sql, counting.values);
    if (!counted) {
        if (error)
            *error = db.lastError();
        return std::nullopt;
    }
    const qint64 rows = counted->next() ? counted->value(0).toLongLong() : 0;
    counted->finish();
    return rows;
}

SqlStatement MainListQuery::count(const MainListFilter& filter, const Dialect& dialect)
{
    const SqlCondition where = condition(filter, dialect);
    return {QStringLiteral("SELECT count(*) FROM t_client") + where.clause(), where.values()};
}

SqlStatement MainListQuery::valueSource(int listType)
{
    if (listType < 0 || listType >= listTypes().size())
        return {};
    const ListType& type = listTypes().at(listType);
    return {QStringLiteral("SELECT %1 FROM %2 WHERE %1 <> '' GROUP BY %1").arg(type.column, type.table), {}};
}

std::optional<QStringList> MainListQuery::values(Database& db, int listType, QString* error)
{
    const SqlStatement source = valueSource(listType);
    if (source.sql.isEmpty())
        return QStringList();
    return ValueList::read(db, source.sql, source.values, ValueList::Order::Pinyin, error);
}
