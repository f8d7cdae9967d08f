#pragma once

#include <QAbstractTableModel>

struct SheetTable;

// The rows of a workbook sheet for a read-only grid. A data grid finds its columns by field
// name, which a sheet's titles cannot be trusted to make (any text, in any letter case), so the
// columns are named "c0", "c1" ... (fieldName()), and the titles are the sheet's own.
class SheetTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit SheetTableModel(const SheetTable& sheet, QObject* parent = nullptr);

    static QString fieldName(int column) { return QStringLiteral("c%1").arg(column); }

    // Shows the sheet as it now is.
    void reload();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const SheetTable& m_sheet;
};
