/*
 * Drives Startup::connect against a temporary home folder and checks where it finds or creates the
 * database, which messages it shows, when it opens the folder dialog and what it writes under
 * config/ds in config.ini. Every test shares one fixture: the home, its config.ini, a
 * ScriptedMessenger that records messages and answers questions, a Database and a FakeChooser.
 * connect() builds a fresh Startup over these members, so anything carried from one call to the
 * next lives only in them and in the files. Queued chooser answers stand for dialog picks,
 * recorded start folders count how often the dialog opened, and an empty queue answers with an
 * empty path, which ends connect with false.
 */
#include "data/ini_file.h"
#include "app/program_home.h"
#include "app/splash_window.h"
#include "app/startup.h"
#include "data/database.h"
#include "data/database_opener.h"
#include "data/schema.h"
#include "support/scripted_messenger.h"

#include <gtest/gtest.h>

#include <functional>

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace {

// Stands in for the file dialog: answers with the queued files, then cancels.
struct FakeChooser {
    // Paths the dialog will return, taken from the front one per call; tests fill it before
    // connecting.
    QStringList answers;
    // One entry per dialog opening, holding the folder it was asked to start in, so tests can
    // count openings and check where each began.
    QStringList startFolders;
    // The lambda captures this, so the FakeChooser must outlive any Startup holding it; as a
    // fixture member it outlives every Startup made in a test.
    Startup::FileChooser fn()
    {
        return [this](QWidget*, const QString& start) {
            startFolders << start;
            return answers.isEmpty() ? QString() : answers.takeFirst();
        };
    }
};

// Builds a real, fully created database in folder, making the folder first, for tests that need a
// usable folder to pick.
void makeDatabase(const QString& folder)
{
    QDir().mkpath(folder);
    Database db;
    ConnectionSettings s;
    s.sqliteFile = QDir(folder).filePath("Merisk.db");
    QString error;
    // An ASSERT in a void helper returns only from the helper: the test is marked failed but its
    // caller goes on.
    ASSERT_EQ(DatabaseOpener::open(db, s, true, &error), DatabaseOpener::Result::Created) << error.toStdString();
}

class StartupTest : public ::testing::Test {
protected:
    QTemporaryDir home;
    // Declared after home, so home is constructed first and its path exists when config.ini is
    // placed inside it.
    IniFile config{QDir(home.path()).filePath("config.ini")};
    ScriptedMessenger messenger;
    Database db;
    FakeChooser chooser;

    // A new Startup on each call, wired to the fixture's chooser.
    bool connect()
    {
        Startup startup(db, config, home.path(), messenger);
        startup.setFileChooser(chooser.fn());
        return startup.connect();
    }
};

} // namespace

TEST_F(StartupTest, FirstStartCreatesAnEmptyDatabaseInTheDefaultFolder)
{
    Startup startup(db, config, home.path(), messenger);
    startup.setFileChooser(chooser.fn());
    ASSERT_TRUE(startup.connect());
    EXPECT_TRUE(QFile::exists(QDir(home.path()).filePath("data/Merisk.db")));
    EXPECT_EQ(Schema::installedVersion(db), Schema::currentVersion());
    // Nothing is asked on a first start: the default folder is used without a dialog.
    EXPECT_TRUE(chooser.startFolders.isEmpty());
    ASSERT_NE(startup.splash(), nullptr);
    EXPECT_EQ(startup.splash()->message(), QStringLiteral("连接成功，正在登录 ..."));
    EXPECT_EQ(messenger.count(), 0);
}

TEST_F(StartupTest, MissingFolderSaysWhyThenAsksAndCancelEnds)
{
    // ds names a folder under the home that does not exist.
    config.setValue("config", "ds", QDir(home.path()).filePath("nowhere"));
    EXPECT_FALSE(connect());
    // The dialog starts at the home folder, not at the configured folder that is missing.
    EXPECT_EQ(chooser.startFolders, QStringList{home.path()});
    ASSERT_EQ(messenger.count(), 1);
    EXPECT_EQ(messenger.messages().first().kind, Messenger::Warning);
    EXPECT_TRUE(messenger.lastText().startsWith("找不到数据库文件")) << messenger.lastText().toStdString();
    EXPECT_TRUE(messenger.lastText().endsWith(Startup::chooseFolderHint()));
    EXPECT_FALSE(db.isOpen());
    // Cancelling after a missing folder leaves the disk untouched: the empty database is created
    // only in the default folder.
    EXPECT_FALSE(QDir(QDir(home.path()).filePath("nowhere")).exists()) << "nothing is created outside the default";
}

TEST_F(StartupTest, AnyFileInAFolderWithTheDatabaseSelectsThatFolder)
{
    const QString shared = QDir(home.path()).filePath("shared");
    makeDatabase(shared);
    // Only the last ds value counts for this connect: it names a missing folder, so the dialog
    // opens even though config.ini was removed in between.
    config.setValue("config", "ds", "  ");
    QFile::remove(QDir(home.path()).filePath("config.ini"));
    config.setValue("config", "ds", QDir(home.path()).filePath("missing"));
    // The picked file need not exist or be a database; only its folder is used.
    chooser.answers = {QDir(shared).filePath("anything.txt")};
    ASSERT_TRUE(connect());
    // Read back through a new IniFile to show the value reached the file; the folder is stored
    // with a trailing slash.
    EXPECT_EQ(IniFile(config.path()).value("config", "ds"), shared + "/");
    EXPECT_EQ(db.settings().sqliteFile, shared + "/Merisk.db");
}

TEST_F(StartupTest, DialogRepeatsUntilAUsableFolderOrCancel)
{
    const QString empty = QDir(home.path()).filePath("empty");
    const QString damaged = QDir(home.path()).filePath("damaged");
    QDir().mkpath(empty);
    QDir().mkpath(damaged);
    QFile bad(QDir(damaged).filePath("Merisk.db"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("this is not a database at all, just some text that fills a page......");
    bad.close();
    config.setValue("config", "ds", empty);
    // Trace: ds=empty has no database, so message 1 and dialog 1; x.db's folder is still empty, so
    // message 2 and dialog 2; the damaged file fails as not ours, so message 3 and dialog 3; the
    // queue is now empty, so the third dialog cancels.
    chooser.answers = {QDir(empty).filePath("x.db"), QDir(damaged).filePath("Merisk.db")};
    EXPECT_FALSE(connect());
    EXPECT_EQ(chooser.startFolders.size(), 3);
    // The last folder picked is written to ds even though it held no usable database.
    EXPECT_EQ(IniFile(config.path()).value("config", "ds"), damaged + "/");
    // Each time the reason comes first: missing, missing again, not a database of this program.
    ASSERT_EQ(messenger.count(), 3);
    EXPECT_TRUE(messenger.texts().at(1).startsWith("找不到数据库文件"));
    EXPECT_TRUE(messenger.texts().at(2).contains("不是本程序的数据库"))
        << messenger.texts().at(2).toStdString();
}

// Once a home has opened its database, a missing file is never replaced by an empty one: the
// folder moved, the drive is not connected, or config.ini was set aside and with it `ds`.
TEST_F(StartupTest, AMissingDatabaseAfterTheFirstStartIsNotCreatedAgain)
{
    // The first connect creates the default database and marks the home as opened.
    ASSERT_TRUE(connect());
    db.close();
    const QString file = QDir(home.path()).filePath("data/Merisk.db");
    // The side files are removed as well, so no SQLite leftovers stay beside the missing file.
    for (const QString& suffix : {"", "-wal", "-shm"})
        QFile::remove(file + suffix);
    // Without config.ini, ds is gone too, so Startup looks in the default folder again.
    QFile::remove(config.path());

    EXPECT_FALSE(connect());
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(chooser.startFolders.size(), 1);
    ASSERT_EQ(messenger.count(), 1);
    // The message names the missing file with the platform's separators.
    EXPECT_TRUE(messenger.lastText().contains(QDir::toNativeSeparators(file)))
        << messenger.lastText().toStdString();
}

// A file that is not a database of this program is left exactly as it was, journal mode
// included, and the reason says what it is.
TEST_F(StartupTest, FilesThatAreNotOurDatabaseAreLeftByteIdentical)
{
    // The default folder, so connect finds each case's file without any ds setting.
    const QString folder = QDir(home.path()).filePath("data");
    const QString file = QDir(folder).filePath("Merisk.db");
    // The QSqlDatabase object lives in the inner scope so it is destroyed before removeDatabase;
    // removing a connection that is still referenced makes Qt warn.
    const auto writeForeignDatabase = [&] {
        {
            QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "foreign");
            other.setDatabaseName(file);
            ASSERT_TRUE(other.open());
            QSqlQuery query(other);
            ASSERT_TRUE(query.exec("CREATE TABLE customers (id INTEGER PRIMARY KEY, name TEXT)"));
            ASSERT_TRUE(query.exec("INSERT INTO customers (name) VALUES ('Ann')"));
        }
        QSqlDatabase::removeDatabase("foreign");
    };
    const auto writeNewerDatabase = [&] {
        makeDatabase(folder);
        Database ours;
        ConnectionSettings s;
        s.sqliteFile = file;
        ASSERT_TRUE(ours.open(s));
        // Sets the stored schema version one above what this build knows, so the file is a valid
        // database but from a newer version.
        ASSERT_TRUE(ours.exec("UPDATE cfg_Version SET F_Version = ?", {Schema::currentVersion() + 1}));
        // Moves the write-ahead log into the main file, so the byte snapshot taken below holds all
        // of its data.
        ASSERT_TRUE(ours.exec("PRAGMA wal_checkpoint(TRUNCATE)"));
    };
    struct Case {
        const char* name;
        std::function<void()> write;
        const char* reason;
    };
    const Case cases[] = {
        {"zero bytes", [&] { QFile(file).open(QIODevice::WriteOnly); }, "是空的"},
        {"text",
         [&] {
             QFile text(file);
             text.open(QIODevice::WriteOnly);
             text.write("name,phone\nAnn,123\n");
         },
         "不是本程序的数据库"},
        {"another program's database", writeForeignDatabase, "不是本程序的数据库"},
        {"a newer version's database", writeNewerDatabase, "较新版本"},
    };
    // The home has opened its database before, so nothing may be created either.
    QFile marker(ProgramHome::openedMarkerPath(home.path()));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The folder is rebuilt for each case so no file from an earlier case is left over.
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        c.write();
        QFile before(file);
        ASSERT_TRUE(before.open(QIODevice::ReadOnly));
        // The bytes and the folder listing are taken before connect, so both comparisons below see
        // exactly what connect changed.
        const QByteArray bytes = before.readAll();
        before.close();
        const QStringList entries = QDir(folder).entryList(QDir::Files);
        // Cleared per case so the message count is per case; the chooser has no answers, so its
        // single dialog cancels.
        messenger.clear();
        chooser.startFolders.clear();

        EXPECT_FALSE(connect());
        QFile after(file);
        ASSERT_TRUE(after.open(QIODevice::ReadOnly));
        EXPECT_EQ(after.readAll(), bytes);
        // Reading a database in write-ahead-log mode may leave SQLite's empty side files beside it.
        QStringList left = QDir(folder).entryList(QDir::Files);
        // Side files are ignored only for the case whose name contains "newer"; a stray file in
        // any other case still fails the comparison.
        if (QString::fromUtf8(c.name).contains("newer"))
            left.removeIf([](const QString& name) { return name.endsWith("-wal") || name.endsWith("-shm"); });
        EXPECT_EQ(left, entries);
        ASSERT_EQ(messenger.count(), 1);
        EXPECT_TRUE(messenger.lastText().contains(QString::fromUtf8(c.reason)))
            << messenger.lastText().toStdString();
    }
}

TEST_F(StartupTest, UnreachableServerOffersARetry)
{
    // PostgreSQL on loopback port 1, where the connection is expected to fail.
    config.setValue("config", "engine", "postgresql");
    config.setValue("config", "pghost", "127.0.0.1");
    config.setValue("config", "pgport", "1");
    // Scripted answers to the two questions: Yes retries once, No gives up, which makes two
    // messages and no folder dialog.
    messenger.answer(Messenger::Yes);
    messenger.answer(Messenger::No);
    EXPECT_FALSE(connect());
    EXPECT_EQ(messenger.count(), 2);
    EXPECT_EQ(messenger.messages().first().kind, Messenger::Question);
    EXPECT_TRUE(chooser.startFolders.isEmpty());
}

TEST_F(StartupTest, ConnectCommandOnlyChangesTheSettingsFile)
{
    ASSERT_TRUE(connect());
    const QString opened = db.settings().sqliteFile;
    const QString other = QDir(home.path()).filePath("other");
    QDir().mkpath(other);
    chooser.answers = {QDir(other).filePath("Merisk.db")};
    // Picking a folder outside connect rewrites ds only; the open connection keeps its file.
    EXPECT_TRUE(Startup::chooseDatabaseFolder(nullptr, config, home.path(), chooser.fn()));
    EXPECT_EQ(IniFile(config.path()).value("config", "ds"), other + "/");
    EXPECT_TRUE(db.isOpen());
    EXPECT_EQ(db.settings().sqliteFile, opened);
    // The answer queue is empty now, so the dialog cancels, the call returns false and ds keeps
    // its value.
    EXPECT_FALSE(Startup::chooseDatabaseFolder(nullptr, config, home.path(), chooser.fn()));
    EXPECT_EQ(IniFile(config.path()).value("config", "ds"), other + "/");
}
