/*
 * Keeps the total column of each row in a RecordSet equal to amount times price, and adds up those
 * totals. recompute fixes one row on demand. keep does the same for every row of a dataChanged
 * range whose columns cover amount or price, which touches decides.
 */
#include "data/line_totals.h"

#include "data/record_set.h"

namespace {

const QString kAmount = QStringLiteral("F_amount");
const QString kPrice = QStringLiteral("F_price");
const QString kTotal = QStringLiteral("F_totalprice");

} // namespace

namespace LineTotals {

void recompute(RecordSet& lines, int row)
{
    // Without a total column there is nothing to write.
    if (lines.fieldIndex(kTotal) < 0)
        return;
    const double total = lines.value(row, kAmount).toDouble() * lines.value(row, kPrice).toDouble();
    const QVariant stored = lines.value(row, kTotal);
    // The comparison avoids a write when the stored total is already right. A null total is always
    // filled, even when the product is 0.
    if (stored.isNull() || stored.toDouble() != total)
        lines.setValue(row, kTotal, total);
}

bool touches(const RecordSet& lines, int firstColumn, int lastColumn)
{
    for (const QString& field : {kAmount, kPrice}) {
        const int column = lines.fieldIndex(field);
        // A missing field has index -1 and can never fall inside the changed range.
        if (column >= 0 && column >= firstColumn && column <= lastColumn)
            return true;
    }
    return false;
}

double sum(RecordSet& lines)
{
    if (!lines.isOpen())
        return 0;
    // Rows not yet fetched are read first, so the sum covers every line and not only the rows
    // already loaded.
    lines.fetchAll();
    const int total = lines.fieldIndex(kTotal);
    if (total < 0)
        return 0;
    double sum = 0;
    for (int row = 0; row < lines.rowCount(); ++row)
        sum += lines.value(row, total).toDouble();
    return sum;
}

void keep(RecordSet& lines, QObject* context)
{
    // The connection ends when context is destroyed. The lambda holds lines by reference, so lines
    // must outlive that connection.
    QObject::connect(&lines, &RecordSet::dataChanged, context,
                     [&lines](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                         if (!touches(lines, topLeft.column(), bottomRight.column()))
                             return;
                         for (int row = topLeft.row(); row <= bottomRight.row(); ++row)
                             recompute(lines, row);
                     });
}

} // namespace LineTotals
