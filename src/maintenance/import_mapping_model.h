#pragma once

#include <QAbstractTableModel>

class ExcelImport;

// The field matching of an import for its grid: "F_FieldName" (the field's caption, read-only)
// and "F_Field" (the workbook column that fills it, editable). An edit changes the mapping of
// this import only.
class ImportMappingModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ImportMappingModel(ExcelImport& import, QObject* parent = nullptr);

    // Shows the mapping as it now is.
    void reload();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    ExcelImport& m_import;
};
