#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One sheet of a workbook as the import sees it, whatever the file format: the first row that
// is not empty names the columns, every later row that is not empty is a data row, and every
// cell is text (numbers without needless decimals, dates as yyyy-MM-dd).
struct SheetTable {
    QString name;
    QStringList columns;
    QList<QStringList> rows; // each exactly columns.size() cells

    int columnIndex(const QString& column) const;

    // Builds the table from the sheet's cells, row by row (rows may be ragged or empty).
    // Blank column titles become "F" + the column's number, repeated ones get a number added,
    // so every column has a name of its own to be matched by.
    static SheetTable fromGrid(const QString& name, const QList<QStringList>& grid);
};

// How the readers turn stored values into the text of a cell.
namespace CellText {
// Whole numbers without a decimal point; others with up to 15 significant digits, as a
// spreadsheet shows them.
QString number(double value);
// A spreadsheet date serial (days since 1899-12-30, or since 1904-01-01 in the 1904 date
// system) as yyyy-MM-dd, with " hh:mm:ss" when it has a time of day; a time alone as hh:mm:ss.
QString dateSerial(double serial, bool system1904, bool timeOnly = false);
// True when a number format code shows a date or a time (d, m, y, h, s outside quoted text,
// escapes and brackets other than elapsed-time ones).
bool isDateFormat(const QString& formatCode);
// True for the built-in number formats that show dates or times.
bool isBuiltInDateFormat(int formatId);
} // namespace CellText
