/*
 * Backup and restore logic for the data module's database, driven by the backup window and by the
 * program's close. Every question goes through the messenger's ask() and every report through its
 * error(), warning() or info(), so the whole flow runs without widgets. Both the manual backup and
 * the automatic one pass through ensureFolder() and then writeBackup(); writeBackup() writes a
 * temporary file next to the target and renames it into place. restore() has the dialect's backup
 * engine check the file, replaces the database, reopens the connection with the settings it had,
 * and falls back on the copy the engine kept.
 */
#include "maintenance/data_backup.h"

#include "data/data_module.h"
#include "data/database.h"
#include "data/database_backup.h"
#include "data/database_opener.h"
#include "data/messenger.h"
#include "maintenance/backup_schedule.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <filesystem>

namespace {

QString failedMessage()
{
    return QStringLiteral("数据备份失败！");
}

QString fullName(const QString& folder, const QDate& day)
{
    // Native separators make the messages show the path as the platform writes it.
    return QDir::toNativeSeparators(QDir(folder).filePath(DataBackup::fileName(day)));
}

} // namespace

DataBackup::DataBackup(DataModule& data) : m_data(data)
{
}

QString DataBackup::fileName(const QDate& day)
{
    return QStringLiteral("dp") + day.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".back");
}

QString DataBackup::storedFolder()
{
    // saveSettings() updates every sysInfo row alike; the ORDER BY makes the row that is read
    // deterministic.
    return m_data.services().lookupText(QStringLiteral("SELECT F_BakPath FROM sysInfo ORDER BY F_ID"));
}

int DataBackup::storedRule() const
{
    return BackupSchedule::storedRule(m_data.config());
}

// An existing folder passes without a question. Declining creation returns false without a
// message. An empty name, or one that mkpath cannot create (for example an existing plain file),
// gets the error message.
bool DataBackup::ensureFolder(const QString& folder)
{
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        return true;
    // An empty box names no folder at all: there is nothing to ask about creating.
    if (!folder.isEmpty()
        && !m_data.messenger().ask(QStringLiteral("当前目录") + folder + QStringLiteral(" 不存在，是否创建！")))
        return false;
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        m_data.messenger().error(QStringLiteral("目录") + folder + QStringLiteral(" 创建失败,请检测路径是否合法!"));
        return false;
    }
    return true;
}

DataBackup::SaveResult DataBackup::saveSettings(const QString& folderText, int rule)
{
    const QString folder = folderText.trimmed();
    // An empty folder is stored as it is here, although backup() refuses it.
    if (!folder.isEmpty() && !QFileInfo(folder).isDir()) {
        if (!m_data.messenger().ask(QStringLiteral("当前目录") + folder + QStringLiteral(" 不存在，是否创建！")))
            return SaveResult::FolderDeclined;
        if (!QDir().mkpath(folder)) {
            m_data.messenger().error(QStringLiteral("目录") + folder + QStringLiteral("创建失败,请检测路径是否合法!"));
            return SaveResult::Failed;
        }
    }
    // The rule is written before the folder, so a config.ini failure leaves sysInfo untouched; a
    // later SQL failure leaves the new rule already written.
    if (!BackupSchedule::storeRule(m_data.config(), rule)) {
        m_data.messenger().error(QStringLiteral("无法写入设置文件 config.ini，设置未保存！"));
        return SaveResult::Failed;
    }
    // There is no WHERE clause, so every sysInfo row gets the folder.
    if (!m_data.services().runSql(QStringLiteral("UPDATE sysInfo SET F_BakPath = ?"), {folder}))
        return SaveResult::Failed;
    m_data.messenger().info(QStringLiteral("当前软件设置更改成功！"));
    return SaveResult::Saved;
}

bool DataBackup::backup(const QString& folderText, const QDate& today)
{
    const QString folder = folderText.trimmed();
    if (!ensureFolder(folder))
        return false;
    const QString target = fullName(folder, today);
    // Replacing the day's file needs the user's agreement; an existing file is otherwise left
    // alone.
    if (QFileInfo::exists(target)
        && !m_data.messenger().ask(QStringLiteral("备份文件 \"") + target + QStringLiteral("\" 已经存在，\n")
                                   + QStringLiteral("真的要复盖当前备份吗？")))
        return false;
    QString error;
    // The detailed error text is collected but not shown; the user only sees the general failure
    // message.
    if (!writeBackup(m_data.db(), target, &error)) {
        m_data.messenger().error(failedMessage());
        return false;
    }
    // Its result is not reported: the backup is what was asked for, and it is done.
    if (m_data.messenger().ask(QStringLiteral("是否需要压缩当前数据库！")))
        m_data.db().compact();
    m_data.messenger().info(QStringLiteral("数据备份成功！"));
    return true;
}

bool DataBackup::automaticBackup(const QDate& today)
{
    const QString folder = storedFolder().trimmed();
    if (!ensureFolder(folder))
        return false;
    const QString target = fullName(folder, today);
    // An existing file for the day ends silently, so closing several times in a day writes only
    // the first backup.
    if (QFileInfo::exists(target))
        return false;
    QString error;
    if (!writeBackup(m_data.db(), target, &error)) {
        m_data.messenger().error(failedMessage());
        return false;
    }
    return true;
}

bool DataBackup::writeBackup(Database& db, const QString& target, QString* error)
{
    if (!db.isOpen()) {
        if (error)
            *error = QStringLiteral("the database is not open");
        return false;
    }
    const QFileInfo info(target);
    // A name of our own in the target's folder, so that the final rename stays on one file system.
    QString partial;
    {
        // The XXXXXX part gets unique characters. Auto-remove is off so the name survives the end
        // of this scope, which closes the file before the engine writes to that name.
        QTemporaryFile reserve(info.absoluteDir().filePath(info.fileName() + QStringLiteral(".XXXXXX.partial")));
        reserve.setAutoRemove(false);
        if (!reserve.open()) {
            if (error)
                *error = reserve.errorString();
            return false;
        }
        partial = reserve.fileName();
    }
    if (!db.dialect().backup()->write(db, partial, error)) {
        QFile::remove(partial);
        return false;
    }
    std::error_code failure;
    // std::filesystem::rename replaces an existing target, so the previous backup of the day stays
    // in place until the new one is complete.
    std::filesystem::rename(partial.toStdString(), info.absoluteFilePath().toStdString(), failure);
    if (failure) {
        QFile::remove(partial);
        if (error)
            *error = QString::fromStdString(failure.message());
        return false;
    }
    return true;
}

bool DataBackup::checkPassword(const std::optional<QString>& entered)
{
    // A cancelled prompt ends quietly; only a wrong entry is reported.
    if (!entered)
        return false;
    if (*entered != QLatin1String("274958")) {
        m_data.messenger().error(QStringLiteral("对不起,恢复密码错误，你没有恢复数据的权限！"));
        return false;
    }
    return true;
}

QString DataBackup::refusalMessage(int problem)
{
    // Unreadable and any number that is not one of the listed cases fall through to the
    // damaged-file text; None gives an empty string.
    switch (DatabaseBackup::FileProblem(problem)) {
    case DatabaseBackup::FileProblem::None:
        return {};
    case DatabaseBackup::FileProblem::NotOurs:
        return QStringLiteral("所选文件不是本软件的数据备份，不能恢复！当前数据没有改变。");
    case DatabaseBackup::FileProblem::Newer:
        return QStringLiteral("所选备份文件由更新版本的软件生成，请先升级软件再恢复！当前数据没有改变。");
    case DatabaseBackup::FileProblem::IsTheDatabase:
        return QStringLiteral("所选文件就是当前正在使用的数据库，不能用它恢复！请选择备份文件。");
    case DatabaseBackup::FileProblem::OtherDatabase:
        return QStringLiteral("所选备份文件来自另一个数据库，不能恢复到当前数据库！当前数据没有改变。");
    case DatabaseBackup::FileProblem::Unreadable:
        break;
    }
    return QStringLiteral("所选文件已损坏或不是有效的备份文件，不能恢复！当前数据没有改变。");
}

DataBackup::RestoreOutcome DataBackup::restore(const QString& file)
{
    Database& db = m_data.db();
    Messenger& messenger = m_data.messenger();
    // The settings are captured first, so every reopen below uses the connection as it was.
    const ConnectionSettings settings = db.settings();
    // The connection may have been closed by an earlier failed attempt.
    if (!db.isOpen() && DatabaseOpener::open(db, settings, false, nullptr) != DatabaseOpener::Result::Opened) {
        messenger.error(QStringLiteral("恢复失败！"));
        return RestoreOutcome::Failed;
    }
    const auto engine = db.dialect().backup();
    // The file is checked before the user is asked, so a refused file never leads to the warning
    // about data loss.
    const DatabaseBackup::FileCheck check = engine->check(db, file);
    if (check.problem != DatabaseBackup::FileProblem::None) {
        messenger.error(refusalMessage(int(check.problem)));
        return RestoreOutcome::Refused;
    }
    if (!messenger.ask(QStringLiteral("此操作将使上次备份以来的所有数据丢失，是否继续？")))
        return RestoreOutcome::Cancelled;

    const DatabaseBackup::RestoreResult result = engine->restore(db, file, true);
    if (result.status != DatabaseBackup::RestoreStatus::Restored) {
        if (result.status == DatabaseBackup::RestoreStatus::InUse)
            messenger.warning(QStringLiteral("数据库正在被使用！请确定已关闭其它使用该数据库程序！"));
        messenger.error(QStringLiteral("恢复失败！"));
        // The reopen result is ignored; the outcome is Failed either way.
        DatabaseOpener::open(db, settings, false, nullptr);
        return RestoreOutcome::Failed;
    }
    if (DatabaseOpener::open(db, settings, false, nullptr) != DatabaseOpener::Result::Opened) {
        // Put the database back as it was, from the copy kept for this.
        bool putBack = false;
        // The kept copy is deleted only after putting it back has restored and reopened; otherwise
        // it stays on disk and the harsher message is shown.
        if (!result.keptCopy.isEmpty()) {
            const DatabaseBackup::RestoreResult back = engine->restore(db, result.keptCopy, false);
            putBack = back.status == DatabaseBackup::RestoreStatus::Restored
                      && DatabaseOpener::open(db, settings, false, nullptr) == DatabaseOpener::Result::Opened;
            if (putBack)
                QFile::remove(result.keptCopy);
        }
        messenger.error(putBack ? QStringLiteral("恢复失败！")
                                : QStringLiteral("恢复失败,数据文件已破坏，请联系技术人员处理..."));
        return RestoreOutcome::Failed;
    }
    if (!result.keptCopy.isEmpty())
        QFile::remove(result.keptCopy);
    if (messenger.ask(QStringLiteral("数据恢复成功,重新启动当前程序吗？")))
        return RestoreOutcome::RestartRequested;
    return RestoreOutcome::Restored;
}
