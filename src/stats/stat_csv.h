#pragma once

#include "data/grid_column.h"

#include <QList>
#include <QString>

class RecordSet;

// A statistics result as a CSV file for other programs: UTF-8 (with the byte-order mark that
// spreadsheets need to read it as UTF-8), comma-separated, a header row of the field names of
// the visible columns, then every row with plain values: numbers with a point and no grouping,
// dates yyyy-MM-dd, blank for a date before 1901-08-14 (the no-date value), text quoted when it
// holds a comma, a quote or a line break.
namespace StatCsv {

// One value as written.
QString field(const QVariant& value);
// Writes the whole file or nothing (an existing file stays when writing fails). Reads every row.
bool write(RecordSet& records, const QList<GridColumn>& columns, const QString& path, QString* error);

} // namespace StatCsv
