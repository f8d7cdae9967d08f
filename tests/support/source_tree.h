#pragma once

#include <QString>

// Folders of the source tree the tests read delivered files from. Taken from the build
// rather than from __FILE__, which a compiler cache may rewrite to a relative path.
QString sourceTreePath(const QString& relative);

// The delivered report templates (Qr/ at the top of the source tree).
inline QString deliveredTemplatesDir()
{
    return sourceTreePath(QStringLiteral("Qr"));
}
