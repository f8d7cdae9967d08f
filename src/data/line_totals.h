#pragma once

class QObject;
class RecordSet;

// 金额 = 数量 × 单价 of goods and parts lines (F_totalprice = F_amount × F_price), the one rule
// every window with such lines follows.
namespace LineTotals {

// Brings the row's total up to date; a total that is already right is not written again.
void recompute(RecordSet& lines, int row);
// True when a change of the columns from first to last concerns the total (amount or price).
bool touches(const RecordSet& lines, int firstColumn, int lastColumn);
// The totals of every line (all rows read).
double sum(RecordSet& lines);
// Keeps the totals of the lines up to date whenever an amount or a price changes, for as long
// as `context` lives. Several keepers of the same lines do no harm.
void keep(RecordSet& lines, QObject* context);

} // namespace LineTotals
