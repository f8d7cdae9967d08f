#pragma once

#include "data/database_opener.h"

#include <QString>

class Database;
class IniFile;
struct ConnectionSettings;

// Where the program keeps config.ini, Qr/, data/ and the help files, and where the settings
// file points the database.
namespace ProgramHome {

// `homeOption` (the command line's --home) when given, else CORVALIN_HOME, else the executable's
// folder when it is writable and the program is not installed (see deliveredFolder), else
// $XDG_DATA_HOME/Corvalin.
QString resolve(const QString& homeOption, const QString& executableFolder);

// The folder of the files delivered with the program (Qr/, help/, the text files): the
// executable's own folder when it holds them (run from the build folder), else
// <prefix>/share/corvalin beside <prefix>/bin (the installed program). Empty when neither does.
QString deliveredFolder(const QString& executableFolder);

// Makes the home folder and brings the report templates in its Qr/ in step with the delivered
// ones (TemplateInstaller). Returns what went wrong, empty on success.
QString prepare(const QString& home, const QString& delivered);

// config.ini in the home folder; an existing file whose name differs only in letter case
// ("Config.ini") is the same file.
QString configPath(const QString& home);

// The database folder when `ds` is unset or blank: home + "/data/".
QString defaultDatabaseFolder(const QString& home);
QString databaseFileName();

// The database folder named by `ds` in section "config", with a trailing separator.
QString databaseFolder(const IniFile& config, const QString& home);
bool usesDefaultFolder(const IniFile& config);
// Stores a folder in `ds` with its trailing separator.
bool storeDatabaseFolder(IniFile& config, const QString& folder);

// The connection the settings ask for: the SQLite file in the database folder, or the
// PostgreSQL server named by the keys engine, pghost, pgport, pgdatabase, pguser, pgpassword.
ConnectionSettings connectionSettings(const IniFile& config, const QString& home);

// Opens the database the settings name. A new shop starts with an empty database in the default
// folder (or an empty server database); anywhere else a missing file means the folder is wrong.
DatabaseOpener::Result openDatabase(Database& db, const IniFile& config, const QString& home, QString* error);

} // namespace ProgramHome
