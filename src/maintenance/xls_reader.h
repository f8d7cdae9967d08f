#pragma once

#include "maintenance/workbook_reader.h"

// .xls workbooks (BIFF5 and BIFF8 in their compound-file container) read through FreeXL, which
// also tells dates by their number format. FreeXL does not report merged ranges: only the
// first cell of one holds its value.
class XlsReader final : public WorkbookReader {
public:
    ~XlsReader() override;
    static std::unique_ptr<WorkbookReader> open(const QString& path, Error* error);

    QStringList sheetNames() const override { return m_names; }
    std::optional<SheetTable> readSheet(int index, const Progress& progress, Error* error) override;

private:
    XlsReader() = default;
    const void* m_handle = nullptr;
    QStringList m_names;
};
