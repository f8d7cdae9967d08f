#pragma once

#include <QString>

// What the program can tell of an SQLite database file before opening it, so that nothing is
// changed in a file that is not one of its databases.
namespace DatabaseFile {

enum class Kind {
    Missing,  // no such file
    NotAFile, // a folder or a device
    Empty,    // zero bytes: nothing to open, and not to be turned into a database either
    Foreign,  // not an SQLite database at all
    Sqlite,   // an SQLite database (whose tables are not yet looked at)
};
Kind inspect(const QString& path);

// True when the folder lies on a network file system (NFS, SMB/CIFS, sshfs and other FUSE file
// systems, ...), where the write-ahead log of several workstations is not safe.
bool onNetworkFileSystem(const QString& folder);

// True when the program may read the file but not write it or its journal beside it.
bool isReadOnly(const QString& path);

} // namespace DatabaseFile
