#pragma once

#include "maintenance/sheet_table.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

class Database;

// One importable field of a target table, from cfg_import: the target column, its caption, and
// the workbook column that fills it (empty: the field is not filled).
struct ImportField {
    QString field;   // S_Field
    QString caption; // F_FieldName, "源字段名"
    QString column;  // F_Field, "对应的Excel字段"
};

// The rows an import will write, one value per mapping field in mapping order, held in memory
// until the import finishes. A value is text, a number or a date as its target column wants;
// an invalid QVariant is a field the row does not fill.
class ImportPreview {
public:
    using Progress = std::function<bool(qint64 done, qint64 total)>;

    ImportPreview() = default;
    ImportPreview(const QString& table, const QList<ImportField>& fields);

    const QString& table() const { return m_table; }
    const QList<ImportField>& fields() const { return m_fields; }
    const QList<QVariantList>& rows() const { return m_rows; }
    int rowCount() const { return int(m_rows.size()); }

    // Builds the rows from the sheet: for every sheet row, every field with a workbook column
    // takes that cell converted to its column's type; a row that fills no field is left out. The
    // first cell that cannot be converted stops it: the rows before it stay, and the workbook
    // column is returned. Nothing when every row converted (or `progress` said stop: see
    // stopped()).
    std::optional<QString> build(const SheetTable& sheet, const Progress& progress = {});
    bool stopped() const { return m_stopped; }

    // The text as a value of the field's column: trimmed text (within the column's width), a
    // number, a date; an invalid QVariant for blank text; nothing when it is not one.
    std::optional<QVariant> convert(int field, const QString& text) const;
    // The value as the preview grid shows and edits it.
    QString text(int row, int field) const;

    // Edits of the preview grid; false when the text is no value of the field's column.
    bool setText(int row, int field, const QString& text);
    // Sets the field of every listed row ("批量修改当前所选列"); false and nothing changed when
    // the text is no value of the field's column.
    bool setText(const QList<int>& rows, int field, const QString& text);
    // Removes the listed rows ("删除当前指定所选行").
    void removeRows(QList<int> rows);

private:
    QString m_table;
    QList<ImportField> m_fields;
    QList<QVariantList> m_rows;
    bool m_stopped = false;
};
