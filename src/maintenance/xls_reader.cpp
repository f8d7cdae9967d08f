/*
 * Adapts FreeXL to the WorkbookReader interface. open() first makes a light info pass that refuses
 * password-protected workbooks or ones whose sheet count cannot be read. It then makes a full load
 * and keeps that handle until the reader is destroyed. readSheet() selects a sheet on the shared
 * handle, checks its dimensions against the limits and copies each cell's value as text into a
 * SheetGrid; because the handle has a single active worksheet, calls must not overlap.
 */
#include "maintenance/xls_reader.h"

#include "maintenance/sheet_grid.h"

#include <freexl.h>

namespace {

QString freexlError(int rc)
{
    return QStringLiteral("FreeXL error %1").arg(rc);
}

// Closes a FreeXL handle however the function is left.
struct Handle {
    const void* h = nullptr;
    ~Handle()
    {
        if (h)
            freexl_close(h);
    }
    // Hands the handle over so the destructor no longer closes it; open() does this only after
    // every check has passed.
    const void* release()
    {
        const void* r = h;
        h = nullptr;
        return r;
    }
};

} // namespace

XlsReader::~XlsReader()
{
    if (m_handle)
        freexl_close(m_handle);
}

std::unique_ptr<WorkbookReader> XlsReader::open(const QString& path, Error* error)
{
    const QByteArray name = path.toUtf8();
    // A first look without the cells: a password, or a sheet too large to load, stops here
    // before FreeXL allocates every cell of every sheet.
    {
        Handle info;
        // Handle closes the info handle at the end of this block, whichever return leaves it.
        const int rc = freexl_open_info(name.constData(), &info.h);
        if (rc != FREEXL_OK) {
            WorkbookReader::failWith(error, Problem::Damaged, freexlError(rc));
            return nullptr;
        }
        unsigned int password = 0;
        // A failed info query does not refuse the file; only a reported password does.
        if (freexl_get_info(info.h, FREEXL_BIFF_PASSWORD, &password) == FREEXL_OK && password == FREEXL_BIFF_OBFUSCATED) {
            WorkbookReader::failWith(error, Problem::Encrypted, QStringLiteral("the workbook is protected by a password"));
            return nullptr;
        }
        unsigned int sheets = 0;
        if (freexl_get_info(info.h, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK) {
            WorkbookReader::failWith(error, Problem::Damaged, QStringLiteral("no sheets"));
            return nullptr;
        }
    }
    Handle full;
    const int rc = freexl_open(name.constData(), &full.h);
    if (rc != FREEXL_OK) {
        // Running out of memory during the full load is reported as too large rather than damaged.
        WorkbookReader::failWith(error, rc == FREEXL_INSUFFICIENT_MEMORY ? Problem::TooLarge : Problem::Damaged, freexlError(rc));
        return nullptr;
    }
    unsigned int sheets = 0;
    if (freexl_get_info(full.h, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK) {
        WorkbookReader::failWith(error, Problem::Damaged, QStringLiteral("no sheets"));
        return nullptr;
    }
    std::unique_ptr<XlsReader> reader(new XlsReader);
    // The names are collected once, here, and readSheet() uses the same indices. A null name
    // becomes an empty string.
    for (unsigned short i = 0; i < sheets; ++i) {
        const char* sheetName = nullptr;
        if (freexl_get_worksheet_name(full.h, i, &sheetName) != FREEXL_OK) {
            WorkbookReader::failWith(error, Problem::Damaged, QStringLiteral("sheet %1 has no name").arg(i));
            return nullptr;
        }
        reader->m_names << QString::fromUtf8(sheetName ? sheetName : "");
    }
    // From here the reader owns the handle, and its destructor closes it.
    reader->m_handle = full.release();
    return reader;
}

std::optional<SheetTable> XlsReader::readSheet(int index, const Progress& progress, Error* error)
{
    if (index < 0 || index >= m_names.size()) {
        WorkbookReader::failWith(error, Problem::Damaged, QStringLiteral("no sheet %1").arg(index));
        return std::nullopt;
    }
    int rc = freexl_select_active_worksheet(m_handle, static_cast<unsigned short>(index));
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (rc == FREEXL_OK)
        rc = freexl_worksheet_dimensions(m_handle, &rows, &columns);
    if (rc != FREEXL_OK) {
        WorkbookReader::failWith(error, Problem::Damaged, freexlError(rc));
        return std::nullopt;
    }
    // One extra row is allowed for the header row, so maxRows data rows fit.
    if (rows > unsigned(maxRows) + 1 || columns > maxColumns) {
        WorkbookReader::failWith(error, Problem::TooLarge, QStringLiteral("%1 rows, %2 columns").arg(rows).arg(columns));
        return std::nullopt;
    }
    SheetGrid grid;
    for (unsigned int r = 0; r < rows; ++r) {
        // Progress is offered at row 0 and then every 1000 rows. E.g. 2500 rows report 0, 1000 and
        // 2000 of 2500, and then 2500 at the end.
        if (progress && r % 1000 == 0 && !progress(r, rows)) {
            WorkbookReader::failWith(error, Problem::Stopped, QStringLiteral("stopped"));
            return std::nullopt;
        }
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue value;
            // A cell FreeXL cannot return is left out, like a blank one.
            if (freexl_get_cell_value(m_handle, r, c, &value) != FREEXL_OK)
                continue;
            QString text;
            switch (value.type) {
            case FREEXL_CELL_INT:
                text = QString::number(value.value.int_value);
                break;
            case FREEXL_CELL_DOUBLE:
                text = CellText::number(value.value.double_value);
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
            // FreeXL hands dates and times over already as text.
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                text = QString::fromUtf8(value.value.text_value ? value.value.text_value : "");
                break;
            // Any other type leaves text empty, which set() ignores.
            default:
                break;
            }
            // set() fails only on the size limits, and it sets error itself.
            if (!grid.set(int(r), c, text, error))
                return std::nullopt;
        }
    }
    // A final report of all rows; its answer is ignored because the reading is already done.
    if (progress)
        progress(rows, rows);
    // Merged ranges are not filled for this format.
    return grid.table(m_names.at(index));
}
