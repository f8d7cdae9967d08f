#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class DataModule;

// Emptying chosen groups of tables, typically the test data of a new shop, in one transaction.
//
// The window "数据清理" (TFrmDataClear) is a shell over this class: a title title(), one check
// box per groupCaptions() item in that order, "全选" / "不选", the warning line warning(), and
// "确定" / "关闭". Ticking a box also ticks alsoTicked(group) (unticking leaves them alone).
// "确定" calls clear() with the ticked groups; the window stays open whatever the outcome.
class DataClearing {
public:
    enum Group {
        ServiceOrders,  // "安装送货记录": orders with their goods lines, visits, repairs and parts
        GoodsLines,     // "商品记录"
        ReturnVisits,   // "售后回访记录"
        Repairs,        // "售后维修记录": repairs with their parts lines
        GoodsTypes,     // "商品类型设置"
        PurchasePlaces, // "购买地点设置"
        Options,        // "选项设置": every flat code list but the brands
        Goods,          // "商品资料": the catalogue with its stock movements
        GroupCount
    };

    explicit DataClearing(DataModule& data);

    static QString title() { return QStringLiteral("数据清理"); }
    static QString warning()
    {
        return QStringLiteral("    清理掉不需要的数据，及测试数据，数据被清理将不能恢复，请做好备份");
    }
    static QStringList groupCaptions();
    // The groups a tick on `group` ticks as well.
    static QList<Group> alsoTicked(Group group);

    // Asks first; then runs the statements of every ticked group in group order in one
    // transaction, and reports "数据清理成功！" or, with everything rolled back,
    // "操作失败，请检查连接...". Nothing ticked still asks and reports success. True when the
    // tables were cleared.
    bool clear(const QList<Group>& ticked);

private:
    DataModule& m_data;
};
