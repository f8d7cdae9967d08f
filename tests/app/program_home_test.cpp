/*
 * Checks how ProgramHome picks the home folder, locates config.ini and turns its entries into
 * connection settings. resolve takes a non-blank command-line path first, then CORVALIN_HOME, then
 * the executable's folder. It falls back to a Corvalin folder under XDG_DATA_HOME when that folder
 * is read-only, empty or an installed bin folder. Tests that change environment variables or
 * permissions set them back at the end.
 */
#include "data/ini_file.h"
#include "app/program_home.h"
#include "data/connection_settings.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

TEST(ProgramHome, CommandLineThenEnvironmentThenExecutableFolder)
{
    QTemporaryDir a;
    QTemporaryDir b;
    qunsetenv("CORVALIN_HOME");
    EXPECT_EQ(ProgramHome::resolve(a.path(), b.path()), QDir(a.path()).absolutePath());
    qputenv("CORVALIN_HOME", a.path().toUtf8());
    EXPECT_EQ(ProgramHome::resolve({}, b.path()), QDir(a.path()).absolutePath());
    qunsetenv("CORVALIN_HOME");
    EXPECT_EQ(ProgramHome::resolve({}, b.path()), QDir(b.path()).absolutePath());
    // A path made only of spaces counts as none given.
    EXPECT_EQ(ProgramHome::resolve("  ", b.path()), QDir(b.path()).absolutePath());
}

TEST(ProgramHome, ReadOnlyProgramFolderFallsBackToTheUsersDataFolder)
{
    QTemporaryDir data;
    QTemporaryDir program;
    // Owner read and execute only, so the program folder is read-only for a normal user.
    ASSERT_TRUE(QFile::setPermissions(program.path(), QFile::ReadOwner | QFile::ExeOwner));
    qunsetenv("CORVALIN_HOME");
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    // Running as root, every folder is writable; the fallback cannot be seen then.
    if (!QFileInfo(program.path()).isWritable()) {
        EXPECT_EQ(ProgramHome::resolve({}, program.path()), QDir(data.path()).filePath("Corvalin"));
    }
    // An empty executable folder falls back to the data folder even when nothing is read-only.
    EXPECT_EQ(ProgramHome::resolve({}, QString()), QDir(data.path()).filePath("Corvalin"));
    qputenv("XDG_DATA_HOME", saved);
    // Write permission is restored so the temporary folder can be removed.
    QFile::setPermissions(program.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST(ProgramHome, ConfigFileNameIgnoresCase)
{
    QTemporaryDir dir;
    EXPECT_EQ(ProgramHome::configPath(dir.path()), dir.filePath("config.ini"));
    QFile f(dir.filePath("Config.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // An existing file whose name differs only in case is returned with its name as on disk.
    EXPECT_EQ(ProgramHome::configPath(dir.path()), dir.filePath("Config.ini"));
}

TEST(ProgramHome, DatabaseFolderFromDs)
{
    QTemporaryDir dir;
    IniFile ini(dir.filePath("config.ini"));
    const QString home = dir.path();
    const QString fallback = QDir(home).filePath("data") + "/";
    EXPECT_EQ(ProgramHome::databaseFolder(ini, home), fallback);
    EXPECT_TRUE(ProgramHome::usesDefaultFolder(ini));

    // A blank ds is treated like a missing one: the default data folder is still used.
    ASSERT_TRUE(ini.setValue("config", "ds", "   "));
    EXPECT_EQ(ProgramHome::databaseFolder(ini, home), fallback);
    EXPECT_TRUE(ProgramHome::usesDefaultFolder(ini));

    ASSERT_TRUE(ProgramHome::storeDatabaseFolder(ini, "/srv/shop"));
    // Stored with a trailing slash added, so the file name can be appended directly.
    EXPECT_EQ(ini.value("config", "ds"), QStringLiteral("/srv/shop/"));
    EXPECT_FALSE(ProgramHome::usesDefaultFolder(ini));
    const ConnectionSettings s = ProgramHome::connectionSettings(ini, home);
    EXPECT_EQ(s.engine, ConnectionSettings::Engine::Sqlite);
    // The database file is the ds folder plus Merisk.db.
    EXPECT_EQ(s.sqliteFile, QStringLiteral("/srv/shop/Merisk.db"));
}

TEST(ProgramHome, ServerSettings)
{
    QTemporaryDir dir;
    IniFile ini(dir.filePath("config.ini"));
    // The engine entry PostgreSQL selects the Postgres engine, and pgport is read as the number
    // 5433.
    ini.setValue("config", "engine", "PostgreSQL");
    ini.setValue("config", "pghost", "10.0.0.5");
    ini.setValue("config", "pgport", "5433");
    ini.setValue("config", "pgdatabase", "shop");
    ini.setValue("config", "pguser", "clerk");
    const ConnectionSettings s = ProgramHome::connectionSettings(ini, dir.path());
    EXPECT_EQ(s.engine, ConnectionSettings::Engine::Postgres);
    EXPECT_EQ(s.host, QStringLiteral("10.0.0.5"));
    EXPECT_EQ(s.port, 5433);
    EXPECT_EQ(s.databaseName, QStringLiteral("shop"));
    EXPECT_EQ(s.user, QStringLiteral("clerk"));
}

TEST(ProgramHome, DeliveredFilesBesideTheBuildOrInTheSharedDataFolder)
{
    QTemporaryDir root;
    const QDir r(root.path());
    ASSERT_TRUE(r.mkpath("usr/bin") && r.mkpath("usr/share/corvalin/Qr") && r.mkpath("build/Qr"));
    // A bin folder whose sibling share/corvalin holds Qr resolves there; a folder holding Qr
    // itself is its own delivered folder; a folder with neither gives an empty string.
    EXPECT_EQ(ProgramHome::deliveredFolder(r.filePath("usr/bin")), r.filePath("usr/share/corvalin"));
    EXPECT_EQ(ProgramHome::deliveredFolder(r.filePath("build")), r.filePath("build"));
    EXPECT_EQ(ProgramHome::deliveredFolder(r.filePath("usr")), QString());

    // Installed, the home is never the executable's folder, though root may write there.
    qunsetenv("CORVALIN_HOME");
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", r.filePath("data").toUtf8());
    EXPECT_EQ(ProgramHome::resolve({}, r.filePath("usr/bin")), r.filePath("data/Corvalin"));
    // A build folder that holds Qr stays the home, unlike the installed bin folder just above.
    EXPECT_EQ(ProgramHome::resolve({}, r.filePath("build")), r.filePath("build"));
    qputenv("XDG_DATA_HOME", saved);
}
