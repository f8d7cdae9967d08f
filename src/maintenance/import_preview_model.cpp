/*
 * Shows an ImportPreview in an editable grid, one column per field, each headed by its target
 * column. Every cell is shown and edited through ImportPreview::text() and setText(). The model
 * keeps no values of its own, so reload() and refreshValues() only tell views to read again.
 */
#include "maintenance/import_preview_model.h"

#include "maintenance/import_preview.h"

ImportPreviewModel::ImportPreviewModel(ImportPreview& preview, QObject* parent)
    : QAbstractTableModel(parent), m_preview(preview)
{
}

void ImportPreviewModel::reload()
{
    beginResetModel();
    endResetModel();
}

void ImportPreviewModel::refreshValues()
{
    // An empty preview has no range of cells to announce.
    if (rowCount() > 0 && columnCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

int ImportPreviewModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_preview.rowCount();
}

int ImportPreviewModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_preview.fields().size());
}

QVariant ImportPreviewModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return m_preview.text(index.row(), index.column());
}

bool ImportPreviewModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.row() >= rowCount() || role != Qt::EditRole)
        return false;
    const QString text = value.toString();
    // Text equal to what the cell already shows is accepted without converting, so closing an
    // editor on an unchanged cell neither rewrites the value nor emits refused().
    if (text == m_preview.text(index.row(), index.column()))
        return true;
    if (!m_preview.setText(index.row(), index.column(), text)) {
        Q_EMIT refused(index.column(), text);
        return false;
    }
    Q_EMIT dataChanged(index, index);
    return true;
}

Qt::ItemFlags ImportPreviewModel::flags(const QModelIndex& index) const
{
    return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
}

QVariant ImportPreviewModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    // value() returns an empty field past the end, so a section out of range gets an empty header.
    return m_preview.fields().value(section).field;
}
