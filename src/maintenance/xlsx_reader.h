#pragma once

#include "maintenance/workbook_reader.h"

#include <QHash>
#include <QList>

// .xlsx workbooks: the zip container read with minizip, its XML parts streamed through
// QXmlStreamReader a piece at a time, so a large sheet never sits in memory as XML. Reads
// shared and inline strings, numbers, booleans, dates by their cell's number format (and the
// 1904 date system), merged ranges (their first value fills the range) and the sheets in
// workbook order.
class XlsxReader final : public WorkbookReader {
public:
    ~XlsxReader() override;
    static std::unique_ptr<WorkbookReader> open(const QString& path, Error* error);

    QStringList sheetNames() const override { return m_names; }
    std::optional<SheetTable> readSheet(int index, const Progress& progress, Error* error) override;

private:
    XlsxReader() = default;
    bool loadSharedStrings(const QString& part, Error* error);
    bool loadStyles(const QString& part, Error* error);

    void* m_zip = nullptr;
    QStringList m_names;
    QStringList m_sheetParts;
    QStringList m_sharedStrings;
    QList<bool> m_dateStyles; // per cell format index
    bool m_1904 = false;
};
