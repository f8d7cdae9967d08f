/*
 * Reads .xlsx packages through minizip and QXmlStreamReader without ever unpacking a whole part.
 * open() follows the package relationships to the workbook part, reads the sheet names,
 * relationship ids and 1904 flag from it, and resolves each id to a worksheet part. It also loads
 * the shared strings and a date flag for each cell style. readSheet() streams one worksheet part
 * through a SheetHandler into a SheetGrid, fills merged ranges and builds the table, and every
 * part goes through streamPart, which unpacks data only as the XML reader asks for it and enforces
 * the size limits.
 */
#include "maintenance/xlsx_reader.h"

#include "maintenance/sheet_grid.h"

#include <QDir>
#include <QRegularExpression>
#include <QUrl>
#include <QXmlStreamReader>

#include <minizip/unzip.h>

#include <functional>

namespace {

using Problem = WorkbookReader::Problem;

using TokenHandler = std::function<bool(QXmlStreamReader&)>;

// Feeds one part of the archive to the handler token by token, reading the packed data a
// piece at a time. False with `error` set when the part is missing, damaged or too large, or
// when the handler said stop (and set the error).
bool streamPart(unzFile zip, const QString& part, const TokenHandler& onToken, const WorkbookReader::Progress& progress,
                WorkbookReader::Error* error)
{
    // The 2 asks minizip to match the name regardless of letter case.
    if (unzLocateFile(zip, part.toUtf8().constData(), 2) != UNZ_OK)
        return WorkbookReader::failWith(error, Problem::Damaged, QStringLiteral("the part %1 is missing").arg(part));
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        return WorkbookReader::failWith(error, Problem::Damaged, QStringLiteral("the part %1 cannot be read").arg(part));
    // Bit 0 of the entry's general-purpose flags marks the entry as encrypted.
    if (info.flag & 1)
        return WorkbookReader::failWith(error, Problem::Encrypted, QStringLiteral("the part %1 is encrypted").arg(part));
    // The declared size is checked up front. The running count below enforces the same limit on
    // the bytes actually unpacked, whatever the header declared.
    if (info.uncompressed_size > quint64(WorkbookReader::maxPartBytes))
        return WorkbookReader::failWith(error, Problem::TooLarge, QStringLiteral("the part %1 unpacks to %2 bytes").arg(part).arg(info.uncompressed_size));
    if (unzOpenCurrentFile(zip) != UNZ_OK)
        return WorkbookReader::failWith(error, Problem::Damaged, QStringLiteral("the part %1 cannot be unpacked").arg(part));

    QXmlStreamReader xml;
    // The XML reader is pulled token by token. Each time it runs out of input it reports a
    // premature end, and the loop answers by unpacking up to 256 KiB more.
    QByteArray buffer(256 * 1024, Qt::Uninitialized);
    qint64 unpacked = 0;
    bool more = true;
    bool ok = true;
    while (ok) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::Invalid) {
            // Once the part is exhausted (more is false), a further premature end means the XML is
            // cut short, and it is reported as damaged.
            if (xml.error() == QXmlStreamReader::PrematureEndOfDocumentError && more) {
                const int n = unzReadCurrentFile(zip, buffer.data(), unsigned(buffer.size()));
                if (n < 0) {
                    ok = WorkbookReader::failWith(error, Problem::Damaged, QStringLiteral("the part %1 is damaged (%2)").arg(part).arg(n));
                } else if (n == 0) {
                    // n == 0 only marks the part as exhausted; the next readNext() then either
                    // finishes the document or fails.
                    more = false;
                } else {
                    unpacked += n;
                    if (unpacked > WorkbookReader::maxPartBytes)
                        ok = WorkbookReader::failWith(error, Problem::TooLarge, QStringLiteral("the part %1 is too large").arg(part));
                    else if (progress && !progress(unpacked, qint64(info.uncompressed_size)))
                        ok = WorkbookReader::failWith(error, Problem::Stopped, QStringLiteral("stopped"));
                    else
                        xml.addData(buffer.left(n));
                }
                continue;
            }
            ok = WorkbookReader::failWith(error, Problem::Damaged, QStringLiteral("%1: %2").arg(part, xml.errorString()));
            break;
        }
        if (token == QXmlStreamReader::EndDocument)
            break;
        // A handler that returns false ends the loop, and error then holds what the handler set.
        ok = onToken(xml);
    }
    // The entry is closed on every way out of the loop. A checksum failure only shows up here,
    // after all the data is read, and it is reported only when nothing failed earlier.
    const int closed = unzCloseCurrentFile(zip);
    if (ok && closed == UNZ_CRCERROR)
        return WorkbookReader::failWith(error, Problem::Damaged, QStringLiteral("the part %1 fails its checksum").arg(part));
    return ok;
}

QString attribute(const QXmlStreamReader& xml, QLatin1String name)
{
    // name() is the local name, so "id" also matches a prefixed r:id. The first match wins, and an
    // absent attribute gives an empty string.
    for (const QXmlStreamAttribute& a : xml.attributes()) {
        if (a.name() == name)
            return a.value().toString();
    }
    return {};
}

struct Relationship {
    QString type;
    QString target;
};

// The relationships of a part: identity to type and target path inside the archive.
std::optional<QHash<QString, Relationship>> relationships(unzFile zip, const QString& relsPart, const QString& baseFolder,
                                                          WorkbookReader::Error* error)
{
    QHash<QString, Relationship> result;
    const bool ok = streamPart(
        zip, relsPart,
        [&](QXmlStreamReader& xml) {
            // External targets point outside the archive and are skipped.
            if (xml.isStartElement() && xml.name() == QLatin1String("Relationship")
                && attribute(xml, QLatin1String("TargetMode")) != QLatin1String("External")) {
                QString target = QUrl::fromPercentEncoding(attribute(xml, QLatin1String("Target")).toUtf8());
                // A leading '/' means a path from the archive root; any other target is relative
                // to baseFolder, and cleanPath resolves "..". E.g. base "xl" with
                // "worksheets/sheet1.xml" gives "xl/worksheets/sheet1.xml", and "/xl/styles.xml"
                // gives "xl/styles.xml".
                target = target.startsWith(QLatin1Char('/')) ? target.mid(1)
                                                             : QDir::cleanPath(baseFolder.isEmpty() ? target
                                                                                                   : baseFolder + QLatin1Char('/') + target);
                // A repeated Id replaces the earlier entry.
                result.insert(attribute(xml, QLatin1String("Id")), {attribute(xml, QLatin1String("Type")), target});
            }
            return true;
        },
        {}, error);
    if (!ok)
        return std::nullopt;
    return result;
}

// "AB12" as 0-based column and row; false when it is no cell reference.
bool parseReference(QStringView ref, int* column, int* row)
{
    qsizetype i = 0;
    qint64 c = 0;
    // Letters count in bijective base 26: "AB" is 1 × 26 + 2 = 28, which gives column 27. The 1 <<
    // 20 cap keeps c bounded on long runs of letters.
    while (i < ref.size() && ref.at(i).isLetter() && ref.at(i).unicode() < 128) {
        c = c * 26 + (ref.at(i).toUpper().unicode() - 'A' + 1);
        if (c > 1 << 20)
            return false;
        ++i;
    }
    if (i == 0)
        return false;
    bool ok = false;
    const int r = ref.mid(i).toInt(&ok);
    // Missing or unreadable digits still succeed, with row -1: "AB" gives column 27 and row -1,
    // while "AB12" gives row 11. A reference that does not start with an ASCII letter fails.
    if (row)
        *row = ok ? r - 1 : -1;
    *column = int(c - 1);
    return true;
}

// Control characters a workbook stores escaped as _xHHHH_.
QString unescaped(const QString& text)
{
    // Text with no "_x" is returned unchanged without running the regular expression.
    if (!text.contains(QLatin1String("_x")))
        return text;
    static const QRegularExpression escape(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
    QString result;
    qsizetype last = 0;
    auto it = escape.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        result += text.mid(last, m.capturedStart() - last);
        // Each four-hex-digit escape becomes one UTF-16 unit, and the text between matches is
        // copied as it is. E.g. "a_x0041_b" gives "aAb".
        result += QChar(char16_t(m.captured(1).toUShort(nullptr, 16)));
        last = m.capturedEnd();
    }
    return result + text.mid(last);
}

// Cell values of one sheet part, collected token by token.
class SheetHandler {
public:
    SheetHandler(SheetGrid& grid, const QStringList& strings, const QList<bool>& dateStyles, bool is1904,
                 WorkbookReader::Error* error)
        : m_grid(grid), m_strings(strings), m_dateStyles(dateStyles), m_1904(is1904), m_error(error)
    {
    }

    // Called for every token of the sheet part. It returns false only when a cell could not be
    // stored, which stops streamPart.
    bool operator()(QXmlStreamReader& xml)
    {
        switch (xml.tokenType()) {
        case QXmlStreamReader::StartElement:
            return start(xml);
        case QXmlStreamReader::EndElement:
            return end(xml);
        case QXmlStreamReader::Characters:
            // Text is collected only while m_capture points at a buffer. One value may arrive in
            // several Characters tokens, hence the +=.
            if (m_capture)
                *m_capture += xml.text();
            return true;
        default:
            return true;
        }
    }

    // Runs after the whole part has been streamed, so every cell value is in the grid before it is
    // copied. Ranges without a row number, or with reversed ends, are skipped.
    void applyMerges()
    {
        for (const auto& [first, last] : m_merges) {
            int c1 = 0, r1 = 0, c2 = 0, r2 = 0;
            if (parseReference(first, &c1, &r1) && parseReference(last, &c2, &r2) && r1 >= 0 && r2 >= r1 && c2 >= c1)
                m_grid.fillMerged(r1, c1, r2, c2);
        }
    }

private:
    bool start(QXmlStreamReader& xml)
    {
        const QStringView name = xml.name();
        if (name == QLatin1String("row")) {
            bool ok = false;
            const int r = attribute(xml, QLatin1String("r")).toInt(&ok);
            // A row without a valid r follows the previous row; because m_row starts at -1, the
            // first such row is row 0.
            m_row = ok && r > 0 ? r - 1 : m_row + 1;
            m_nextColumn = 0;
        } else if (name == QLatin1String("c")) {
            int column = m_nextColumn;
            const QString ref = attribute(xml, QLatin1String("r"));
            // A cell without r, or with an unreadable r, takes the column after the previous cell
            // of its row.
            if (!ref.isEmpty() && !parseReference(ref, &column, nullptr))
                column = m_nextColumn;
            m_column = column;
            m_nextColumn = column + 1;
            m_type = attribute(xml, QLatin1String("t"));
            // A missing s gives style 0, since toInt() of an empty string is 0.
            m_style = attribute(xml, QLatin1String("s")).toInt();
            // The per-cell buffers are cleared, so a cell without v or is yields empty text, which
            // set() drops.
            m_value.clear();
            m_inline.clear();
        } else if (name == QLatin1String("v")) {
            m_capture = &m_value;
        } else if (name == QLatin1String("is")) {
            m_inInline = true;
        } else if (name == QLatin1String("rPh")) {
            // The t elements inside a phonetic run must not be added to the cell text.
            m_inPhonetic = true;
        } else if (name == QLatin1String("t") && m_inInline && !m_inPhonetic) {
            m_capture = &m_inline;
        } else if (name == QLatin1String("mergeCell")) {
            const QStringList range = attribute(xml, QLatin1String("ref")).split(QLatin1Char(':'));
            // Only ranges written as first:last are kept; a single-cell ref is dropped.
            if (range.size() == 2)
                m_merges.append({range.at(0), range.at(1)});
        }
        return true;
    }

    bool end(QXmlStreamReader& xml)
    {
        const QStringView name = xml.name();
        if (name == QLatin1String("v") || name == QLatin1String("t")) {
            // Closing v or any t stops capture, including a t inside a phonetic run.
            m_capture = nullptr;
        } else if (name == QLatin1String("is")) {
            m_inInline = false;
        } else if (name == QLatin1String("rPh")) {
            m_inPhonetic = false;
        } else if (name == QLatin1String("c")) {
            // The cell is stored when it closes, once its type, style and text are all known. If
            // set() fails on a size limit, the stream ends with error already set.
            return m_grid.set(m_row, m_column, cellText(), m_error);
        }
        return true;
    }

    QString cellText() const
    {
        // A shared-string cell holds an index into the list from loadSharedStrings; a bad index
        // gives an empty cell.
        if (m_type == QLatin1String("s")) {
            bool ok = false;
            const int index = m_value.trimmed().toInt(&ok);
            return ok && index >= 0 && index < m_strings.size() ? m_strings.at(index) : QString();
        }
        if (m_type == QLatin1String("inlineStr"))
            return unescaped(m_inline);
        if (m_type == QLatin1String("str"))
            return unescaped(m_value);
        // Only "1" reads as TRUE.
        if (m_type == QLatin1String("b"))
            return m_value.trimmed() == QLatin1String("1") ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
        // Error values are left blank.
        if (m_type == QLatin1String("e"))
            return {};
        if (m_type == QLatin1String("d")) {
            // Date-typed cells carry ISO text: the T becomes a space, and a midnight time is
            // dropped so the date stands alone.
            QString iso = m_value.trimmed().replace(QLatin1Char('T'), QLatin1Char(' '));
            if (iso.endsWith(QLatin1String(" 00:00:00")))
                iso.chop(9);
            return iso;
        }
        bool ok = false;
        const double number = m_value.trimmed().toDouble(&ok);
        // Text that is not a number is kept as it was written.
        if (!ok)
            return m_value;
        // The style index picks the date flag that loadStyles computed for the same cellXfs entry;
        // a style out of range counts as not a date.
        if (m_style >= 0 && m_style < m_dateStyles.size() && m_dateStyles.at(m_style))
            return CellText::dateSerial(number, m_1904);
        return CellText::number(number);
    }

    SheetGrid& m_grid;
    const QStringList& m_strings;
    const QList<bool>& m_dateStyles;
    bool m_1904;
    WorkbookReader::Error* m_error;

    int m_row = -1;
    int m_column = 0;
    // The column after the last cell read in the current row, used when a cell has no usable
    // reference.
    int m_nextColumn = 0;
    QString m_type;
    int m_style = 0;
    QString m_value;
    QString m_inline;
    // Points at m_value inside v, at m_inline inside an inline t, and is null otherwise.
    QString* m_capture = nullptr;
    bool m_inInline = false;
    bool m_inPhonetic = false;
    // Merged ranges as first and last references, kept until applyMerges().
    QList<std::pair<QString, QString>> m_merges;
};

} // namespace

XlsxReader::~XlsxReader()
{
    if (m_zip)
        unzClose(static_cast<unzFile>(m_zip));
}

std::unique_ptr<WorkbookReader> XlsxReader::open(const QString& path, Error* error)
{
    // A failed open gives no handle, so there is nothing to close.
    unzFile zip = unzOpen64(path.toUtf8().constData());
    if (!zip) {
        WorkbookReader::failWith(error, Problem::Damaged, QStringLiteral("not a zip archive"));
        return nullptr;
    }
    std::unique_ptr<XlsxReader> reader(new XlsxReader);
    // The reader owns the archive from here, so every early return below closes it through the
    // destructor.
    reader->m_zip = zip;

    // The package's relationships name the workbook part; most writers put it at xl/workbook.xml.
    QString workbookPart = QStringLiteral("xl/workbook.xml");
    // A missing or damaged package relationship part is not fatal: the default path is kept and
    // this error is thrown away. When several officeDocument relationships exist, the last one
    // read wins.
    Error ignored;
    if (const auto package = relationships(zip, QStringLiteral("_rels/.rels"), QString(), &ignored)) {
        for (const Relationship& r : *package) {
            if (r.type.endsWith(QLatin1String("/officeDocument")))
                workbookPart = r.target;
        }
    }
    const QString folder = workbookPart.contains(QLatin1Char('/')) ? workbookPart.section(QLatin1Char('/'), 0, -2) : QString();
    // E.g. the workbook part "xl/workbook.xml" gives the folder "xl" and the relationships part
    // "xl/_rels/workbook.xml.rels".
    const QString relsPart = (folder.isEmpty() ? QString() : folder + QLatin1Char('/')) + QStringLiteral("_rels/")
                             + workbookPart.section(QLatin1Char('/'), -1) + QStringLiteral(".rels");
    const auto rels = relationships(zip, relsPart, folder, error);
    if (!rels)
        return nullptr;

    QStringList sheetIds;
    const bool read = streamPart(
        zip, workbookPart,
        [&](QXmlStreamReader& xml) {
            if (!xml.isStartElement())
                return true;
            if (xml.name() == QLatin1String("sheet")) {
                reader->m_names << attribute(xml, QLatin1String("name"));
                // attribute() matches local names, so this reads the sheet's r:id relationship id,
                // not its sheetId.
                sheetIds << attribute(xml, QLatin1String("id"));
            } else if (xml.name() == QLatin1String("workbookPr")) {
                const QString v = attribute(xml, QLatin1String("date1904"));
                // date1904 accepts "1", or "true" in any letter case; anything else keeps the 1900
                // system.
                reader->m_1904 = v == QLatin1String("1") || v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
            }
            return true;
        },
        {}, error);
    if (!read)
        return nullptr;
    for (const QString& id : std::as_const(sheetIds))
        reader->m_sheetParts << rels->value(id).target;

    // Hash order is arbitrary, but both parts are loaded before open() returns. A workbook without
    // a styles part leaves m_dateStyles empty, so no number is shown as a date.
    for (const Relationship& r : *rels) {
        if (r.type.endsWith(QLatin1String("/sharedStrings")) && !reader->loadSharedStrings(r.target, error))
            return nullptr;
        if (r.type.endsWith(QLatin1String("/styles")) && !reader->loadStyles(r.target, error))
            return nullptr;
    }
    return reader;
}

bool XlsxReader::loadSharedStrings(const QString& part, Error* error)
{
    QString current;
    QString* capture = nullptr;
    bool inPhonetic = false;
    return streamPart(
        static_cast<unzFile>(m_zip), part,
        [&](QXmlStreamReader& xml) {
            if (xml.isStartElement()) {
                // Each si is one entry, appended in order, so its position matches the index a
                // cell holds. The runs (t) inside one si are joined together.
                if (xml.name() == QLatin1String("si"))
                    current.clear();
                else if (xml.name() == QLatin1String("rPh"))
                    inPhonetic = true;
                else if (xml.name() == QLatin1String("t") && !inPhonetic)
                    capture = &current;
            } else if (xml.isEndElement()) {
                if (xml.name() == QLatin1String("si"))
                    m_sharedStrings << unescaped(current);
                else if (xml.name() == QLatin1String("rPh"))
                    inPhonetic = false;
                else if (xml.name() == QLatin1String("t"))
                    capture = nullptr;
            } else if (xml.isCharacters() && capture) {
                *capture += xml.text();
            }
            return true;
        },
        {}, error);
}

bool XlsxReader::loadStyles(const QString& part, Error* error)
{
    QHash<int, QString> formats;
    QList<int> cellFormats;
    bool inCellFormats = false;
    const bool ok = streamPart(
        static_cast<unzFile>(m_zip), part,
        [&](QXmlStreamReader& xml) {
            if (xml.isStartElement()) {
                // Custom format codes are keyed by id. xf elements count only inside cellXfs,
                // whose order gives the style index that cells refer to.
                if (xml.name() == QLatin1String("numFmt"))
                    formats.insert(attribute(xml, QLatin1String("numFmtId")).toInt(), attribute(xml, QLatin1String("formatCode")));
                else if (xml.name() == QLatin1String("cellXfs"))
                    inCellFormats = true;
                else if (xml.name() == QLatin1String("xf") && inCellFormats)
                    cellFormats << attribute(xml, QLatin1String("numFmtId")).toInt();
            } else if (xml.isEndElement() && xml.name() == QLatin1String("cellXfs")) {
                inCellFormats = false;
            }
            return true;
        },
        {}, error);
    if (!ok)
        return false;
    for (int id : std::as_const(cellFormats)) {
        const auto custom = formats.constFind(id);
        // A custom code for an id takes precedence over the built-in meaning of that id.
        m_dateStyles << (custom != formats.cend() ? CellText::isDateFormat(*custom) : CellText::isBuiltInDateFormat(id));
    }
    return true;
}

std::optional<SheetTable> XlsxReader::readSheet(int index, const Progress& progress, Error* error)
{
    if (index < 0 || index >= m_names.size()) {
        WorkbookReader::failWith(error, Problem::Damaged, QStringLiteral("no sheet %1").arg(index));
        return std::nullopt;
    }
    // A fresh grid and handler for each call, so nothing carries over between sheets.
    SheetGrid grid;
    SheetHandler handler(grid, m_sharedStrings, m_dateStyles, m_1904, error);
    // std::ref makes the std::function call this handler itself rather than a copy, so the merges
    // it collected are still there for applyMerges().
    if (!streamPart(static_cast<unzFile>(m_zip), m_sheetParts.at(index), std::ref(handler), progress, error))
        return std::nullopt;
    handler.applyMerges();
    return grid.table(m_names.at(index));
}
