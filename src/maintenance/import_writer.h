#pragma once

#include <QString>

#include <functional>
#include <optional>

class Database;
class ImportPreview;

// Writes the rows of an import preview into its table in one transaction, many rows to a
// statement. It holds no state between calls and is bound to no thread: it works on the
// connection it is given, so a window may run it on a worker thread with a connection of that
// thread's own (opened with the shared connection's settings) and show the progress.
namespace ImportWriter {

using Progress = std::function<bool(qint64 done, qint64 total)>;

struct Options {
    QString operatorName; // t_client.F_OperName of imported orders that do not name one
};

// The code column and its width for tables whose rows carry a numbered code.
struct CodeSeries {
    QString column;
    int width = 0;
};
std::optional<CodeSeries> codeSeries(const QString& table);

// Writes every row; nothing is written when any row fails (or `progress` says stop). Rows
// without a code get the next free numbered code, after the greatest one stored or imported; a
// code of another shape is written as it is and passed over by the numbering. Fields a row does
// not fill are written as the editors write an empty field (empty text, 0, the no-date value);
// an order that does not fill them gets the status "未服务" and `options.operatorName`.
// Returns the number of rows written; nothing with `error` set on failure.
std::optional<int> write(Database& db, const ImportPreview& preview, const Options& options,
                         const Progress& progress, QString* error);

} // namespace ImportWriter
