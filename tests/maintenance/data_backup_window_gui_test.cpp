// The backup window drives DataBackup (whose questions and messages its own tests cover): what
// the window adds is its controls, the folder dialog, the password prompt and file dialog of a
// restore, the caption and button while restoring, and letting the lists behind it go.

#include "data/data_module.h"
#include "data/database.h"
#include "data/database_backup.h"
#include "maintenance/backup_schedule.h"
#include "maintenance/data_backup.h"
#include "maintenance/data_backup_window.h"
#include "maintenance/database_users.h"
#include "maintenance/select_path_dialog.h"
#include "support/data_module_test.h"
#include "support/modal_driver.h"
#include "support/typing.h"

#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include <optional>

using Typing::child;

namespace {

// The main window's part in a restore: what it was told, in order.
class UsersDouble final : public DatabaseUsers {
public:
    void releaseDatabase() override { calls << "release"; }
    void resumeDatabase() override { calls << "resume"; }
    QStringList calls;
};

} // namespace

class DataBackupWindowTest : public DataModuleTest {
protected:
    // Builds paths below the test's home folder; the default "backups" is the folder the backup
    // and restore tests type into the box and expect files in.
    QString folder(const QString& name = "backups") const { return QDir(home.path()).filePath(name); }
    // The file a backup made today is expected at: DataBackup::fileName for today's date, inside
    // folder().
    QString todaysFile() const { return QDir(folder()).filePath(DataBackup::fileName(today())); }
    // Makes a fresh window each call; reassigning the unique_ptr destroys any earlier one, which
    // the Esc check relies on when it calls open() a second time.
    void open()
    {
        // The window is handed the double, so every release and resume it asks for lands in
        // users.calls.
        window = std::make_unique<DataBackupWindow>(data(), users);
        window->show();
        // Making it the active window lets the hasFocus checks and the key clicks reach its
        // widgets.
        QApplication::setActiveWindow(window.get());
    }
    template <typename T> T* find(const char* name) { return child<T>(window.get(), name); }
    void click(const char* button) { QTest::mouseClick(find<QAbstractButton>(button), Qt::LeftButton); }
    // Counts rows in t_client, or -1 when the query yields no value, so a failed query cannot pass
    // for a real count. The restore cases expect 2 before a restore and 1 after one, since the
    // backup holds one client.
    qint64 orders() { return db().scalar("SELECT count(*) FROM t_client").value_or(-1).toLongLong(); }
    // Answers the password prompt of a restore.
    [[nodiscard]] ModalDriver typePassword(const QString& password)
    {
        // The handler checks the prompt's title, label and hidden echo before it types and
        // accepts. The restore test passes "274959" to be refused; its cases use "274958" to get
        // through.
        return whenModalOpens([password](QWidget* modal) {
            auto* prompt = qobject_cast<QInputDialog*>(modal);
            // A failed ASSERT inside the lambda only returns from the lambda, so the prompt is
            // left open rather than used through a null pointer.
            ASSERT_NE(prompt, nullptr);
            EXPECT_EQ(prompt->windowTitle(), "密码提示");
            EXPECT_EQ(prompt->labelText(), "请输入恢复密码");
            EXPECT_EQ(prompt->textEchoMode(), QLineEdit::Password);
            prompt->setTextValue(password);
            prompt->accept();
        });
    }

    // Declared before window, so it is destroyed after it: members go in reverse order, and the
    // window never outlives the double it was given.
    UsersDouble users;
    std::unique_ptr<DataBackupWindow> window;
};

TEST_P(DataBackupWindowTest, ShowsTheStoredSettingsAndKeepsNewOnesAfterCreatingTheFolder)
{
    // Seeds the stored folder in sysInfo; after a save, DataBackup::storedFolder reads it back
    // from there.
    ASSERT_TRUE(db().exec("UPDATE sysInfo SET F_BakPath = ?", {folder("old")}));
    ASSERT_TRUE(BackupSchedule::storeRule(config, BackupSchedule::FirstOfMonth));
    open();
    EXPECT_EQ(window->objectName(), "TFrmDataBack");
    EXPECT_EQ(window->windowTitle(), "系统备份及恢复");
    EXPECT_EQ(find<QLineEdit>("edtPath")->text(), folder("old"));
    // rbRule3 stands for FirstOfMonth, rbRule2 for Mondays and rbRule1 for EveryClose, as the
    // saved rules below show.
    EXPECT_TRUE(find<QRadioButton>("rbRule3")->isChecked());
    EXPECT_EQ(find<QRadioButton>("rbRule2")->text(), "每周星期一备份");
    EXPECT_TRUE(find<QPushButton>("btnBackup")->hasFocus());

    // A missing folder, not to be made: the focus goes back to the box, nothing is kept.
    Typing::retype(find<QLineEdit>("edtPath"), folder("new"));
    find<QRadioButton>("rbRule1")->setChecked(true);
    // messenger.answer queues the reply to the next question: here No to creating the missing
    // folder.
    messenger.answer(Messenger::No);
    click("btnOK");
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(find<QLineEdit>("edtPath")->hasFocus());
    // Refusing the folder aborts the save, so the rbRule1 choice is not stored either.
    EXPECT_EQ(BackupSchedule::storedRule(config), BackupSchedule::FirstOfMonth);
    EXPECT_FALSE(QFileInfo::exists(folder("new")));

    messenger.clear();
    // The second OK asks the same question again; with Yes queued, the folder is made, the rule
    // and folder are stored and the window is accepted.
    messenger.answer(Messenger::Yes);
    click("btnOK");
    EXPECT_EQ(messenger.texts(),
              QStringList({"当前目录" + folder("new") + " 不存在，是否创建！", "当前软件设置更改成功！"}));
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->result(), QDialog::Accepted);
    EXPECT_TRUE(QFileInfo(folder("new")).isDir());
    EXPECT_EQ(BackupSchedule::storedRule(config), BackupSchedule::EveryClose);
    EXPECT_EQ(DataBackup(data()).storedFolder(), folder("new"));
}

TEST_P(DataBackupWindowTest, EnterInTheFolderBoxMovesOnCtrlSKeepsTheSettingsEscCloses)
{
    // The folder already exists, so saving asks nothing and the only message is the success one.
    ASSERT_TRUE(QDir().mkpath(folder()));
    open();
    auto* path = find<QLineEdit>("edtPath");
    Typing::retype(path, folder());
    // Return in the box moves focus on instead of pressing a default button; the empty message
    // list shows no command ran.
    QTest::keyClick(path, Qt::Key_Return);
    EXPECT_TRUE(find<QToolButton>("btnBrowse")->hasFocus());
    EXPECT_TRUE(messenger.texts().isEmpty()) << "Enter started a command";

    find<QRadioButton>("rbRule2")->setChecked(true);
    // Ctrl+S saves as OK does: rbRule2 is stored as Mondays and the window is accepted.
    QTest::keyClick(find<QRadioButton>("rbRule2"), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(messenger.texts(), QStringList{"当前软件设置更改成功！"});
    EXPECT_EQ(BackupSchedule::storedRule(config), BackupSchedule::Mondays);
    EXPECT_EQ(window->result(), QDialog::Accepted);

    // A new window, since the first one was accepted and hidden.
    open();
    QTest::keyClick(find<QLineEdit>("edtPath"), Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->result(), QDialog::Rejected);
}

TEST_P(DataBackupWindowTest, TheFolderDialogOpensOnTheBoxFolderAndOnlyAChoiceChangesIt)
{
    ASSERT_TRUE(QDir().mkpath(folder("a/b")));
    open();
    // The box text carries leading and trailing spaces, to show the dialog opens on the trimmed
    // folder.
    Typing::retype(find<QLineEdit>("edtPath"), "  " + folder("a") + " ");
    struct Case {
        const char* name;
        bool choose;
        QString expected;
    };
    // Cancel must leave the box text untouched, spaces included; a choice replaces it with the
    // chosen folder in the form folder() gives, not the native form the dialog shows.
    for (const Case& c :
         {Case{"cancelled", false, "  " + folder("a") + " "}, Case{"chosen", true, folder("a/b")}}) {
        SCOPED_TRACE(c.name);
        // Armed anew for each case; the handler captures c by reference, which stays valid because
        // the click runs inside the same iteration.
        const auto chooser = whenModalOpens([&](QWidget* modal) {
            EXPECT_EQ(modal->objectName(), "TDlgSelectPath");
            EXPECT_EQ(modal->windowTitle(), "选择文件路径");
            auto* path = child<QLineEdit>(modal, "edtPath");
            // Opened on the trimmed folder of the box.
            EXPECT_EQ(path->text(), QDir::toNativeSeparators(folder("a")));
            if (!c.choose) {
                QTest::mouseClick(child<QPushButton>(modal, "btnCancel"), Qt::LeftButton);
                return;
            }
            auto* tree = child<QTreeView>(modal, "tvFolders");
            // The dialog opened on folder a, so its current index is a; b is its only subfolder
            // and shows as child row 0 once loaded.
            const QModelIndex current = tree->currentIndex();
            tree->expand(current);
            // The folder model reads a folder's children in the background.
            ASSERT_TRUE(QTest::qWaitFor([&] { return tree->model()->rowCount(current) > 0; }));
            tree->setCurrentIndex(tree->model()->index(0, 0, current));
            EXPECT_EQ(path->text(), QDir::toNativeSeparators(folder("a/b")));
            QTest::mouseClick(child<QPushButton>(modal, "btnOK"), Qt::LeftButton);
        });
        click("btnBrowse");
        EXPECT_EQ(find<QLineEdit>("edtPath")->text(), c.expected);
    }
}

TEST_P(DataBackupWindowTest, BackupLetsTheListsGoForTheCompactionAndAsksBeforeReplacingTheDaysFile)
{
    open();
    Typing::retype(find<QLineEdit>("edtPath"), folder());
    // Two Yes answers are queued: the first to create the missing folder, the second to the
    // compaction question.
    messenger.answer(Messenger::Yes); // create the folder
    messenger.answer(Messenger::Yes); // compact
    click("btnBackup");
    EXPECT_EQ(messenger.lastText(), "数据备份成功！");
    EXPECT_TRUE(QFileInfo::exists(todaysFile()));
    // Exactly one release before the compaction and one resume after it; a repeated or missing
    // call would change the list.
    EXPECT_EQ(users.calls, QStringList({"release", "resume"}));

    messenger.clear();
    // A second backup on the same day finds today's file; answering No to replacing it asks
    // nothing more and leaves the window open.
    messenger.answer(Messenger::No); // do not replace
    click("btnBackup");
    EXPECT_EQ(messenger.texts(), QStringList{"备份文件 \"" + QDir::toNativeSeparators(todaysFile()) +
                                             "\" 已经存在，\n真的要复盖当前备份吗？"});
    EXPECT_TRUE(window->isVisible());
}

TEST_P(DataBackupWindowTest, RestoreAsksForThePasswordThenTheFileAndListsAgainWhateverHappens)
{
    // One client is backed up and a second added afterwards, so a real restore drops the count
    // from 2 to 1.
    ASSERT_TRUE(db().insert("t_client", {{"F_code", "00000001"}, {"F_client", "张三"}}));
    ASSERT_TRUE(QDir().mkpath(folder()));
    QString error;
    ASSERT_TRUE(DataBackup::writeBackup(db(), todaysFile(), &error)) << error.toStdString();
    ASSERT_TRUE(db().insert("t_client", {{"F_code", "00000002"}, {"F_client", "李四"}}));
    open();
    Typing::retype(find<QLineEdit>("edtPath"), folder());
    auto* restore = find<QPushButton>("btnRestore");

    {
        SCOPED_TRACE("the prompt cancelled");
        // Rejecting the prompt ends the restore at once: no message and no release.
        const auto prompt = whenModalOpens([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
        click("btnRestore");
        EXPECT_TRUE(messenger.texts().isEmpty());
        EXPECT_TRUE(users.calls.isEmpty());
    }
    {
        SCOPED_TRACE("a wrong password");
        // A wrong password is refused with one message before the lists are let go, so users.calls
        // stays empty.
        const auto prompt = typePassword("274959");
        click("btnRestore");
        EXPECT_EQ(messenger.texts(), QStringList{"对不起,恢复密码错误，你没有恢复数据的权限！"});
        EXPECT_TRUE(users.calls.isEmpty());
    }
    // The right password: the file dialog shows while the window says it is restoring.
    struct Case {
        const char* name;
        QString file; // empty: the dialog is cancelled
        QList<int> answers;
        QStringList messages;
        qint64 orders;
        bool restart;
    };
    // A file that is not a usable backup, expected to be refused as Unreadable before any loss
    // question.
    const QString damaged = folder("damaged.back");
    {
        QFile f(damaged);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("SQLite format 3\0 but nothing after it");
    }
    // The count falls to 1 only when the loss question gets Yes; the answer to the restart
    // question decides whether the window closes.
    const QList<Case> cases = {
        {"the file dialog cancelled", {}, {}, {}, 2, false},
        {"a damaged file",
         damaged,
         {},
         {DataBackup::refusalMessage(int(DatabaseBackup::FileProblem::Unreadable))},
         2,
         false},
        {"the loss declined",
         todaysFile(),
         {Messenger::No},
         {"此操作将使上次备份以来的所有数据丢失，是否继续？"},
         2,
         false},
        {"restored, working on",
         todaysFile(),
         {Messenger::Yes, Messenger::No},
         {"此操作将使上次备份以来的所有数据丢失，是否继续？", "数据恢复成功,重新启动当前程序吗？"},
         1,
         false},
        {"restored, to start again",
         todaysFile(),
         {Messenger::Yes, Messenger::Yes},
         {"此操作将使上次备份以来的所有数据丢失，是否继续？", "数据恢复成功,重新启动当前程序吗？"},
         1,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messenger.clear();
        users.calls.clear();
        for (int answer : c.answers)
            messenger.answer(answer);
        bool filesShown = false;
        std::optional<ModalDriver> files;
        // The prompt handler types the right password, then arms a second driver for the file
        // dialog that follows; the optional keeps that driver alive for the loop iteration
        // although it is made inside the lambda.
        const auto prompt = whenModalOpens([&](QWidget* modal) {
            qobject_cast<QInputDialog*>(modal)->setTextValue("274958");
            qobject_cast<QDialog*>(modal)->accept();
            files.emplace([&](QWidget* next) {
                filesShown = true;
                auto* dialog = qobject_cast<QFileDialog*>(next);
                ASSERT_NE(dialog, nullptr);
                // While the file dialog is open the window shows its restoring caption, the
                // restore button is disabled and the lists have been released but not resumed.
                EXPECT_EQ(window->windowTitle(), "正在恢复数据....");
                EXPECT_FALSE(restore->isEnabled());
                EXPECT_EQ(users.calls, QStringList{"release"});
                // The file dialog opens on the folder typed in the box, filtered to backup files.
                EXPECT_EQ(QDir(dialog->directory()).absolutePath(), QDir(folder()).absolutePath());
                EXPECT_TRUE(dialog->nameFilters().contains("备份文件 (*.back)"));
                if (c.file.isEmpty()) {
                    dialog->reject();
                    return;
                }
                Typing::chooseFile(dialog, c.file);
            }, std::source_location::current());
        });
        click("btnRestore");
        // Guards against the file dialog never opening, in which case none of its checks would
        // have run.
        EXPECT_TRUE(filesShown);
        EXPECT_EQ(messenger.texts(), c.messages);
        EXPECT_EQ(orders(), c.orders);
        EXPECT_EQ(window->restartRequested(), c.restart);
        // Only a restart request leaves resume uncalled; every other outcome ends with the
        // caption, the button and the lists all restored.
        if (c.restart) {
            // The program is to end: the window closes, and nobody lists again.
            EXPECT_FALSE(window->isVisible());
            EXPECT_EQ(users.calls, QStringList{"release"});
        } else {
            EXPECT_TRUE(window->isVisible());
            EXPECT_TRUE(restore->isEnabled());
            EXPECT_EQ(window->windowTitle(), "数据备份及恢复");
            EXPECT_EQ(users.calls, QStringList({"release", "resume"}));
        }
    }
}

// Instantiates the TEST_P cases above through the shared INSTANTIATE_ENGINES macro.
INSTANTIATE_ENGINES(DataBackupWindowTest);
