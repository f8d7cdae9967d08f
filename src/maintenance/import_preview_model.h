#pragma once

#include <QAbstractTableModel>

class ImportPreview;

// The rows an import will write, for the editable preview grid: one column per mapping field,
// named by its target column (S_Field). An edit the field's column cannot take is refused and
// announced through refused(), for the window to say so.
class ImportPreviewModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ImportPreviewModel(ImportPreview& preview, QObject* parent = nullptr);

    // Shows the preview as it now is (rebuilt, rows deleted).
    void reload();
    // Shows changed values, keeping the grid's selection (a bulk change).
    void refreshValues();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

Q_SIGNALS:
    void refused(int field, const QString& text);

private:
    ImportPreview& m_preview;
};
