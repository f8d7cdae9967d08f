/*
 * Builds the statements that open an order's goods lines and fills rows of that cached record set
 * from catalogue articles. Both fill paths share setCatalogueData and then let LineTotals
 * recompute the row; setOrderCode stamps the final order code on every line just before the save
 * applies them.
 */
#include "records/order_lines.h"

#include "data/record_set.h"
#include "data/line_totals.h"
#include "goods/goods_item.h"

namespace {

// Stops at the first field the record set refuses, and fields set before it stay set. The line's
// price is the article's price1.
bool setCatalogueData(RecordSet& lines, int row, const GoodsItem& goods)
{
    return lines.setValue(row, QStringLiteral("F_HPcode"), goods.code) &&
           lines.setValue(row, QStringLiteral("F_HPname"), goods.name) &&
           lines.setValue(row, QStringLiteral("F_type"), goods.type) &&
           lines.setValue(row, QStringLiteral("F_spec"), goods.spec) &&
           lines.setValue(row, QStringLiteral("F_pinPai"), goods.pinPai) &&
           lines.setValue(row, QStringLiteral("F_address"), goods.address) &&
           lines.setValue(row, QStringLiteral("F_unit"), goods.unit) &&
           lines.setValue(row, QStringLiteral("F_price"), goods.price1);
}

} // namespace

namespace OrderLines {

SqlStatement ofNewOrder()
{
    // A condition no row meets opens the set with t_HPrec's columns but without rows.
    return {QStringLiteral("SELECT * FROM t_HPrec WHERE 1 = 0"), {}};
}

bool fillFromGoods(RecordSet& lines, int row, const GoodsItem& goods, const QString& orderCode)
{
    if (!setCatalogueData(lines, row, goods) || !lines.setValue(row, QStringLiteral("F_code"), orderCode))
        return false;
    const double amount = lines.value(row, QStringLiteral("F_amount")).toDouble();
    if (amount == 0 && !lines.setValue(row, QStringLiteral("F_amount"), 1.0))
        return false;
    LineTotals::recompute(lines, row);
    return true;
}

int appendGoods(RecordSet& lines, const GoodsItem& goods)
{
    const int row = lines.appendRow();
    if (row < 0)
        return -1;
    if (!setCatalogueData(lines, row, goods) ||
        !lines.setValue(row, QStringLiteral("F_TMcode"), goods.tmCode) ||
        !lines.setValue(row, QStringLiteral("F_amount"), 1.0)) {
        // A half-filled row is removed, so a failed pick leaves no line behind.
        lines.removeRow(row);
        return -1;
    }
    LineTotals::recompute(lines, row);
    return row;
}

SqlStatement ofOrder(const QString& orderCode)
{
    return {QStringLiteral("SELECT * FROM t_HPrec WHERE F_code = ? ORDER BY F_ID"), {orderCode}};
}

int firstEmptyLine(RecordSet& lines)
{
    return lines.firstPendingRowWithout({QStringLiteral("F_HPcode"), QStringLiteral("F_HPname")});
}

bool setOrderCode(RecordSet& lines, const QString& code)
{
    if (!lines.isOpen())
        return true;
    // Every row is loaded first so that lines not yet fetched also take the code; a failure stops
    // with the earlier rows already changed.
    lines.fetchAll();
    for (int row = 0; row < lines.rowCountLoaded(); ++row) {
        if (!lines.setValue(row, QStringLiteral("F_code"), code))
            return false;
    }
    return true;
}

} // namespace OrderLines
