/*
 * Works out the program's home folder and derives from it the config file, the database folder and
 * the connection settings. resolve picks the home by precedence, deliveredFolder finds the shipped
 * files by the presence of a Qr folder, and prepare creates the home and syncs the templates into
 * it. connectionSettings reads section "config": the engine key selects the PostgreSQL keys,
 * otherwise the SQLite file in databaseFolder. openDatabase uses a marker file in the home to tell
 * a first start from a database that has gone missing.
 */
#include "app/program_home.h"

#include "data/ini_file.h"
#include "data/connection_settings.h"
#include "print/template_installer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
// Every key this file reads or writes lives in this one section.
const QString kSection = QStringLiteral("config");

// Converts to forward slashes and appends a slash only when one is missing, so "C:\data" becomes
// "C:/data/" and "C:/data/" stays as it is; callers append file names directly.
QString withSeparator(const QString& folder)
{
    QString f = QDir::fromNativeSeparators(folder);
    if (!f.endsWith(QLatin1Char('/')))
        f += QLatin1Char('/');
    return f;
}
} // namespace

namespace ProgramHome {

QString resolve(const QString& homeOption, const QString& executableFolder)
{
    // A blank or whitespace-only option counts as absent; a relative path resolves against the
    // current working directory.
    if (!homeOption.trimmed().isEmpty())
        return QDir(homeOption).absolutePath();
    const QString fromEnv = qEnvironmentVariable("CORVALIN_HOME");
    if (!fromEnv.trimmed().isEmpty())
        return QDir(fromEnv).absolutePath();
    // An installed program (its delivered files in <prefix>/share/corvalin) keeps no home beside
    // the executable, even where the user may write there (root and /usr/bin).
    const QString delivered = deliveredFolder(executableFolder);
    // Installed means the shipped files were found, but not in the executable's own folder. For
    // example, /usr/bin with /usr/share/corvalin/Qr is installed; a build folder holding Qr itself
    // is not.
    const bool installed = !delivered.isEmpty() && delivered != QDir(executableFolder).absolutePath();
    if (!executableFolder.isEmpty() && !installed && QFileInfo(executableFolder).isWritable())
        return QDir(executableFolder).absolutePath();
    // An empty XDG_DATA_HOME falls back to ~/.local/share, as the XDG base directory rule has it.
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    if (data.isEmpty())
        data = QDir::home().filePath(QStringLiteral(".local/share"));
    return QDir(data).filePath(QStringLiteral("Corvalin"));
}

QString deliveredFolder(const QString& executableFolder)
{
    if (executableFolder.isEmpty())
        return {};
    const QDir exe(executableFolder);
    // The executable's own folder is checked first, so a build folder holding Qr wins over a share
    // folder.
    for (const QString& candidate :
         {exe.absolutePath(), exe.absoluteFilePath(QStringLiteral("../share/corvalin"))}) {
        if (QFileInfo(QDir(candidate).filePath(QStringLiteral("Qr"))).isDir())
            return QDir::cleanPath(candidate);
    }
    return {};
}

QString prepare(const QString& home, const QString& delivered)
{
    // mkpath also succeeds when the folder already exists, so repeated starts pass here.
    if (!QDir().mkpath(home))
        return QStringLiteral("无法建立程序主目录 %1").arg(QDir::toNativeSeparators(home));
    // Without shipped files nothing is installed, and that is not reported as an error.
    if (delivered.isEmpty())
        return {};
    return TemplateInstaller::install(QDir(delivered).filePath(QStringLiteral("Qr")),
                                      QDir(home).filePath(QStringLiteral("Qr")))
        .error;
}

QString configPath(const QString& home)
{
    const QDir dir(home);
    // Without QDir::CaseSensitive the name filter matches any letter case, and sorting by name
    // makes the choice among several variants repeatable.
    const QStringList found = dir.entryList({QStringLiteral("config.ini")}, QDir::Files, QDir::Name);
    for (const QString& name : found) {
        if (name.compare(QLatin1String("config.ini"), Qt::CaseInsensitive) == 0)
            return dir.filePath(name);
    }
    // When no file exists yet, the lowercase name is where a new one will be written.
    return dir.filePath(QStringLiteral("config.ini"));
}

QString defaultDatabaseFolder(const QString& home)
{
    return withSeparator(QDir(home).filePath(QStringLiteral("data")));
}

QString databaseFileName()
{
    return QStringLiteral("Merisk.db");
}

bool usesDefaultFolder(const IniFile& config)
{
    // A `ds` of only whitespace counts as unset, the same test databaseFolder applies.
    return config.value(kSection, QStringLiteral("ds")).trimmed().isEmpty();
}

QString databaseFolder(const IniFile& config, const QString& home)
{
    const QString ds = config.value(kSection, QStringLiteral("ds")).trimmed();
    if (ds.isEmpty())
        return defaultDatabaseFolder(home);
    // A relative `ds` is taken from the home, while an absolute one stays as it is; for example,
    // home /h and ds "db" give /h/db/.
    return withSeparator(QDir(home).absoluteFilePath(ds));
}

bool storeDatabaseFolder(IniFile& config, const QString& folder)
{
    // Uses the same separator rule as reading, so the stored value and databaseFolder agree.
    return config.setValue(kSection, QStringLiteral("ds"), withSeparator(folder));
}

ConnectionSettings connectionSettings(const IniFile& config, const QString& home)
{
    ConnectionSettings s;
    // Anything other than the two spellings, including an empty value, falls through to SQLite.
    const QString engine = config.value(kSection, QStringLiteral("engine")).trimmed().toLower();
    if (engine == QLatin1String("postgresql") || engine == QLatin1String("postgres")) {
        s.engine = ConnectionSettings::Engine::Postgres;
        s.host = config.value(kSection, QStringLiteral("pghost"), QStringLiteral("localhost"));
        // Defaults apply when keys are absent; user and password default to empty.
        s.port = config.intValue(kSection, QStringLiteral("pgport"), 5432);
        s.databaseName = config.value(kSection, QStringLiteral("pgdatabase"), QStringLiteral("corvalin"));
        s.user = config.value(kSection, QStringLiteral("pguser"));
        s.password = config.value(kSection, QStringLiteral("pgpassword"));
        return s;
    }
    // databaseFolder always ends with a slash, so plain concatenation gives the file path.
    s.sqliteFile = databaseFolder(config, home) + databaseFileName();
    return s;
}

QString openedMarkerPath(const QString& home)
{
    return QDir(home).filePath(QStringLiteral("database-opened.txt"));
}

DatabaseOpener::Result openDatabase(Database& db, const IniFile& config, const QString& home, QString* error)
{
    const ConnectionSettings settings = connectionSettings(config, home);
    const QString marker = openedMarkerPath(home);
    // The marker is absent only until an SQLite database of this home has opened once.
    const bool firstStart = !QFileInfo::exists(marker);
    // A server may always be created. SQLite is created only in the default folder on the first
    // start, so a missing file elsewhere, or later, is reported instead of being replaced by an
    // empty database.
    const bool create =
        settings.engine == ConnectionSettings::Engine::Postgres || (usesDefaultFolder(config) && firstStart);
    const DatabaseOpener::Result result = DatabaseOpener::open(db, settings, create, error);
    const bool opened = result == DatabaseOpener::Result::Opened || result == DatabaseOpener::Result::Created;
    // The marker is written only for SQLite; server creation does not depend on it.
    if (opened && firstStart && settings.engine == ConnectionSettings::Engine::Sqlite) {
        // Best effort: a home that cannot take the note only loses this protection.
        QFile note(marker);
        if (note.open(QIODevice::WriteOnly | QIODevice::Truncate))
            note.write("The database of this program home has been opened. When it is missing at a later "
                       "start, the program asks for its folder instead of creating an empty one.\n");
    }
    return result;
}

} // namespace ProgramHome
