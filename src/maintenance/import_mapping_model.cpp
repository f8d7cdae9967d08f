/*
 * Shows the import's field mapping as a two-column table and reads every value from the
 * ExcelImport on each call, keeping no copy. Column 0 holds a field's caption and column 1 the
 * workbook column that fills it. Only column 1 can be edited, and an edit goes to the import.
 */
#include "maintenance/import_mapping_model.h"

#include "maintenance/excel_import.h"

ImportMappingModel::ImportMappingModel(ExcelImport& import, QObject* parent)
    : QAbstractTableModel(parent), m_import(import)
{
}

// The reset has nothing between its two calls because the rows live in the import, so views drop
// their state and read everything again from it.
void ImportMappingModel::reload()
{
    beginResetModel();
    endResetModel();
}

int ImportMappingModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_import.mapping().size());
}

int ImportMappingModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant ImportMappingModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const ImportField& field = m_import.mapping().at(index.row());
    // Any column other than 0 reads the workbook column; columnCount() limits columns to 0 and 1.
    return index.column() == 0 ? field.caption : field.column;
}

bool ImportMappingModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.column() != 1 || index.row() >= rowCount() || role != Qt::EditRole)
        return false;
    m_import.setMappingColumn(index.row(), value.toString());
    Q_EMIT dataChanged(index, index);
    return true;
}

Qt::ItemFlags ImportMappingModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.column() == 1)
        flags |= Qt::ItemIsEditable;
    return flags;
}

QVariant ImportMappingModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    return section == 0 ? QStringLiteral("F_FieldName") : QStringLiteral("F_Field");
}
