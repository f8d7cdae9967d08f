#include "app/maintenance_commands.h"

#include "data/ini_file.h"
#include "app/program_home.h"
#include "data/data_module.h"
#include "data/database.h"
#include "data/database_opener.h"
#include "app/command_messenger.h"
#include "maintenance/data_backup.h"
#include "maintenance/excel_import.h"

#include <QDir>
#include <QFileInfo>

#include <memory>

namespace {

using Result = MaintenanceCommands::Result;

Result failed(const QString& error)
{
    return {false, {}, error};
}

// The program home's database, opened as the program opens it, with a messenger that keeps
// every message for the command's output.
struct Session {
    IniFile config;
    Database db;
    CommandMessenger messenger;
    std::unique_ptr<DataModule> data;
    QString error;

    explicit Session(const QString& home)
    {
        if (!config.load(ProgramHome::configPath(home)))
            error = config.loadProblem();
        const ConnectionSettings settings = ProgramHome::connectionSettings(config, home);
        QString why;
        if (DatabaseOpener::open(db, settings, false, &why) == DatabaseOpener::Result::Opened) {
            data = std::make_unique<DataModule>(db, messenger, config, home);
            error.clear();
        } else {
            const QString where = settings.engine == ConnectionSettings::Engine::Sqlite
                                      ? settings.sqliteFile
                                      : QStringLiteral("%1@%2:%3").arg(settings.databaseName, settings.host).arg(settings.port);
            error = QStringLiteral("cannot open the database %1: %2").arg(where, why);
        }
    }
    QString messages() const { return messenger.texts().join(QLatin1Char('\n')); }
};

} // namespace

namespace MaintenanceCommands {

Result backup(const QString& home, const QString& folder, const QDate& today)
{
    Session session(home);
    if (!session.data)
        return failed(session.error);
    QString target = folder.trimmed();
    if (target.isEmpty())
        target = DataBackup(*session.data).storedFolder().trimmed();
    if (target.isEmpty())
        return failed(QStringLiteral("no backup folder: pass --to FOLDER, or set the folder in the backup window"));
    if (!QDir().mkpath(target))
        return failed(QStringLiteral("cannot create the folder %1").arg(target));
    const QString file = QDir(target).absoluteFilePath(DataBackup::fileName(today));
    QString error;
    if (!DataBackup::writeBackup(session.db, file, &error))
        return failed(QStringLiteral("数据备份失败！ %1").arg(error));
    return {true, QStringLiteral("backup: %1").arg(QDir::toNativeSeparators(file)), {}};
}

Result restore(const QString& home, const QString& file, bool yes)
{
    if (!yes)
        return failed(QStringLiteral("a restore replaces the whole database with the backup; add --yes to go ahead"));
    if (!QFileInfo(file).isFile())
        return failed(QStringLiteral("no backup file %1").arg(file));
    Session session(home);
    if (!session.data)
        return failed(session.error);
    session.messenger.answer(Messenger::Yes); // lose what changed since the backup
    session.messenger.answer(Messenger::No);  // no restart: the command ends anyway
    const auto outcome = DataBackup(*session.data).restore(QFileInfo(file).absoluteFilePath());
    if (outcome != DataBackup::RestoreOutcome::Restored)
        return failed(session.messages());
    return {true, QStringLiteral("restored: %1").arg(QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath())), {}};
}

Result import(const QString& home, const QString& table, const QString& file, const QString& sheet, bool dryRun)
{
    const QString target = table.trimmed().toLower();
    if (target != QLatin1String("t_goods") && target != QLatin1String("t_client"))
        return failed(QStringLiteral("the table to import into is t_goods or t_client, not %1").arg(table));
    Session session(home);
    if (!session.data)
        return failed(session.error);
    ExcelImport import(*session.data, target == QLatin1String("t_goods") ? QStringLiteral("t_goods")
                                                                          : QStringLiteral("t_client"));
    if (!import.openWorkbook(file))
        return failed(session.messages());
    int index = 0;
    if (!sheet.isEmpty()) {
        index = -1;
        const QStringList names = import.sheetNames();
        for (int i = 0; i < names.size(); ++i) {
            if (names.at(i).compare(sheet, Qt::CaseInsensitive) == 0)
                index = i;
        }
        if (index < 0)
            return failed(QStringLiteral("no sheet %1; the workbook has: %2").arg(sheet, names.join(QStringLiteral(", "))));
    }
    if (import.sheetNames().isEmpty())
        return failed(QStringLiteral("the workbook has no sheet"));
    // Opening read the first sheet; another one is read now, and only its problems count.
    if (index != import.sheetIndex()) {
        session.messenger.clear();
        import.selectSheet(index);
    }
    if (!session.messenger.texts().isEmpty())
        return failed(session.messages());
    if (!import.loadMapping() || !import.buildPreview())
        return failed(session.messages());
    QStringList lines = {QStringLiteral("sheet: %1").arg(import.sheet().name),
                         QStringLiteral("columns: %1").arg(import.sheet().columns.join(QStringLiteral(", "))),
                         QStringLiteral("rows read: %1").arg(import.sheet().rows.size()),
                         QStringLiteral("rows to import: %1").arg(import.preview().rowCount())};
    if (!dryRun) {
        if (!import.finish())
            return failed(session.messages() + QLatin1Char('\n') + import.lastError());
        lines << QStringLiteral("rows imported: %1").arg(import.preview().rowCount());
    }
    return {true, lines.join(QLatin1Char('\n')), {}};
}

} // namespace MaintenanceCommands
