#pragma once

#include <QString>
#include <QStringList>

// The help page and the text files of the help menu. They are delivered with the program (beside
// it in the build folder, in <prefix>/share/corvalin when installed); a home's own copy comes first.
namespace HelpFiles {

inline QString helpPage()
{
    return QStringLiteral("help/index.html");
}
inline QString questions()
{
    return QStringLiteral("WenTi.txt");
}
inline QString readme()
{
    return QStringLiteral("readme.txt");
}
inline QString whatsNew()
{
    return QStringLiteral("whatisnew.txt");
}

// The first existing file of that relative name in the folders, matched without regard to
// letter case; empty when there is none.
QString locate(const QString& relativeName, const QStringList& folders);

QString missingMessage(const QString& relativeName);

} // namespace HelpFiles
