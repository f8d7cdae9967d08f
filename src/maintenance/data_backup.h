#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

class Database;
class DataModule;

// Backup and restore of the database the program is connected to (an SQLite file or a
// PostgreSQL schema; never a fixed path), with every question and message of the backup window
// and of the silent backup at close, in their order, through the data module's messenger.
//
// The window "系统备份及恢复" (TFrmDataBack) is a shell over this class:
// - on show: the folder box gets storedFolder(), the "自动备份" choice (items
//   BackupSchedule::ruleCaptions()) gets storedRule();
// - "确定": saveSettings(box text, choice index); Saved closes the window, FolderDeclined puts
//   the focus back into the folder box;
// - "备份": backup(box text, today);
// - "恢复": ask for the password (caption passwordCaption(), text passwordPrompt()) and pass the
//   answer, or nothing when cancelled, to checkPassword(); on true disable "恢复", set the
//   caption restoringCaption(), close every record set on the shared connection, show the
//   file dialog (title-less, filter restoreFileFilter(), starting in the folder of the box);
//   a chosen file goes to restore(); in every case enable "恢复" again and set the caption
//   idleCaption(). RestartRequested ends the program; Restored means the connection is open
//   again on the restored data.
// The main window's close runs automaticBackup(today) after its own question
// (BackupSchedule::isDue decides whether it asks).
class DataBackup {
public:
    explicit DataBackup(DataModule& data);

    static QString windowCaption() { return QStringLiteral("系统备份及恢复"); }
    static QString restoringCaption() { return QStringLiteral("正在恢复数据...."); }
    static QString idleCaption() { return QStringLiteral("数据备份及恢复"); }
    static QString folderNote() { return QStringLiteral("注意：路径指的是数据库所在机器上的目录"); }
    static QString passwordCaption() { return QStringLiteral("密码提示"); }
    static QString passwordPrompt() { return QStringLiteral("请输入恢复密码"); }
    static QString restoreFileFilter() { return QStringLiteral("备份文件 (*.back);;所有文件 (*.*)"); }

    // "dp" + yyyyMMdd + ".back": one backup file per day.
    static QString fileName(const QDate& day);

    // The backup folder kept in sysInfo; empty when unset or unreadable (reported).
    QString storedFolder();
    int storedRule() const;

    enum class SaveResult { Saved, FolderDeclined, Failed };
    // "确定": creates a missing folder when the user agrees, writes the rule to config.ini and the
    // folder to sysInfo, and reports "当前软件设置更改成功！".
    SaveResult saveSettings(const QString& folderText, int rule);

    // "备份": backs up into the folder (created on agreement), asks before replacing the day's
    // file, offers compaction, reports success or "数据备份失败！". True when a backup was written.
    bool backup(const QString& folderText, const QDate& today);

    // The silent backup at close: into the stored folder, never replacing the day's file; only a
    // missing folder asks, only a failure reports. True when a backup was written.
    bool automaticBackup(const QDate& today);

    // True when the restore may go on. Nothing (the prompt was cancelled) ends it silently; a
    // wrong password is reported.
    bool checkPassword(const std::optional<QString>& entered);

    enum class RestoreOutcome {
        Refused,          // the file is no sound backup of this program; nothing changed
        Cancelled,        // the user declined; nothing changed
        Failed,           // the database is in use or the restore failed; nothing changed
        Restored,         // restored and open again
        RestartRequested, // restored; the user wants the program started again
    };
    // Checks the chosen file, asks, replaces the database with it and opens it again. The
    // database as it was is kept as a copy until the restored one has opened, and put back when
    // the restored one does not open.
    RestoreOutcome restore(const QString& file);

    // Without questions, for the command line and the silent backup: writes a consistent backup
    // of `db` to `target` through a temporary file in the same folder, renamed over `target`
    // only when complete, so a failed backup never leaves a truncated file or replaces a good one.
    static bool writeBackup(Database& db, const QString& target, QString* error);

    // The text a refused backup file is reported with (also printed by the command line).
    static QString refusalMessage(int problem);

private:
    // The trimmed folder of a backup exists, or was created after the user agreed.
    bool ensureFolder(const QString& folder);

    DataModule& m_data;
};
