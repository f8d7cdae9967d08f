#pragma once

#include "maintenance/workbook_reader.h"

// Comma-separated text as spreadsheets save it: UTF-8 (with or without a byte-order mark),
// UTF-16 with its mark, or GBK/GB18030 when the bytes are not UTF-8; fields in double quotes
// may hold commas, quotes (doubled) and line breaks. A file whose first line has tabs and no
// commas is read as tab-separated. One sheet, named after the file.
class CsvReader final : public WorkbookReader {
public:
    static std::unique_ptr<WorkbookReader> open(const QString& path, Error* error);

    QStringList sheetNames() const override { return {m_name}; }
    std::optional<SheetTable> readSheet(int index, const Progress& progress, Error* error) override;

    // The text of the bytes as described above.
    static QString decode(const QByteArray& bytes);
    // The fields of every line of the text.
    static QList<QStringList> parse(const QString& text, QChar separator);

private:
    CsvReader() = default;
    QString m_path;
    QString m_name;
};
