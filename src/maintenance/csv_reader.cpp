/*
 * Turns a text file into one sheet. open() only records the path and the file's base name, so a
 * missing or unreadable file is first reported by readSheet(). readSheet() reads the bytes,
 * rejects oversized or binary files, and has decode() choose the encoding. It picks the separator
 * from the first line, lets parse() split the text into lines of fields, and puts each field into
 * a SheetGrid cell at its line and field index.
 */
#include "maintenance/csv_reader.h"

#include "maintenance/sheet_grid.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <iconv.h>

namespace {

// GB18030 is a superset of GBK, as Chinese Windows writes "ANSI" text; glibc's iconv has it.
QString fromGb18030(const QByteArray& bytes)
{
    // Converts to UTF-16 code units, which the end of the function reinterprets directly as
    // QChars.
    iconv_t cd = iconv_open("UTF-16LE", "GB18030");
    // Without a converter each byte becomes one Latin-1 character, so the text keeps its length
    // but not its meaning.
    if (cd == iconv_t(-1))
        return QString::fromLatin1(bytes);
    // Two output bytes per input byte plus slack, so the buffer cannot fill up before the input
    // ends.
    QByteArray out(bytes.size() * 2 + 16, Qt::Uninitialized);
    char* in = const_cast<char*>(bytes.constData());
    size_t inLeft = size_t(bytes.size());
    char* to = out.data();
    size_t outLeft = size_t(out.size());
    while (inLeft > 0) {
        // A successful call has consumed all input; only on an error (invalid or incomplete
        // sequence) does the loop go on.
        if (iconv(cd, &in, &inLeft, &to, &outLeft) != size_t(-1))
            break;
        if (errno == E2BIG)
            break; // cannot happen: every byte gives at most one UTF-16 unit
        // A byte that is not GB18030: show the replacement character and go on.
        if (outLeft < 2)
            break;
        *to++ = char(0xFD);
        *to++ = char(0xFF);
        outLeft -= 2;
        // Skipping one byte after an error means an incomplete sequence at the end costs one
        // replacement character for each of its bytes.
        ++in;
        --inLeft;
    }
    iconv_close(cd);
    // Bytes used are the buffer size less what is left; for example, two two-byte characters give
    // a 24-byte buffer with 20 left, so 4 bytes, or 2 QChars.
    const qsizetype written = out.size() - qsizetype(outLeft);
    return QString(reinterpret_cast<const QChar*>(out.constData()), written / 2);
}

} // namespace

// The checks run from the most certain to the least certain: byte-order marks first, then strict
// UTF-8, and GB18030 only when the UTF-8 decoder has reported an error.
QString CsvReader::decode(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    // The UTF-16 decoder reads the mark to choose the byte order.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder utf16(QStringDecoder::Utf16, QStringDecoder::Flag::Default);
        return utf16(bytes);
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes);
    // Plain ASCII and empty input are valid UTF-8, so they never reach GB18030.
    if (!utf8.hasError())
        return text;
    return fromGb18030(bytes);
}

// A quote opens a quoted field only at the start of a field; a quote inside a field is kept as
// text. After a closing quote, any further characters join the same field. For example,
// "a,b\r\n\r\nc" gives [a,b], [] and [c].
QList<QStringList> CsvReader::parse(const QString& text, QChar separator)
{
    QList<QStringList> lines;
    QStringList fields;
    QString field;
    bool quoted = false;
    bool lineHasContent = false;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < n && text.at(i + 1) == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
            continue;
        }
        // A quote only opens quoting at the start of a field, so a"b stays a"b.
        if (c == QLatin1Char('"') && field.isEmpty()) {
            quoted = true;
            lineHasContent = true;
        } else if (c == separator) {
            fields << field;
            field.clear();
            lineHasContent = true;
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            fields << field;
            // A blank line gives an empty list instead of one empty field, so it sets no cell but
            // still uses up a row number.
            lines << (lineHasContent || !field.isEmpty() ? fields : QStringList());
            fields.clear();
            field.clear();
            lineHasContent = false;
        } else {
            field += c;
        }
    }
    // Text that ends with a line break adds no extra line; an unclosed quote keeps the rest of the
    // text as one field.
    if (lineHasContent || !field.isEmpty()) {
        fields << field;
        lines << fields;
    }
    return lines;
}

std::unique_ptr<WorkbookReader> CsvReader::open(const QString& path, Error*)
{
    // new is used instead of make_unique because the constructor is private.
    std::unique_ptr<CsvReader> reader(new CsvReader);
    reader->m_path = path;
    reader->m_name = QFileInfo(path).completeBaseName();
    return reader;
}

std::optional<SheetTable> CsvReader::readSheet(int index, const Progress& progress, Error* error)
{
    if (index != 0) {
        WorkbookReader::failWith(error, Problem::Damaged, QStringLiteral("no sheet %1").arg(index));
        return std::nullopt;
    }
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly)) {
        WorkbookReader::failWith(error, Problem::Missing, file.errorString());
        return std::nullopt;
    }
    if (file.size() > maxFileBytes) {
        WorkbookReader::failWith(error, Problem::TooLarge, QStringLiteral("%1 bytes").arg(file.size()));
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    // UTF-16 text naturally contains zero bytes, so only files with a UTF-16 mark may hold them.
    if (bytes.contains('\0') && !bytes.startsWith("\xFF\xFE") && !bytes.startsWith("\xFE\xFF")) {
        WorkbookReader::failWith(error, Problem::Damaged, QStringLiteral("binary data in a text file"));
        return std::nullopt;
    }
    const QString text = decode(bytes);
    const QString firstLine = text.section(QLatin1Char('\n'), 0, 0);
    // Tabs win only when the first line has no comma at all, so "a\tb,c" is still read as
    // comma-separated.
    const QChar separator = firstLine.contains(QLatin1Char('\t')) && !firstLine.contains(QLatin1Char(','))
                                ? QLatin1Char('\t')
                                : QLatin1Char(',');
    const QList<QStringList> lines = parse(text, separator);
    SheetGrid grid;
    for (int r = 0; r < lines.size(); ++r) {
        // Progress is reported at row 0 and then every 5000 rows; a false answer stops the read.
        if (progress && r % 5000 == 0 && !progress(r, lines.size())) {
            WorkbookReader::failWith(error, Problem::Stopped, QStringLiteral("stopped"));
            return std::nullopt;
        }
        const QStringList& fields = lines.at(r);
        for (int c = 0; c < fields.size(); ++c) {
            // grid.set fills in the error itself, so a failure here only returns.
            if (!grid.set(r, c, fields.at(c), error))
                return std::nullopt;
        }
    }
    if (progress)
        progress(lines.size(), lines.size());
    return grid.table(m_name);
}
