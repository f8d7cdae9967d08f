/*
 * Resolves a relative path against the source folder that the build passes in as
 * CORVALIN_SOURCE_DIR.
 */
#include "support/source_tree.h"

#include <QDir>

QString sourceTreePath(const QString& relative)
{
    return QDir(QStringLiteral(CORVALIN_SOURCE_DIR)).filePath(relative);
}
