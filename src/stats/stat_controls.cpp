/*
 * Normalises labels and radio items so that a name typed on the command line matches the padded
 * text the window shows.
 */
#include "stats/stat_controls.h"

QString statPlainLabel(const QString& label)
{
    QString plain;
    plain.reserve(label.size());
    for (const QChar c : label) {
        if (!c.isSpace())
            plain += c;
    }
    // After the blanks are gone, any closing colons are cut, whether full-width or ASCII: "区
    // 域：" becomes "区域".
    while (plain.endsWith(QChar(0xFF1A)) || plain.endsWith(QLatin1Char(':')))
        plain.chop(1);
    return plain;
}

int StatChoice::itemIndex(const QString& text) const
{
    const QString wanted = statPlainLabel(text);
    for (int i = 0; i < items.size(); ++i) {
        if (statPlainLabel(items.at(i)) == wanted)
            return i;
    }
    return -1;
}
