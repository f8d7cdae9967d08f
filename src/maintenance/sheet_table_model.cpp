/*
 * Presents a SheetTable, held by reference, as a flat read-only table model with one model row per
 * data row. Horizontal headers come from fieldName() and vertical headers are 1-based row numbers.
 * The table must outlive the model, and reload() only tells views to read it again after it has
 * changed.
 */
#include "maintenance/sheet_table_model.h"

#include "maintenance/sheet_table.h"

SheetTableModel::SheetTableModel(const SheetTable& sheet, QObject* parent)
    : QAbstractTableModel(parent), m_sheet(sheet)
{
}

void SheetTableModel::reload()
{
    beginResetModel();
    endResetModel();
}

int SheetTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_sheet.rows.size());
}

int SheetTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_sheet.columns.size());
}

QVariant SheetTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    // value() falls back to defaults, so an out-of-range row or column yields an empty string
    // instead of failing.
    return m_sheet.rows.value(index.row()).value(index.column());
}

QVariant SheetTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    return orientation == Qt::Horizontal ? QVariant(fieldName(section)) : QVariant(section + 1);
}
