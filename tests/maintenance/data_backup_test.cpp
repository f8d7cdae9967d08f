/*
 * Tests DataBackup's backup and restore, and the BackupSchedule rule check, on each engine. A
 * backup is written as a dated file in a folder that DataBackup offers to create. A second backup
 * on the same day asks before replacing, while automaticBackup never replaces and writes without a
 * word. Restore asks for confirmation, checks that the file is a sound backup of this program's
 * schema and no newer, refuses while another connection has the database open, and reopens the
 * database afterwards. The ScriptedMessenger hands out queued answers in order and records each
 * message, so tests check exact message sequences.
 */
#include "maintenance/data_backup.h"

#include "data/database_backup.h"
#include "data/schema.h"
#include "maintenance/backup_schedule.h"
#include "maintenance/maintenance_fixture.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

using Outcome = DataBackup::RestoreOutcome;

namespace {

// The fixed day that the backups here are named after; the automatic backup also uses the day
// after it.
const QDate kMonday(2024, 6, 3);

// A file that cannot be opened gives an empty array, so a missing file compares as empty.
QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class DataBackupTest : public MaintenanceTest {
protected:
    QString folder() { return QDir(home.path()).filePath("backups"); }
    QString todaysFile() { return QDir(folder()).filePath(DataBackup::fileName(kMonday)); }

    void addOrder(const QString& code)
    {
        // Each order is a t_client row keyed by code; orderCodes lists the codes sorted, so the
        // content can be compared before and after a restore.
        ASSERT_TRUE(db().insert("t_client", {{"F_code", code}, {"F_client", "顾客" + code}})) << db().lastError().toStdString();
    }
    QStringList orderCodes()
    {
        QStringList codes;
        auto q = db().exec("SELECT F_code FROM t_client ORDER BY F_code");
        while (q && q->next())
            codes << q->value(0).toString();
        return codes;
    }
    // A backup of the database as it is now, at `path`.
    void backupTo(const QString& path)
    {
        QString error;
        // writeBackup is static and asks nothing, so tests use it to make backup files directly.
        ASSERT_TRUE(DataBackup::writeBackup(db(), path, &error)) << error.toStdString();
    }
};

TEST(BackupSchedule, RulesByDay)
{
    const QDate tuesdayFirst(2024, 10, 1);
    const QDate mondayFirst(2024, 1, 1);
    const struct {
        int rule;
        QDate day;
        bool due;
    } cases[] = {
        {0, kMonday, false},      {1, kMonday, true},       {1, tuesdayFirst, true}, {2, kMonday, true},
        {2, tuesdayFirst, false}, {3, tuesdayFirst, true},  {3, kMonday, false},     {3, mondayFirst, true},
        {2, mondayFirst, true},   {4, mondayFirst, false}, {-1, mondayFirst, false},
    };
    // Rule 0 and the out-of-range rules -1 and 4 are never due, rule 1 is due on both kinds of
    // day, rule 2 only on a Monday and rule 3 only on the first of a month.
    for (const auto& c : cases)
        EXPECT_EQ(BackupSchedule::isDue(c.rule, c.day), c.due) << c.rule << " " << c.day.toString().toStdString();
    EXPECT_EQ(DataBackup::fileName(QDate(2024, 3, 9)), QStringLiteral("dp20240309.back"));
}

TEST_P(DataBackupTest, SettingsStoreTheRuleAndTheFolderAfterCreatingIt)
{
    DataBackup backup(data());
    messenger.answer(Messenger::No);
    // Declining to create the folder saves nothing: there is still no folder, and the stored rule
    // stays 0.
    EXPECT_EQ(backup.saveSettings(folder(), 2), DataBackup::SaveResult::FolderDeclined);
    EXPECT_FALSE(QFileInfo::exists(folder()));
    EXPECT_EQ(backup.storedRule(), 0);
    EXPECT_EQ(messenger.texts(), QStringList{"当前目录" + folder() + " 不存在，是否创建！"});

    messenger.clear();
    messenger.answer(Messenger::Yes);
    // The folder is trimmed before use, and the rule goes to the ini file under config/ibak.
    EXPECT_EQ(backup.saveSettings("  " + folder() + " ", 2), DataBackup::SaveResult::Saved);
    EXPECT_TRUE(QFileInfo(folder()).isDir());
    EXPECT_EQ(IniFile(config.path()).intValue("config", "ibak"), 2);
    EXPECT_EQ(backup.storedFolder(), folder());
    EXPECT_EQ(messenger.lastText(), QStringLiteral("当前软件设置更改成功！"));
}

TEST_P(DataBackupTest, ASecondBackupOfTheDayAsksAndTheAutomaticOneNeverReplaces)
{
    addOrder("00000001");
    DataBackup backup(data());
    // Answers are used in order: the first goes to the folder question and the second to the
    // compaction question.
    messenger.answer(Messenger::Yes); // create the folder
    messenger.answer(Messenger::No);  // no compaction
    ASSERT_TRUE(backup.backup(folder(), kMonday));
    EXPECT_EQ(messenger.texts(), (QStringList{"当前目录" + folder() + " 不存在，是否创建！", "是否需要压缩当前数据库！",
                                              "数据备份成功！"}));
    const QByteArray first = contents(todaysFile());
    ASSERT_FALSE(first.isEmpty());

    addOrder("00000002");
    messenger.clear();
    messenger.answer(Messenger::No);
    // The day's file exists, so backup asks; answering No returns false and leaves the first
    // file's bytes as they were.
    EXPECT_FALSE(backup.backup(folder(), kMonday));
    EXPECT_EQ(messenger.texts(),
              QStringList{"备份文件 \"" + QDir::toNativeSeparators(todaysFile()) + "\" 已经存在，\n真的要复盖当前备份吗？"});
    EXPECT_EQ(contents(todaysFile()), first);

    // automaticBackup takes its folder from sysInfo.F_BakPath, so that column is set first.
    ASSERT_TRUE(data().services().runSql("UPDATE sysInfo SET F_BakPath = ?", {folder()}));
    messenger.clear();
    // The day's file already exists, so the automatic backup returns false without asking and
    // without replacing it.
    EXPECT_FALSE(backup.automaticBackup(kMonday));
    EXPECT_TRUE(messenger.texts().isEmpty());
    EXPECT_EQ(contents(todaysFile()), first);
    // The next day's silent backup writes its own file, without a word.
    ASSERT_TRUE(backup.automaticBackup(kMonday.addDays(1)));
    EXPECT_TRUE(messenger.texts().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(QDir(folder()).filePath("dp20240604.back")));

    messenger.answer(Messenger::Yes); // replace
    messenger.answer(Messenger::Yes); // compact
    ASSERT_TRUE(backup.backup(folder(), kMonday));
    EXPECT_NE(contents(todaysFile()), first);
    EXPECT_EQ(messenger.lastText(), QStringLiteral("数据备份成功！"));
    // Only the two dated files remain; replacing leaves no other file beside them.
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files).size(), 2) << "no partial file is left behind";
}

TEST_P(DataBackupTest, AMissingFolderDeclinedOrUncreatableWritesNothing)
{
    DataBackup backup(data());
    messenger.answer(Messenger::No);
    // One question, answered No, and no folder is made.
    EXPECT_FALSE(backup.backup(folder(), kMonday));
    EXPECT_EQ(messenger.count(), 1);
    EXPECT_FALSE(QFileInfo::exists(folder()));

    // A file where the folder should be cannot become one.
    QFile blocker(folder());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    messenger.clear();
    messenger.answer(Messenger::Yes);
    // With a file in its place the folder cannot be made even after Yes, and the message names
    // that folder.
    EXPECT_FALSE(backup.backup(folder(), kMonday));
    EXPECT_EQ(messenger.lastText(), "目录" + folder() + " 创建失败,请检测路径是否合法!");

    // The silent backup with no folder set reports why it did nothing.
    messenger.clear();
    EXPECT_FALSE(backup.automaticBackup(kMonday));
    // No folder is set in sysInfo in this test, so the message is built around an empty path.
    EXPECT_EQ(messenger.texts(), QStringList{"目录 创建失败,请检测路径是否合法!"});
}

TEST_P(DataBackupTest, AFailedBackupKeepsTheDaysGoodFile)
{
    ASSERT_TRUE(QDir().mkpath(folder()));
    backupTo(todaysFile());
    const QByteArray good = contents(todaysFile());
    // With the connection closed, writing the new backup fails after the replace question has been
    // answered Yes.
    db().close();
    DataBackup backup(data());
    messenger.answer(Messenger::Yes); // replace
    EXPECT_FALSE(backup.backup(folder(), kMonday));
    EXPECT_EQ(messenger.lastText(), QStringLiteral("数据备份失败！"));
    // The day's good file keeps its bytes, and no other file is left in the folder.
    EXPECT_EQ(contents(todaysFile()), good);
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files), QStringList{DataBackup::fileName(kMonday)});
}

TEST_P(DataBackupTest, PasswordGuardsTheRestore)
{
    DataBackup backup(data());
    // An absent password returns false with no message; a wrong one, here with a leading space so
    // the input is not trimmed, shows one message.
    EXPECT_FALSE(backup.checkPassword(std::nullopt));
    EXPECT_EQ(messenger.count(), 0);
    EXPECT_FALSE(backup.checkPassword(QStringLiteral(" 274958")));
    EXPECT_EQ(messenger.texts(), QStringList{"对不起,恢复密码错误，你没有恢复数据的权限！"});
    EXPECT_TRUE(backup.checkPassword(QStringLiteral("274958")));
}

TEST_P(DataBackupTest, RestoreBringsBackTheDataOfTheBackupAndReopens)
{
    addOrder("00000001");
    ASSERT_TRUE(QDir().mkpath(folder()));
    backupTo(todaysFile());
    addOrder("00000002");
    ASSERT_TRUE(db().exec("DELETE FROM t_client WHERE F_code = '00000001'"));

    DataBackup backup(data());
    messenger.answer(Messenger::No); // keep working, no restart
    // Answering No to the loss warning cancels, and the data stays as it was changed after the
    // backup.
    EXPECT_EQ(backup.restore(todaysFile()), Outcome::Cancelled);
    EXPECT_EQ(orderCodes(), QStringList{"00000002"});

    messenger.clear();
    messenger.answer(Messenger::Yes);
    // Yes to the loss warning and No to the restart question, so restore returns Restored rather
    // than RestartRequested.
    messenger.answer(Messenger::No);
    EXPECT_EQ(backup.restore(todaysFile()), Outcome::Restored);
    EXPECT_EQ(messenger.texts(), (QStringList{"此操作将使上次备份以来的所有数据丢失，是否继续？", "数据恢复成功,重新启动当前程序吗？"}));
    // The database is open again and holds only the backed-up order.
    ASSERT_TRUE(db().isOpen());
    EXPECT_EQ(orderCodes(), QStringList{"00000001"});
    // The program goes on writing to the restored database, and no copy is left lying around.
    addOrder("00000003");
    EXPECT_EQ(count("t_client"), 2);
    if (GetParam() == TestEngine::Sqlite) {
        // On SQLite no file with the .before-restore suffix is left beside the database file.
        EXPECT_FALSE(QFileInfo::exists(database().settings().sqliteFile + ".before-restore"));
    }

    messenger.answer(Messenger::Yes);
    messenger.answer(Messenger::Yes);
    // Yes to both questions gives RestartRequested.
    EXPECT_EQ(backup.restore(todaysFile()), Outcome::RestartRequested);
}

TEST_P(DataBackupTest, UnsoundFilesAreRefusedAndTheDatabaseStaysAsItWas)
{
    addOrder("00000001");
    ASSERT_TRUE(QDir().mkpath(folder()));
    const QString sound = QDir(folder()).filePath("sound.back");
    backupTo(sound);

    // Damaged: cut in half, and plain garbage.
    const QByteArray bytes = contents(sound);
    const QString halved = QDir(folder()).filePath("halved.back");
    const QString garbage = QDir(folder()).filePath("garbage.back");
    {
        QFile f(halved);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // halved keeps the first half of a sound backup's bytes; garbage is 5000 bytes of 'x'.
        f.write(bytes.left(bytes.size() / 2));
        QFile g(garbage);
        ASSERT_TRUE(g.open(QIODevice::WriteOnly));
        g.write(QByteArray(5000, 'x'));
    }
    // Sound, but a database of something else.
    const QString foreign = QDir(folder()).filePath("foreign.back");
    {
        // A separate test database with only a t_client table gives a well-formed backup that does
        // not have this program's schema.
        TestDatabase other(GetParam(), false);
        ASSERT_TRUE(other.ok()) << other.error().toStdString();
        ASSERT_TRUE(other.db().exec("CREATE TABLE t_client (F_code TEXT)"));
        QString error;
        ASSERT_TRUE(DataBackup::writeBackup(other.db(), foreign, &error)) << error.toStdString();
    }
    // Ours, from a version of the program newer than this one.
    const QString newer = QDir(folder()).filePath("newer.back");
    // The version is raised by one for the backup and put back at once, so only the file records a
    // newer version.
    ASSERT_TRUE(db().exec("UPDATE cfg_Version SET F_Version = ?", {Schema::currentVersion() + 1}));
    backupTo(newer);
    ASSERT_TRUE(db().exec("UPDATE cfg_Version SET F_Version = ?", {Schema::currentVersion()}));

    const struct {
        QString file;
        const char* message;
    } cases[] = {
        {halved, "所选文件已损坏或不是有效的备份文件，不能恢复！当前数据没有改变。"},
        {garbage, "所选文件已损坏或不是有效的备份文件，不能恢复！当前数据没有改变。"},
        {QDir(folder()).filePath("missing.back"), "所选文件已损坏或不是有效的备份文件，不能恢复！当前数据没有改变。"},
        {foreign, "所选文件不是本软件的数据备份，不能恢复！当前数据没有改变。"},
        {newer, "所选备份文件由更新版本的软件生成，请先升级软件再恢复！当前数据没有改变。"},
    };
    QList<std::pair<QString, QString>> all;
    for (const auto& c : cases)
        all.append({c.file, QString::fromUtf8(c.message)});
    // Choosing the database file itself is no restore at all.
    if (GetParam() == TestEngine::Sqlite) {
        // On SQLite the live database file is also tried and is refused with its own message.
        all.append({database().settings().sqliteFile, "所选文件就是当前正在使用的数据库，不能用它恢复！请选择备份文件。"});
    }
    DataBackup backup(data());
    // This order is added after the backup, so each refusal must leave it in place.
    addOrder("00000002");
    for (const auto& [file, message] : all) {
        messenger.clear();
        // Every question would be answered Yes, yet the texts hold only the refusal, so the file
        // is checked before the loss warning is asked.
        messenger.setDefaultAnswer(Messenger::Yes);
        EXPECT_EQ(backup.restore(file), Outcome::Refused) << file.toStdString();
        EXPECT_EQ(messenger.texts(), QStringList{message}) << file.toStdString();
        ASSERT_TRUE(db().isOpen());
        EXPECT_EQ(orderCodes(), (QStringList{"00000001", "00000002"}));
    }
}

TEST_P(DataBackupTest, RestoreIsRefusedWhileAnotherWorkstationHasTheDatabaseOpen)
{
    addOrder("00000001");
    ASSERT_TRUE(QDir().mkpath(folder()));
    backupTo(todaysFile());
    addOrder("00000002");

    // A second open connection that has run a query plays another workstation using the database.
    auto other = std::make_unique<Database>();
    ASSERT_TRUE(other->open(database().settings())) << other->lastError().toStdString();
    ASSERT_TRUE(other->scalar("SELECT count(*) FROM t_client"));

    DataBackup backup(data());
    messenger.setDefaultAnswer(Messenger::Yes);
    EXPECT_EQ(backup.restore(todaysFile()), Outcome::Failed);
    EXPECT_EQ(messenger.texts(), (QStringList{"此操作将使上次备份以来的所有数据丢失，是否继续？",
                                              "数据库正在被使用！请确定已关闭其它使用该数据库程序！", "恢复失败！"}));
    // The in-use message is a Warning, and the final failure message follows it.
    EXPECT_EQ(messenger.messages().at(1).kind, Messenger::Warning);
    ASSERT_TRUE(db().isOpen());
    EXPECT_EQ(orderCodes(), (QStringList{"00000001", "00000002"}));
    // The other connection still sees both orders, so nothing was restored under it.
    EXPECT_EQ(other->scalar("SELECT count(*) FROM t_client").value_or(0).toInt(), 2);

    // Once the other workstation has closed, the same restore goes through.
    other.reset();
    messenger.clear();
    messenger.answer(Messenger::Yes);
    messenger.answer(Messenger::No);
    EXPECT_EQ(backup.restore(todaysFile()), Outcome::Restored) << messenger.texts().join('\n').toStdString();
    EXPECT_EQ(orderCodes(), QStringList{"00000001"});
}

// The last order number another process reported committed, reading what it printed so far.
int lastCommitted(QProcess& writer, QByteArray& pending)
{
    // Output is collected in pending because a read can stop in the middle of a line.
    pending += writer.readAllStandardOutput();
    // The last newline ends the last complete line, which holds the latest order number the writer
    // printed.
    const int end = int(pending.lastIndexOf('\n'));
    if (end < 0)
        return 0;
    // For pending "1\n2\n": end is 3, the newline before it is at 1, so start is 2 and the line
    // read is "2"; with a single line, start becomes 0.
    const int start = int(pending.lastIndexOf('\n', end - 1)) + 1;
    return pending.mid(start, end - start).trimmed().toInt();
}

// Waits until the writer has committed more than `beyond` orders.
int waitBeyond(QProcess& writer, QByteArray& pending, int beyond)
{
    QElapsedTimer clock;
    clock.start();
    int last = lastCommitted(writer, pending);
    // Stops once the writer passes `beyond`, after 60 seconds, or when the writer is no longer
    // running; each wait lasts at most one second.
    while (last <= beyond && clock.elapsed() < 60000 && writer.state() == QProcess::Running) {
        writer.waitForReadyRead(1000);
        last = lastCommitted(writer, pending);
    }
    return last;
}

TEST_P(DataBackupTest, ABackupTakenWhileAnotherProcessInsertsOrdersHoldsEveryOrderCommittedBefore)
{
    const ConnectionSettings s = database().settings();
    // The writer gets the settings of the engine under test on its command line.
    QStringList arguments = GetParam() == TestEngine::Sqlite
                                ? QStringList{"--sqlite", s.sqliteFile}
                                : QStringList{"--pg", s.host, QString::number(s.port), s.user, s.databaseName, s.schema};
    QProcess writer;
    writer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    writer.start(QStringLiteral(CORVALIN_ORDER_WRITER), arguments);
    ASSERT_TRUE(writer.waitForStarted());
    QByteArray pending;
    // More than 300 orders must be committed before the backup starts, which shows the writer is
    // running.
    ASSERT_GT(waitBeyond(writer, pending, 300), 300) << "the writer does not write";

    const int committedBefore = lastCommitted(writer, pending);
    ASSERT_TRUE(QDir().mkpath(folder()));
    QString error;
    const bool written = DataBackup::writeBackup(db(), todaysFile(), &error);
    // A commit past the last number seen after the backup shows the writer kept committing while
    // the backup ran.
    const int committedAfter = waitBeyond(writer, pending, lastCommitted(writer, pending));
    writer.kill();
    writer.waitForFinished();
    ASSERT_TRUE(written) << error.toStdString();
    EXPECT_GT(committedAfter, committedBefore) << "the writer went on while the backup ran";

    // The engine's DatabaseBackup checks and restores the file directly, without questions, so the
    // copy can be inspected.
    auto engine = db().dialect().backup();
    const auto check = engine->check(db(), todaysFile());
    ASSERT_EQ(check.problem, DatabaseBackup::FileProblem::None) << check.detail.toStdString();
    const auto restored = engine->restore(db(), todaysFile(), false);
    ASSERT_EQ(restored.status, DatabaseBackup::RestoreStatus::Restored) << restored.error.toStdString();
    ASSERT_TRUE(db().open(s));
    // Codes are eight-digit zero-padded numbers, so F_code <= last compares as text and picks
    // exactly the orders up to committedBefore; for example 301 becomes 00000301.
    const QString last = QStringLiteral("%1").arg(committedBefore, 8, 10, QLatin1Char('0'));
    // Every order committed before the backup is in the copy, both in t_client and in t_HPrec.
    EXPECT_EQ(count("t_client", "F_code <= ?", {last}), committedBefore);
    EXPECT_EQ(count("t_HPrec", "F_code <= ?", {last}), committedBefore);
    // Whatever else the copy holds is whole orders: a line for every order.
    EXPECT_EQ(count("t_client"), count("t_HPrec"));
}

INSTANTIATE_ENGINES(DataBackupTest);
