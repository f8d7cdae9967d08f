#include "data/database_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/vfs.h>

namespace DatabaseFile {

Kind inspect(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return Kind::Missing;
    if (!info.isFile())
        return Kind::NotAFile;
    if (info.size() == 0)
        return Kind::Empty;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Kind::Sqlite; // unreadable: the engine then says why it cannot open it
    static const QByteArray header("SQLite format 3\0", 16);
    return file.read(header.size()) == header ? Kind::Sqlite : Kind::Foreign;
}

bool onNetworkFileSystem(const QString& folder)
{
    struct statfs info {};
    if (statfs(QFile::encodeName(QDir(folder).absolutePath()).constData(), &info) != 0)
        return false;
    // The magic numbers of linux/magic.h and of the file systems that do not list themselves there.
    switch (static_cast<unsigned long>(info.f_type)) {
    case 0x6969UL:     // NFS
    case 0x517BUL:     // SMB
    case 0xFF534D42UL: // CIFS
    case 0xFE534D42UL: // SMB2
    case 0x65735546UL: // FUSE (sshfs, rclone, ...)
    case 0x01021997UL: // 9P
    case 0x5346414FUL: // AFS
    case 0x6B414653UL: // kAFS
    case 0x00C36400UL: // Ceph
    case 0x47504653UL: // GPFS
    case 0x0BD00BD0UL: // Lustre
    case 0x564CUL:     // NCP
        return true;
    default:
        return false;
    }
}

bool isReadOnly(const QString& path)
{
    const QFileInfo file(path);
    return file.exists() && (!file.isWritable() || !QFileInfo(file.absolutePath()).isWritable());
}

} // namespace DatabaseFile
