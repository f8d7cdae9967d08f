#pragma once

#include "data/sql_statement.h"

#include <QString>

class RecordSet;
struct GoodsItem;

// The goods lines of an order (t_HPrec rows) as the order editor and the goods picker fill
// them in the opener's cached record set.
namespace OrderLines {

// The goods lines of an order not stored yet: none. A new order never reads lines by the code
// it expects to take, since another workstation may store an order under that code first.
SqlStatement ofNewOrder();
// The lines of one order, in entry order.
SqlStatement ofOrder(const QString& orderCode);

// A line whose goods code was typed: the article's data and selling price, the order code,
// and the amount 1 when none was given. The barcode stays as typed.
bool fillFromGoods(RecordSet& lines, int row, const GoodsItem& goods, const QString& orderCode);
// A new line for an article chosen in the goods picker: amount 1 at the selling price, the
// barcode copied. The order code comes with the save. Returns the row, or -1.
int appendGoods(RecordSet& lines, const GoodsItem& goods);
// The first line the save would write with neither goods code nor name, or -1.
int firstEmptyLine(RecordSet& lines);
// Every line takes the order code (the one the save stores the order under).
bool setOrderCode(RecordSet& lines, const QString& code);

} // namespace OrderLines
