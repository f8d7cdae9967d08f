/*
 * Turns a statistics record set into CSV text. field() renders each value and quoted() escapes
 * text. write() fetches every row, builds the whole file in memory and saves it in one step.
 * Hidden columns are dropped, and a visible column whose field is missing from the records gives
 * empty cells.
 */
#include "stats/stat_csv.h"

#include "data/record_set.h"
#include "data/sql_value.h"

#include <QDate>
#include <QLocale>
#include <QSaveFile>
#include <QStringList>

namespace {

QString quoted(const QString& text)
{
    // Only text holding a comma, a quote, a CR or an LF is wrapped. Inner quotes are doubled, so
    // a"b becomes "a""b".
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n')) &&
        !text.contains(QLatin1Char('\r')))
        return text;
    QString out = text;
    out.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

} // namespace

namespace StatCsv {

QString field(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return SqlDates::display(value);
    case QMetaType::Double:
    case QMetaType::Float:
        // The C locale with shortest round-trip digits writes 1234.5 as 1234.5, with a point and
        // no grouping, whatever the system locale is.
        return QLocale::c().toString(value.toDouble(), 'f', QLocale::FloatingPointShortest);
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    default:
        return quoted(value.toString());
    }
}

bool write(RecordSet& records, const QList<GridColumn>& columns, const QString& path, QString* error)
{
    const auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    // Every row is fetched before the loop walks rowCountLoaded(). A fetch error returns before
    // any file is opened, so an existing file is left as it was.
    if (!records.fetchAll())
        return fail(records.lastError());

    QStringList header;
    QList<int> sources;
    for (const GridColumn& column : columns) {
        if (!column.visible)
            continue;
        header << quoted(column.fieldName);
        sources << records.fieldIndex(column.fieldName);
    }
    QString text = header.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    for (int row = 0; row < records.rowCountLoaded(); ++row) {
        QStringList cells;
        for (const int source : sources)
            cells << (source < 0 ? QString() : field(records.value(row, source)));
        text += cells.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    }

    QSaveFile file(path);
    // The UTF-8 byte-order mark goes before the text. QSaveFile writes to a temporary file and
    // replaces the path only on commit(), so a failed write keeps the old file.
    const QByteArray data = "\xEF\xBB\xBF" + text.toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
        return fail(file.errorString());
    return true;
}

} // namespace StatCsv
