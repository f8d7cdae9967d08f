/*
 * Turns sheet rows into typed values for an import and holds them for editing. build() matches
 * each field to a sheet column once, then passes every cell through convert(), which chooses a
 * parser from the target column's type in Schema: number, date, boolean or width-checked text.
 * text() shows each stored value in a form that convert() accepts again, so the grid can show a
 * value and take its edit back through setText(). Rows stay in m_rows, one value per field in
 * field order, until they are removed or built again.
 */
#include "maintenance/import_preview.h"

#include "data/schema.h"
#include "data/sql_value.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>

namespace {

std::optional<double> toNumber(QString text)
{
    // Commas, spaces and the two listed signs are removed before parsing with the C locale, so
    // "1,234.5" gives 1234.5; infinities and NaN are refused.
    text.remove(QLatin1Char(',')).remove(QChar(0xFFE5)).remove(QChar(0x00A5)).remove(QLatin1Char(' '));
    bool ok = false;
    const double value = QLocale::c().toDouble(text, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Dates as workbooks and shops write them: 2024-05-01, 2024/5/1, 2024.5.1, 2024年5月1日, each
// perhaps followed by a time of day, and 20240501.
QDate toDate(const QString& text)
{
    static const QRegularExpression pattern(
        QStringLiteral("^(\\d{4})\\s*[-/.年]\\s*(\\d{1,2})\\s*[-/.月]\\s*(\\d{1,2})\\s*日?(?:[ T].*)?$"));
    const auto m = pattern.match(text);
    if (m.hasMatch())
        return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (text.size() == 8 && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit(); }))
        return QDate::fromString(text, QStringLiteral("yyyyMMdd"));
    return {};
}

std::optional<bool> toBool(const QString& text)
{
    static const QStringList yes = {QStringLiteral("是"), QStringLiteral("1"), QStringLiteral("true"),
                                    QStringLiteral("y"), QStringLiteral("yes"), QStringLiteral("停用")};
    static const QStringList no = {QStringLiteral("否"), QStringLiteral("0"), QStringLiteral("false"),
                                   QStringLiteral("n"), QStringLiteral("no")};
    if (yes.contains(text, Qt::CaseInsensitive))
        return true;
    if (no.contains(text, Qt::CaseInsensitive))
        return false;
    return std::nullopt;
}

} // namespace

ImportPreview::ImportPreview(const QString& table, const QList<ImportField>& fields) : m_table(table), m_fields(fields)
{
}

std::optional<QVariant> ImportPreview::convert(int field, const QString& raw) const
{
    if (field < 0 || field >= m_fields.size())
        return std::nullopt;
    const QString text = raw.trimmed();
    // Blank or all-space text counts as an unfilled field, not as a failed conversion.
    if (text.isEmpty())
        return QVariant();
    const QString column = m_fields.at(field).field;
    // A column that Schema does not know is handled as text.
    switch (Schema::columnType(m_table, column).value_or(ColumnType::Text)) {
    case ColumnType::Double:
        if (const auto n = toNumber(text))
            return QVariant(*n);
        return std::nullopt;
    case ColumnType::Long:
    case ColumnType::Integer: {
        const auto n = toNumber(text);
        // Only whole numbers within the 32-bit range pass: "12.0" gives 12, while "12.5" and
        // "3000000000" are refused.
        if (!n || *n != std::floor(*n) || std::fabs(*n) > 2147483647.0)
            return std::nullopt;
        return QVariant(int(*n));
    }
    case ColumnType::Date: {
        const QDate d = toDate(text);
        if (!d.isValid())
            return std::nullopt;
        return QVariant(d);
    }
    case ColumnType::Bool:
        if (const auto b = toBool(text))
            return QVariant(*b);
        return std::nullopt;
    case ColumnType::Text: {
        const int width = Schema::textWidth(m_table, column);
        // A width of 0 or less puts no limit on the text.
        if (width > 0 && text.size() > width)
            return std::nullopt;
        return QVariant(text);
    }
    case ColumnType::AutoId:
    case ColumnType::Blob:
        return std::nullopt;
    case ColumnType::Memo:
        break;
    }
    return QVariant(text);
}

std::optional<QString> ImportPreview::build(const SheetTable& sheet, const Progress& progress)
{
    m_rows.clear();
    m_stopped = false;
    if (sheet.rows.isEmpty() || m_fields.isEmpty())
        return std::nullopt;
    QList<int> sources;
    for (const ImportField& f : std::as_const(m_fields))
        sources << (f.column.isEmpty() ? -1 : sheet.columnIndex(f.column));
    const qint64 total = sheet.rows.size();
    for (qint64 r = 0; r < total; ++r) {
        // Progress is reported on rows 0, 500, 1000 and so on. A stop keeps the rows built so far
        // and returns nothing, so callers tell a stop from success with stopped().
        if (progress && r % 500 == 0 && !progress(r, total)) {
            m_stopped = true;
            return std::nullopt;
        }
        const QStringList& cells = sheet.rows.at(r);
        QVariantList values;
        bool filled = false;
        for (int f = 0; f < m_fields.size(); ++f) {
            const int source = sources.at(f);
            if (source < 0) {
                values << QVariant();
                continue;
            }
            const auto value = convert(f, cells.at(source));
            // This returns the failing field's workbook column name, not its target column, so a
            // message can point at the sheet.
            if (!value)
                return m_fields.at(f).column;
            filled = filled || value->isValid();
            values << *value;
        }
        // Only rows with at least one non-blank value are kept, so sheet rows that are fully empty
        // drop out.
        if (filled)
            m_rows << values;
    }
    if (progress)
        progress(total, total);
    return std::nullopt;
}

QString ImportPreview::text(int row, int field) const
{
    if (row < 0 || row >= m_rows.size() || field < 0 || field >= m_fields.size())
        return {};
    const QVariant& v = m_rows.at(row).at(field);
    switch (v.typeId()) {
    case QMetaType::QDate:
        // Dates and booleans are shown in forms that toDate() and toBool() parse back, so an
        // unchanged cell converts to the same value.
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::Double:
        return CellText::number(v.toDouble());
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("是") : QStringLiteral("否");
    default:
        return v.toString();
    }
}

bool ImportPreview::setText(int row, int field, const QString& text)
{
    return setText(QList<int>{row}, field, text);
}

bool ImportPreview::setText(const QList<int>& rows, int field, const QString& text)
{
    // The text is converted once, before any row is touched, so refused text changes no row; rows
    // out of range are skipped without notice.
    const auto value = convert(field, text);
    if (!value)
        return false;
    for (int row : rows) {
        if (row >= 0 && row < m_rows.size())
            m_rows[row][field] = *value;
    }
    return true;
}

void ImportPreview::removeRows(QList<int> rows)
{
    // Removing from the highest index down keeps the lower indexes valid, and dropping duplicates
    // stops one index being removed twice: {1, 3, 1} removes row 3, then row 1.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (int row : std::as_const(rows)) {
        if (row >= 0 && row < m_rows.size())
            m_rows.removeAt(row);
    }
}
