/*
 * Maps each clearing group to fixed DELETE statements and runs those of the ticked groups after a
 * single confirmation. All statements share one transaction; the first failure skips the rest and
 * everything is rolled back. Statement pairs the SQL with its one optional parameter, which is
 * bound as text.
 */
#include "maintenance/data_clearing.h"

#include "data/data_module.h"
#include "data/database.h"
#include "data/messenger.h"

#include <algorithm>

namespace {

struct Statement {
    const char* sql;
    const char* value; // bound to the one "?" when set
};

// A repair's parts lines and an article's stock movements go with them: the codes start again
// at the first number after a clearing, and the next new repair or article must not inherit
// the old rows.
QList<Statement> statements(DataClearing::Group group)
{
    // ServiceOrders repeats the deletes of GoodsLines, ReturnVisits and Repairs; running one of
    // these again inside the same transaction finds no rows.
    switch (group) {
    case DataClearing::ServiceOrders:
        return {{"DELETE FROM t_client", nullptr},  {"DELETE FROM t_HPrec", nullptr},
                {"DELETE FROM t_HFrec", nullptr},   {"DELETE FROM t_WXrec", nullptr},
                {"DELETE FROM t_PJdetail", nullptr}};
    case DataClearing::GoodsLines:
        return {{"DELETE FROM t_HPrec", nullptr}};
    case DataClearing::ReturnVisits:
        return {{"DELETE FROM t_HFrec", nullptr}};
    case DataClearing::Repairs:
        return {{"DELETE FROM t_WXrec", nullptr}, {"DELETE FROM t_PJdetail", nullptr}};
    case DataClearing::GoodsTypes:
        return {{"DELETE FROM t_treecode WHERE F_flag = ?", "goodtype"}};
    case DataClearing::PurchasePlaces:
        return {{"DELETE FROM t_treecode WHERE F_flag = ?", "buyaddress"}};
    case DataClearing::Options:
        return {{"DELETE FROM t_code WHERE F_type <> ?", "pinpai"}};
    case DataClearing::Goods:
        return {{"DELETE FROM t_goods", nullptr}, {"DELETE FROM t_goodJHrec", nullptr}};
    // GroupCount is no group and yields no statements.
    case DataClearing::GroupCount:
        break;
    }
    return {};
}

} // namespace

DataClearing::DataClearing(DataModule& data) : m_data(data)
{
}

QStringList DataClearing::groupCaptions()
{
    return {QStringLiteral("安装送货记录"), QStringLiteral("商品记录"),     QStringLiteral("售后回访记录"),
            QStringLiteral("售后维修记录"), QStringLiteral("商品类型设置"), QStringLiteral("购买地点设置"),
            QStringLiteral("选项设置"),     QStringLiteral("商品资料")};
}

QList<DataClearing::Group> DataClearing::alsoTicked(Group group)
{
    if (group == ServiceOrders)
        return {GoodsLines, ReturnVisits, Repairs};
    return {};
}

bool DataClearing::clear(const QList<Group>& ticked)
{
    Messenger& messenger = m_data.messenger();
    if (!messenger.ask(QStringLiteral("数据清理，将删除所有列表框所选中的所有数据表的数据，\n")
                       + QStringLiteral("建议您在清理之前，备份当前数据，真的要清除当前数据吗？")))
        return false;
    QList<Group> groups = ticked;
    // Sorting makes the order of ticks irrelevant; duplicates are not removed, so a group listed
    // twice runs twice.
    std::sort(groups.begin(), groups.end());
    Database& db = m_data.db();
    Transaction transaction(db);
    // If the transaction did not start, no statement runs and the failure message is shown.
    bool ok = transaction.isActive();
    for (Group group : std::as_const(groups)) {
        for (const Statement& s : statements(group)) {
            // After a failure the inner loop breaks at once for every remaining group.
            if (!ok)
                break;
            const QVariantList values = s.value ? QVariantList{QString::fromLatin1(s.value)} : QVariantList{};
            ok = db.exec(QString::fromLatin1(s.sql), values).has_value();
        }
    }
    if (!ok || !transaction.commit()) {
        // The rollback also covers a failed commit.
        transaction.rollback();
        messenger.error(QStringLiteral("操作失败，请检查连接..."));
        return false;
    }
    messenger.info(QStringLiteral("数据清理成功！"));
    return true;
}
