#pragma once

#include "maintenance/workbook_reader.h"

#include <QMap>

// Collects the cells of one sheet while a reader walks it, keeping only rows that hold
// something, and refuses a sheet beyond the reader limits as soon as it gets there.
class SheetGrid {
public:
    // Stores the text of the cell at 0-based `row`, `column`; blank text is not stored. False
    // (with `error` set) once the sheet is too large.
    bool set(int row, int column, const QString& text, WorkbookReader::Error* error);
    const QString* cell(int row, int column) const;
    bool hasRow(int row) const { return m_rows.contains(row); }
    // Copies the value of the first cell of a merged range into the range's other cells on rows
    // that hold something.
    void fillMerged(int firstRow, int firstColumn, int lastRow, int lastColumn);

    SheetTable table(const QString& name) const;

private:
    QMap<int, QStringList> m_rows;
};
