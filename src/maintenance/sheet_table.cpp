/*
 * Turns a sheet's raw rows into a SheetTable and provides the helpers readers use to render stored
 * numbers and dates as text. fromGrid takes the first non-blank row as the header, measures the
 * widest row while ignoring trailing blanks, builds unique titles, and then copies each later
 * non-blank row, cut or padded to that width. dateSerial falls back to number() for serials
 * outside its range.
 */
#include "maintenance/sheet_table.h"

#include <QDateTime>
#include <QSet>

#include <algorithm>
#include <cmath>

int SheetTable::columnIndex(const QString& column) const
{
    for (int i = 0; i < columns.size(); ++i) {
        if (columns.at(i).compare(column, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

namespace {

// A row with no cells, or only whitespace cells, counts as blank.
bool isBlank(const QStringList& row)
{
    for (const QString& cell : row) {
        if (!cell.trimmed().isEmpty())
            return false;
    }
    return true;
}

} // namespace

SheetTable SheetTable::fromGrid(const QString& name, const QList<QStringList>& grid)
{
    SheetTable table;
    table.name = name;
    int header = 0;
    while (header < grid.size() && isBlank(grid.at(header)))
        ++header;
    // With no non-blank row, the table keeps its name but has no columns or rows.
    if (header == grid.size())
        return table;

    qsizetype width = 0;
    // The header row counts too, so a title to the right of every data cell still makes a column.
    for (qsizetype r = header; r < grid.size(); ++r) {
        const QStringList& row = grid.at(r);
        // Trailing blank cells add no column.
        qsizetype used = row.size();
        while (used > 0 && row.at(used - 1).trimmed().isEmpty())
            --used;
        width = qMax(width, used);
    }
    QSet<QString> taken;
    for (qsizetype c = 0; c < width; ++c) {
        const QStringList& titles = grid.at(header);
        QString title = c < titles.size() ? titles.at(c).trimmed() : QString();
        if (title.isEmpty())
            title = QStringLiteral("F%1").arg(c + 1);
        // Titles are compared lower-cased, and a repeat takes the smallest number not yet taken.
        // E.g. "Name", "name", "" become "Name", "name1", "F3".
        if (taken.contains(title.toLower())) {
            int n = 1;
            while (taken.contains((title + QString::number(n)).toLower()))
                ++n;
            title += QString::number(n);
        }
        taken.insert(title.toLower());
        table.columns << title;
    }
    for (qsizetype r = header + 1; r < grid.size(); ++r) {
        const QStringList& row = grid.at(r);
        if (isBlank(row))
            continue;
        // Cells beyond width are blank by how width was measured, so the cut drops no text.
        QStringList cells = row.mid(0, width);
        while (cells.size() < width)
            cells << QString();
        table.rows << cells;
    }
    return table;
}

namespace CellText {

QString number(double value)
{
    // Infinity and NaN give an empty cell.
    if (!std::isfinite(value))
        return {};
    // Below 1e15 the integer cast is exact, so 3.0 gives "3"; 0.1 + 0.2 takes the 15-digit form
    // and gives "0.3".
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    return QString::number(value, 'g', 15);
}

QString dateSerial(double serial, bool system1904, bool timeOnly)
{
    // Negative, non-finite or too-large serials are shown as plain numbers.
    if (!std::isfinite(serial) || serial < 0 || serial > 2958466) // past 9999-12-31
        return number(serial);
    double days = std::floor(serial);
    // Round to the second, carrying into the next day at midnight.
    qint64 seconds = qint64(std::llround((serial - days) * 86400.0));
    if (seconds >= 86400) {
        days += 1;
        seconds -= 86400;
    }
    const QTime time = QTime(0, 0).addSecs(int(seconds));
    // In the 1900 system, a serial below 1 that has a time is shown as a time alone: 0.75 gives
    // 18:00:00.
    if (timeOnly || (days == 0 && !system1904 && seconds > 0))
        return time.toString(QStringLiteral("HH:mm:ss"));
    QDate date;
    // Below 61 the base moves one day later, so serials 60 and 61 give the same real date and
    // later serials line up.
    if (system1904)
        date = QDate(1904, 1, 1).addDays(qint64(days));
    else if (days >= 61)
        date = QDate(1899, 12, 30).addDays(qint64(days));
    else // the 1900 system counts a 29 February 1900 that never was
        date = QDate(1899, 12, 31).addDays(qint64(days));
    QString text = date.toString(QStringLiteral("yyyy-MM-dd"));
    // A serial with no time part shows the date alone.
    if (seconds > 0)
        text += QLatin1Char(' ') + time.toString(QStringLiteral("HH:mm:ss"));
    return text;
}

bool isBuiltInDateFormat(int id)
{
    return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) || (id >= 50 && id <= 58);
}

// Scans character by character and returns at the first date or time letter, at the first ';', or
// at a '[' that is never closed. E.g. "yyyy-mm-dd" is true at its first y, while "[Red]0.00" and
// "#,##0" are false.
bool isDateFormat(const QString& code)
{
    // Only the first section counts: it is the one positive numbers (and dates) use.
    bool quoted = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code.at(i);
        if (quoted) {
            quoted = c != QLatin1Char('"');
            continue;
        }
        switch (c.unicode()) {
        case '"':
            quoted = true;
            break;
        case '\\':
        case '_':
        case '*':
            ++i; // the next character is shown or padded as it is
            break;
        case ';':
            return false;
        case '[': {
            const qsizetype end = code.indexOf(QLatin1Char(']'), i);
            if (end < 0)
                return false;
            const QString inside = code.mid(i + 1, end - i - 1).toLower();
            // [h], [mm], [ss]: elapsed time; anything else is a colour, a condition or a locale.
            if (!inside.isEmpty()
                && std::all_of(inside.cbegin(), inside.cend(),
                               [](QChar x) { return x == QLatin1Char('h') || x == QLatin1Char('m') || x == QLatin1Char('s'); }))
                return true;
            // Resuming after ']' keeps the letters of a colour or locale tag from counting as date
            // letters.
            i = end;
            break;
        }
        default: {
            const QChar l = c.toLower();
            if (l == QLatin1Char('d') || l == QLatin1Char('m') || l == QLatin1Char('y') || l == QLatin1Char('h')
                || l == QLatin1Char('s'))
                return true;
            break;
        }
        }
    }
    return false;
}

} // namespace CellText
