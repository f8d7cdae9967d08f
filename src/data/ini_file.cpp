/*
 * Keeps a settings file as its list of text lines and answers every lookup by scanning those
 * lines, so comments, blank lines and unknown keys survive each rewrite. load fills the lines and
 * remembers the path. value, intValue, boolValue and contains try each section header whose name
 * matches with case ignored, and findKey walks from such a header to the next one. Each setter
 * edits a line in place or adds one, then save writes the whole list through QSaveFile, so load
 * must have set a path before any write can succeed.
 */
#include "data/ini_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

namespace {

// Recognises a "[name]" header after trimming. When name is given it receives the text between the
// brackets, trimmed again, so "[ Main ]" gives "Main". "[]" also counts as a header, with an empty
// name.
bool isSectionLine(const QString& line, QString* name = nullptr)
{
    const QString t = line.trimmed();
    if (t.size() < 2 || !t.startsWith(QLatin1Char('[')) || !t.endsWith(QLatin1Char(']')))
        return false;
    if (name)
        *name = t.mid(1, t.size() - 2).trimmed();
    return true;
}

// Blank lines count as comments here, so keyOf and the lookups skip them along with lines that
// start with ';' or '#'.
bool isComment(const QString& line)
{
    const QString t = line.trimmed();
    return t.isEmpty() || t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('#'));
}

// The key of a "key=value" line, empty for anything else.
QString keyOf(const QString& line)
{
    if (isComment(line) || isSectionLine(line))
        return {};
    const int eq = int(line.indexOf(QLatin1Char('=')));
    // Only the first '=' splits the line, so "a=b=c" has the key "a"; a line with no '=' has no
    // key at all.
    return eq < 0 ? QString() : line.left(eq).trimmed();
}

} // namespace

bool IniFile::load(const QString& path)
{
    // The path is kept even when reading fails below, so a later setValue writes a fresh file in
    // the same place.
    m_path = path;
    m_problem.clear();
    m_lines.clear();
    QFile file(path);
    // A missing file is not an error: the lines stay empty and the first setValue creates the
    // file.
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly)) {
        m_problem = file.errorString();
        return false;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(bytes);
    // A NUL byte marks the content as binary even when the bytes decode as valid UTF-8.
    if (decoder.hasError() || bytes.contains('\0')) {
        // Not a text file of ours: keep it aside for inspection and start from defaults.
        m_problem = QStringLiteral("the settings file is not readable text");
        const QString aside = path + QStringLiteral(".bad");
        // Any earlier ".bad" copy is removed first because QFile::rename does not overwrite an
        // existing target. The lines stay empty, so the next save writes a new file at the path.
        QFile::remove(aside);
        QFile::rename(path, aside);
        return false;
    }
    // A leading byte order mark is dropped so that it does not become part of the first header or
    // key.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // Windows line ends become '\n' before splitting; save writes '\n' only.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    m_lines = text.split(QLatin1Char('\n'));
    // The final newline would leave an empty last element. Dropping it keeps load and save
    // symmetric: "a\nb\n" gives two lines and is written back as "a\nb\n".
    if (!m_lines.isEmpty() && m_lines.last().isEmpty())
        m_lines.removeLast();
    return true;
}

// Returns the index of the first header whose name matches with case ignored, or -1. Later copies
// of the same section are not seen here.
int IniFile::findSection(const QString& section) const
{
    QString name;
    for (int i = 0; i < m_lines.size(); ++i) {
        if (isSectionLine(m_lines.at(i), &name) && name.compare(section, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int IniFile::findKey(int sectionLine, const QString& key) const
{
    // Scans only the lines of one section and stops at the next header. The result is an index
    // into m_lines, or -1.
    for (int i = sectionLine + 1; i < m_lines.size(); ++i) {
        if (isSectionLine(m_lines.at(i)))
            break;
        if (keyOf(m_lines.at(i)).compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool IniFile::contains(const QString& section, const QString& key) const
{
    QString name;
    // The same section may appear more than once; the first occurrence of the key wins.
    for (int i = 0; i < m_lines.size(); ++i) {
        if (isSectionLine(m_lines.at(i), &name) && name.compare(section, Qt::CaseInsensitive) == 0
            && findKey(i, key) >= 0)
            return true;
    }
    return false;
}

QString IniFile::value(const QString& section, const QString& key, const QString& fallback) const
{
    QString name;
    for (int i = 0; i < m_lines.size(); ++i) {
        if (!isSectionLine(m_lines.at(i), &name) || name.compare(section, Qt::CaseInsensitive) != 0)
            continue;
        // Each matching header is tried in turn, so a key under an earlier copy of the section
        // wins over the same key under a later copy.
        const int line = findKey(i, key);
        if (line >= 0) {
            const QString& text = m_lines.at(line);
            // Everything after the first '=' is the value, trimmed: "Port = 5432 " gives "5432".
            return text.mid(text.indexOf(QLatin1Char('=')) + 1).trimmed();
        }
    }
    return fallback;
}

int IniFile::intValue(const QString& section, const QString& key, int fallback) const
{
    bool ok = false;
    // An absent key yields an empty string, which toInt rejects, so the fallback comes back; text
    // such as "12x" also gives the fallback.
    const int v = value(section, key).toInt(&ok);
    return ok ? v : fallback;
}

bool IniFile::boolValue(const QString& section, const QString& key, bool fallback) const
{
    // Only 1/true/yes and 0/false/no are understood, in any case. Anything else, including an
    // absent key, gives the fallback.
    const QString v = value(section, key).toLower();
    if (v == QLatin1String("1") || v == QLatin1String("true") || v == QLatin1String("yes"))
        return true;
    if (v == QLatin1String("0") || v == QLatin1String("false") || v == QLatin1String("no"))
        return false;
    return fallback;
}

bool IniFile::setValue(const QString& section, const QString& key, const QString& value)
{
    // Newlines in the value become spaces so that the entry stays on one line. The key is written
    // as given, with no spaces around '='.
    const QString entry = key + QLatin1Char('=') + QString(value).replace(QLatin1Char('\n'), QLatin1Char(' '));
    QString name;
    int sectionLine = -1;
    // First the existing line of the key is replaced in place, in the earliest copy of the section
    // that holds the key.
    for (int i = 0; i < m_lines.size() && sectionLine < 0; ++i) {
        if (isSectionLine(m_lines.at(i), &name) && name.compare(section, Qt::CaseInsensitive) == 0) {
            const int line = findKey(i, key);
            if (line >= 0) {
                m_lines[line] = entry;
                return save();
            }
        }
    }
    // The key exists nowhere, so it goes into the first copy of the section.
    sectionLine = findSection(section);
    if (sectionLine < 0) {
        // A new section is appended after one blank separator line, unless the list is empty or
        // already ends with a blank line.
        if (!m_lines.isEmpty() && !m_lines.last().trimmed().isEmpty())
            m_lines << QString();
        m_lines << QLatin1Char('[') + section + QLatin1Char(']') << entry;
        return save();
    }
    // The entry goes after the last non-blank line of the section, so trailing blank lines stay
    // before the next header. With "[A]", "x=1", "", "[B]" the entry lands at index 2.
    int insertAt = sectionLine + 1;
    for (int i = sectionLine + 1; i < m_lines.size() && !isSectionLine(m_lines.at(i)); ++i) {
        if (!m_lines.at(i).trimmed().isEmpty())
            insertAt = i + 1;
    }
    m_lines.insert(insertAt, entry);
    return save();
}

bool IniFile::setValue(const QString& section, const QString& key, int value)
{
    return setValue(section, key, QString::number(value));
}

bool IniFile::setBool(const QString& section, const QString& key, bool value)
{
    return setValue(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

// The lines are joined with '\n', get a final newline and are encoded as UTF-8. QSaveFile writes
// to a temporary file, and commit replaces the old file only when the whole write succeeded.
bool IniFile::save()
{
    // Without a path from load nothing can be written. The setters then report failure, although
    // the lines in memory were already changed.
    if (m_path.isEmpty())
        return false;
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write((m_lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    return file.commit();
}
