/*
 * Stores cell text by row number in a sorted map, each row a list of cells padded out to the
 * highest column written. A reader calls set() for each cell, may call fillMerged() once all cells
 * are in, and then calls table(), which passes the rows in ascending row order to
 * SheetTable::fromGrid.
 */
#include "maintenance/sheet_grid.h"

bool SheetGrid::set(int row, int column, const QString& text, WorkbookReader::Error* error)
{
    // Blank text creates no row, so a row whose cells are all blank never enters m_rows and
    // hasRow() stays false for it.
    if (text.trimmed().isEmpty())
        return true;
    if (column >= WorkbookReader::maxColumns || row < 0 || column < 0
        || (!m_rows.contains(row) && m_rows.size() > WorkbookReader::maxRows)) {
        if (error) {
            error->problem = WorkbookReader::Problem::TooLarge;
            error->detail = QStringLiteral("more than %1 rows or %2 columns")
                                .arg(WorkbookReader::maxRows)
                                .arg(WorkbookReader::maxColumns);
        }
        return false;
    }
    QStringList& cells = m_rows[row];
    while (cells.size() <= column)
        cells << QString();
    cells[column] = text;
    return true;
}

const QString* SheetGrid::cell(int row, int column) const
{
    const auto it = m_rows.constFind(row);
    if (it == m_rows.cend() || column < 0 || column >= it->size())
        return nullptr;
    return &it->at(column);
}

void SheetGrid::fillMerged(int firstRow, int firstColumn, int lastRow, int lastColumn)
{
    const QString* first = cell(firstRow, firstColumn);
    if (!first || first->isEmpty())
        return;
    const QString value = *first;
    lastColumn = qMin(lastColumn, WorkbookReader::maxColumns - 1);
    // Only rows already in the map are visited, so rows of the range that hold no text stay
    // absent, and cells that already hold text keep it. E.g. A1:B2 with "x" in A1 fills B1, A2 and
    // B2, but A2 and B2 only if row 1 (0-based) is held.
    for (auto it = m_rows.lowerBound(firstRow); it != m_rows.end() && it.key() <= lastRow; ++it) {
        for (int c = firstColumn; c <= lastColumn; ++c) {
            if (it.key() == firstRow && c == firstColumn)
                continue;
            while (it->size() <= c)
                *it << QString();
            if ((*it)[c].isEmpty())
                (*it)[c] = value;
        }
    }
}

SheetTable SheetGrid::table(const QString& name) const
{
    // values() drops the row numbers, so gaps between held rows close up.
    return SheetTable::fromGrid(name, m_rows.values());
}
