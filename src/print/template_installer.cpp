/*
 * Copies the templates delivered with the program into a shop's home folder, and upgrades them
 * later without overwriting the shop's own edits. A manifest file in the home records the SHA-256
 * of each file as it was last copied. A home file matching that checksum is an untouched copy and
 * is replaced by the new delivered version. A file matching neither that checksum nor the
 * delivered file is counted as kept. Counts and the last error go into Result, and an error on one
 * file does not stop the others.
 */
#include "print/template_installer.h"

#include "print/template_files.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSaveFile>

namespace {

using Manifest = QMap<QString, QByteArray>; // file name in lower case -> hex SHA-256

QByteArray checksum(const QByteArray& data)
{
    // The hex form is always 64 characters, which readManifest relies on.
    return QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex();
}

bool readFile(const QString& path, QByteArray* data)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    *data = file.readAll();
    return true;
}

bool writeFile(const QString& path, const QByteArray& data, QString* error)
{
    QSaveFile file(path);
    // QSaveFile replaces the target only on commit, so a failed write leaves the old file intact.
    // The message overwrites any earlier one in error.
    if (file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.commit())
        return true;
    *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), file.errorString());
    return false;
}

// "<hex>  <name>" lines; anything else (a line a person added) is skipped.
Manifest readManifest(const QString& path)
{
    Manifest manifest;
    QByteArray data;
    if (!readFile(path, &data))
        return manifest;
    for (const QByteArray& line : data.split('\n')) {
        // The hash must be exactly the first 64 bytes, followed by two spaces; the name starts at
        // byte 66. Names are lower-cased so lookups ignore letter case.
        const int space = line.indexOf("  ");
        if (space != 64)
            continue;
        manifest.insert(QString::fromUtf8(line.mid(66)).toLower(), line.left(64));
    }
    return manifest;
}

QByteArray manifestText(const QMap<QString, QByteArray>& entries)
{
    QByteArray text;
    for (auto it = entries.cbegin(); it != entries.cend(); ++it)
        text += it.value() + "  " + it.key().toUtf8() + '\n';
    return text;
}

} // namespace

namespace TemplateInstaller {

QString manifestName()
{
    return QStringLiteral(".delivered.sha256");
}

Result install(const QString& deliveredFolder, const QString& homeFolder)
{
    Result result;
    const QFileInfo delivered(deliveredFolder);
    // A missing delivered folder is not an error; it returns an empty result.
    if (!delivered.isDir())
        return result;
    // Nothing is copied when the home folder is the delivered folder itself.
    if (QFileInfo(homeFolder).exists() &&
        delivered.canonicalFilePath() == QFileInfo(homeFolder).canonicalFilePath())
        return result;
    if (!QDir().mkpath(homeFolder)) {
        result.error = QStringLiteral("无法建立文件夹 %1").arg(QDir::toNativeSeparators(homeFolder));
        return result;
    }
    const QDir home(homeFolder);
    const QString manifestPath = home.filePath(manifestName());
    const Manifest previous = readManifest(manifestPath);
    // Only files seen in this run are recorded, so templates that are no longer delivered drop out
    // of the manifest.
    QMap<QString, QByteArray> recorded; // by the name in the home, as written to the manifest

    const QStringList names = QDir(deliveredFolder).entryList(QDir::Files | QDir::Readable, QDir::Name);
    for (const QString& name : names) {
        QByteArray data;
        // An unreadable delivered file records its error and the loop goes on; result.error keeps
        // only the last message.
        if (!readFile(QDir(deliveredFolder).filePath(name), &data)) {
            result.error = QStringLiteral("无法读取 %1")
                               .arg(QDir::toNativeSeparators(QDir(deliveredFolder).filePath(name)));
            continue;
        }
        const QByteArray deliveredSum = checksum(data);
        // The home may spell the name in another letter case; that file is the template.
        const QString existing = TemplateFiles::resolve(homeFolder, name);
        const QString target = existing.isEmpty() ? home.filePath(name) : existing;
        const QString key = QFileInfo(target).fileName();
        if (existing.isEmpty()) {
            if (writeFile(target, data, &result.error)) {
                ++result.copied;
                recorded.insert(key, deliveredSum);
            }
            continue;
        }
        QByteArray current;
        if (!readFile(existing, &current)) {
            result.error = QStringLiteral("无法读取 %1").arg(QDir::toNativeSeparators(existing));
            continue;
        }
        const QByteArray currentSum = checksum(current);
        const QByteArray lastCopied = previous.value(key.toLower());
        // Say the manifest holds A and the delivered file hashes to B. A home file hashing to B is
        // recorded as B. A home file hashing to A is an untouched copy, so it is overwritten and
        // recorded as B. A home file hashing to C is kept, and A stays recorded.
        if (currentSum == deliveredSum) {
            recorded.insert(key, deliveredSum);
        } else if (!lastCopied.isEmpty() && currentSum == lastCopied) {
            if (writeFile(target, data, &result.error)) {
                ++result.upgraded;
                recorded.insert(key, deliveredSum);
            } else {
                // When the write fails the old checksum stays, so the next run still sees an
                // untouched copy and tries the upgrade again.
                recorded.insert(key, lastCopied);
            }
        } else {
            // The shop's own design: what was copied before stays recorded, so that the file
            // counts as changed until the shop puts that version back.
            ++result.kept;
            // A file that existed before any recorded copy gets no entry, so it stays the shop's
            // until it matches a delivered version exactly.
            if (!lastCopied.isEmpty())
                recorded.insert(key, lastCopied);
        }
    }
    QByteArray old;
    // If the manifest cannot be read, old stays empty and any non-empty text is written.
    readFile(manifestPath, &old);
    const QByteArray text = manifestText(recorded);
    QString manifestError;
    // A manifest write error is reported only when no file error was recorded.
    if (text != old && !writeFile(manifestPath, text, &manifestError) && result.error.isEmpty())
        result.error = manifestError;
    return result;
}

} // namespace TemplateInstaller
