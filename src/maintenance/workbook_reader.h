#pragma once

#include "maintenance/sheet_table.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

// Reads the sheets of a workbook to import: .xls (BIFF, through FreeXL), .xlsx (the zip
// container and its XML parts) or .csv (UTF-8 or GBK, told apart by the bytes). The format is
// recognised by the file's first bytes, not by its name.
//
// A reader holds nothing bound to a thread and touches no database: open() and readSheet()
// may run on a worker thread, one call at a time, so that a large workbook reads while the
// window shows progress.
class WorkbookReader {
public:
    enum class Problem {
        None,
        Missing,   // no file at the path
        Damaged,   // not a workbook, or one that cannot be read
        Encrypted, // protected by a password
        TooLarge,  // beyond the limits below
        Stopped,   // the progress callback said stop
    };
    struct Error {
        Problem problem = Problem::None;
        QString detail; // the reader's own words, for logs and the command line
    };
    // Called now and then while a sheet is read: work done so far out of `total` (the same
    // unit for one sheet: rows or bytes). Returning false stops the reading.
    using Progress = std::function<bool(qint64 done, qint64 total)>;

    // Limits that keep a mistaken or hostile file from taking the machine's memory.
    static constexpr qint64 maxFileBytes = 256LL * 1024 * 1024;
    static constexpr qint64 maxPartBytes = 1024LL * 1024 * 1024; // one unpacked part of an .xlsx
    static constexpr int maxRows = 500000;
    static constexpr int maxColumns = 1024;

    virtual ~WorkbookReader() = default;

    // Opens the workbook and reads its sheet names; nothing and `error` when it cannot.
    static std::unique_ptr<WorkbookReader> open(const QString& path, Error* error);

    // The sheets in workbook order (a .csv file has one, named after the file).
    virtual QStringList sheetNames() const = 0;
    // Reads one sheet in full; nothing and `error` when it cannot, or when `progress` said stop.
    virtual std::optional<SheetTable> readSheet(int index, const Progress& progress, Error* error) = 0;

    // The message the import shows for a workbook that cannot be read.
    static QString message(const Error& error, const QString& path);
    // File dialog filter offering every format read.
    static QString fileFilter();

    // Sets `error` (when given); false, for the readers' `return failWith(...)`.
    static bool failWith(Error* error, Problem problem, const QString& detail);
};
