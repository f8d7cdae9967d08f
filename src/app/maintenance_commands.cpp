/*
 * Runs the backup, restore and import maintenance commands against a program home's database, and
 * builds the subcommand entries that parse their command lines. Each public command first checks
 * what it can without the database, then opens a Session through inSession and hands it to a
 * worker (backupIn, restoreIn or importIn) that returns a Result. The subcommands' run lambdas
 * turn parser values into those calls and pass the Result to conclude, which prints it and picks
 * the exit code. Workers that drive core classes read their failures back from the session's
 * messenger rather than from return values.
 */
#include "app/maintenance_commands.h"

#include "app/command_messenger.h"
#include "app/program_home.h"
#include "data/command_context.h"
#include "data/data_module.h"
#include "data/database.h"
#include "data/database_opener.h"
#include "data/ini_file.h"
#include "data/subcommand.h"
#include "maintenance/data_backup.h"
#include "maintenance/excel_import.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

#include <functional>
#include <memory>

namespace {

using Result = MaintenanceCommands::Result;

// A failure carries no output; conclude prints only the error text then.
Result failed(const QString& error)
{
    return {false, {}, error};
}

// Shared by restore() and the restore subcommand, so both refusals without --yes read the same.
QString restoreNeedsYes()
{
    return QStringLiteral("恢复将用备份替换当前的全部数据，上次备份以来的数据都会丢失；确认请加 --yes");
}

// Shared by import() and the import subcommand, so both refusals read the same.
QString wrongTable(const QString& table)
{
    return QStringLiteral("只能导入 t_goods（商品资料）或 t_client（顾客资料），不能导入“%1”").arg(table);
}

// The program home's database, opened as the program opens it, with a messenger that keeps
// every message for the command's output. A home without its database is refused rather than
// given an empty one: a nightly backup of a mistyped --home must fail, not save an empty shop.
struct Session {
    // Loaded before the database is opened, because the connection settings are read from it.
    IniFile config;
    Database db;
    CommandMessenger messenger;
    // Set only when the database opened or was created; inSession treats null here as failure and
    // reports `error`.
    std::unique_ptr<DataModule> data;
    QString error;

    // The Opened and Created cases return early with `error` cleared, so a session with data never
    // reports an error. Every other outcome leaves data null with `error` set.
    explicit Session(const QString& home)
    {
        if (!config.load(ProgramHome::configPath(home)))
            error = config.loadProblem();
        // The settings are still derived when the config did not load, so the database outcome
        // decides whether the session works.
        const ConnectionSettings settings = ProgramHome::connectionSettings(config, home);
        QString why;
        switch (DatabaseOpener::open(db, settings, false, &why)) {
        case DatabaseOpener::Result::Opened:
        case DatabaseOpener::Result::Created:
            data = std::make_unique<DataModule>(db, messenger, config, home);
            error.clear();
            return;
        // A missing database gets its own message naming the home and the SQLite file, instead of
        // the generic "cannot open" text below.
        case DatabaseOpener::Result::Missing:
            error = QStringLiteral(
                        "程序主目录 %1 中没有数据库 %2（请先启动一次程序，或用 --home 指定商店的程序主目录）")
                        .arg(QDir::toNativeSeparators(home), QDir::toNativeSeparators(settings.sqliteFile));
            return;
        case DatabaseOpener::Result::Unreachable:
        case DatabaseOpener::Result::NotOurs:
            break;
        }
        // Reached only by Unreachable and NotOurs, with `why` filled in by the opener.
        error = QStringLiteral("无法打开数据库 %1：%2").arg(settings.location(), why);
    }
    // Joins every collected message with newlines; conclude splits them back into one error line
    // each.
    QString messages() const { return messenger.texts().join(QLatin1Char('\n')); }
};

// Prints a successful result on standard output, or every line of what went wrong on standard
// error; returns the exit code.
int conclude(CommandContext& context, const Result& result)
{
    if (result.ok) {
        // Empty parts are kept here, so an empty output still prints one empty line.
        for (const QString& line : result.output.split(QLatin1Char('\n')))
            context.print(line);
        return ExitCode::Success;
    }
    // Empty parts are dropped: "a\n\nb" reports two lines, and an error made only of newlines
    // reports none, which the check below covers.
    const QStringList lines = result.error.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& line : lines)
        context.report(line);
    // A failure always prints at least one line to standard error, even when no message was
    // collected.
    if (lines.isEmpty())
        context.report(QStringLiteral("操作失败"));
    return ExitCode::Failure;
}

// Appended to every description, whose text ends with a newline so that this sentence starts a
// line of its own.
const QString kExitCodes = QStringLiteral("退出码：0 成功；1 失败（原因见标准错误）；2 命令行有误。");

// A maintenance subcommand with its help, which ends with the exit codes.
Subcommand described(const QString& name, const QString& summary, const QString& description)
{
    Subcommand command;
    command.name = name;
    command.summary = summary;
    command.description = description + kExitCodes;
    return command;
}

// Runs the work on the home's database; a home whose database does not open fails with why.
Result inSession(const QString& home, const std::function<Result(Session&)>& work)
{
    // The session lives only for this call; the work must not keep references to it.
    Session session(home);
    if (!session.data)
        return failed(session.error);
    return work(session);
}

Result backupIn(Session& session, const QString& folder, const QDate& today)
{
    // An empty or blank --to falls back to the folder stored by the backup window, itself trimmed.
    QString target = folder.trimmed();
    if (target.isEmpty())
        target = DataBackup(*session.data).storedFolder().trimmed();
    if (target.isEmpty())
        return failed(
            QStringLiteral("没有备份路径：请用 --to 指定文件夹，或在“系统备份及恢复”窗口中设置备份路径"));
    // mkpath creates every missing parent and succeeds when the folder already exists.
    if (!QDir().mkpath(target))
        return failed(QStringLiteral("无法建立文件夹 %1").arg(QDir::toNativeSeparators(target)));
    // The file name depends only on the date, so a second backup on the same day writes to the
    // same file.
    const QString file = QDir(target).absoluteFilePath(DataBackup::fileName(today));
    QString error;
    if (!DataBackup::writeBackup(session.db, file, &error))
        return failed(QStringLiteral("数据备份失败！ %1").arg(error));
    // The output names the absolute file in the platform's separators, for a scheduled job's log.
    return {true, QStringLiteral("backup: %1").arg(QDir::toNativeSeparators(file)), {}};
}

Result restoreIn(Session& session, const QString& file)
{
    // The restore asks its questions through the messenger; these queued answers are taken in
    // order, first confirming the data loss, then declining the restart. Swapping them would
    // refuse the restore.
    session.messenger.answer(Messenger::Yes); // lose what changed since the backup
    session.messenger.answer(Messenger::No);  // no restart: the command ends anyway
    // The absolute path is passed so the restore does not depend on the working directory.
    const auto outcome = DataBackup(*session.data).restore(QFileInfo(file).absoluteFilePath());
    // Any outcome other than Restored fails with whatever the restore reported through the
    // messenger.
    if (outcome != DataBackup::RestoreOutcome::Restored)
        return failed(session.messages());
    return {true,
            QStringLiteral("restored: %1").arg(QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath())),
            {}};
}

Result importIn(Session& session, const QString& table, const QString& file, const QString& sheet,
                bool dryRun)
{
    ExcelImport import(*session.data, table);
    // A workbook that does not open has already reported why to the messenger.
    if (!import.openWorkbook(file))
        return failed(session.messages());
    // Index 0 is the first sheet, used when no --sheet is given.
    int index = 0;
    if (!sheet.isEmpty()) {
        // -1 marks "not found" until a name matches without regard to letter case; for example
        // --sheet goods matches a sheet called Goods.
        index = -1;
        const QStringList names = import.sheetNames();
        for (int i = 0; i < names.size(); ++i) {
            if (names.at(i).compare(sheet, Qt::CaseInsensitive) == 0)
                index = i;
        }
        // The error lists every sheet name, so the user can retry with one of them.
        if (index < 0)
            return failed(QStringLiteral("工作簿中没有工作表“%1”，只有：%2")
                              .arg(sheet, names.join(QStringLiteral("、"))));
    }
    // Checked after the name search, so a named sheet in an empty workbook fails with the
    // name-not-found message and an empty list.
    if (import.sheetNames().isEmpty())
        return failed(QStringLiteral("工作簿中没有工作表"));
    // Opening read the first sheet; another one is read now, and only its problems count.
    if (index != import.sheetIndex()) {
        // Messages from reading the first sheet are dropped so that only the chosen sheet's
        // problems count below.
        session.messenger.clear();
        import.selectSheet(index);
    }
    // Any problem reported while reading the sheet in use fails the command before mapping.
    if (!session.messenger.texts().isEmpty())
        return failed(session.messages());
    if (!import.loadMapping() || !import.buildPreview())
        return failed(session.messages());
    // These four lines are printed for a dry run too; a real import adds "rows imported".
    QStringList lines = {QStringLiteral("sheet: %1").arg(import.sheet().name),
                         QStringLiteral("columns: %1").arg(import.sheet().columns.join(QStringLiteral(", "))),
                         QStringLiteral("rows read: %1").arg(import.sheet().rows.size()),
                         QStringLiteral("rows to import: %1").arg(import.preview().rowCount())};
    if (!dryRun) {
        // The messenger and the import's last error are joined; conclude drops the empty line left
        // when either is empty.
        if (!import.finish())
            return failed(session.messages() + QLatin1Char('\n') + import.lastError());
        lines << QStringLiteral("rows imported: %1").arg(import.preview().rowCount());
    }
    return {true, lines.join(QLatin1Char('\n')), {}};
}

} // namespace

namespace MaintenanceCommands {

std::optional<QString> importTable(const QString& table)
{
    // Returns the schema's spelling whatever the input's case: " T_GOODS " gives "t_goods".
    for (const QString& name : {QStringLiteral("t_goods"), QStringLiteral("t_client")}) {
        if (table.trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return name;
    }
    return std::nullopt;
}

Result backup(const QString& home, const QString& folder, const QDate& today)
{
    return inSession(home, [&](Session& session) { return backupIn(session, folder, today); });
}

Result restore(const QString& home, const QString& file, bool yes)
{
    // Refused before the file is checked or the database opened, so without --yes nothing is
    // touched.
    if (!yes)
        return failed(restoreNeedsYes());
    // A missing backup file fails before the session opens the database.
    if (!QFileInfo(file).isFile())
        return failed(QStringLiteral("找不到备份文件 %1").arg(QDir::toNativeSeparators(file)));
    return inSession(home, [&](Session& session) { return restoreIn(session, file); });
}

Result import(const QString& home, const QString& table, const QString& file, const QString& sheet,
              bool dryRun)
{
    // The normalised name is passed on, so the worker always sees t_goods or t_client in schema
    // case.
    const std::optional<QString> target = importTable(table);
    if (!target)
        return failed(wrongTable(table));
    return inSession(home, [&](Session& session) { return importIn(session, *target, file, sheet, dryRun); });
}

Subcommand backupSubcommand()
{
    Subcommand command = described(
        QStringLiteral("backup"), QStringLiteral("备份程序主目录的数据库（当天的 dp 日期 .back 文件）"),
        QStringLiteral("把程序主目录的数据库（按其 config.ini：SQLite 文件或 PostgreSQL 数据库）备份为\n"
                       "dp + 日期（yyyyMMdd）+ .back，与“系统备份及恢复”窗口的“备份”相同；别的工作站\n"
                       "同时写入时备份也完整一致。同一天再次备份时替换当天的文件，写完之前原文件不动。\n"
                       "例（每晚由 cron 运行）：corvalin backup --home ~/商店 --to /srv/备份\n"));
    command.options = {
        {QStringLiteral("to"),
         QStringLiteral("备份到文件夹 FOLDER（不存在时建立；默认是备份窗口中设置的备份路径）。"),
         QStringLiteral("FOLDER")}};
    // An unset --to gives an empty value, which backupIn replaces with the stored folder; the date
    // is the default, today.
    command.run = [](CommandContext& context) {
        return conclude(context, backup(context.home(), context.options().value(QStringLiteral("to"))));
    };
    return command;
}

Subcommand restoreSubcommand()
{
    Subcommand command = described(
        QStringLiteral("restore"), QStringLiteral("用备份文件替换程序主目录的数据库"),
        QStringLiteral("用备份文件 FILE 替换程序主目录的数据库，与“系统备份及恢复”窗口的“恢复”相同：\n"
                       "先检查 FILE 是本软件完好的、本版本能读的备份，否则拒绝，当前数据不变；别的工作站\n"
                       "正在使用数据库时也拒绝。上次备份以来的数据将全部丢失，所以必须加 --yes。\n"
                       "例：corvalin restore /srv/备份/dp20240603.back --yes --home ~/商店\n"));
    command.arguments = {{QStringLiteral("FILE"), QStringLiteral("备份文件（dp 日期 .back）。")}};
    command.options = {{QStringLiteral("yes"), QStringLiteral("确认用备份替换当前的全部数据。")}};
    command.run = [](CommandContext& context) {
        // A missing --yes is a usage error (exit code 2) here, while restore() itself reports it
        // as a plain failure.
        if (!context.options().isSet(QStringLiteral("yes"))) {
            context.report(restoreNeedsYes());
            return ExitCode::Usage;
        }
        // `yes` is passed as true because the option was checked just above.
        return conclude(context, restore(context.home(), context.arguments().constFirst(), true));
    };
    return command;
}

Subcommand importSubcommand()
{
    Subcommand command = described(
        QStringLiteral("import"), QStringLiteral("从 Excel 工作簿导入商品资料或顾客资料"),
        QStringLiteral("按预设的字段对应（与“导入商品资料”“导入顾客资料”窗口相同）把工作簿中一个工作表的\n"
                       "各行导入商品资料或顾客资料，全部行在一个事务中写入：出错时一行也不写入。\n"
                       "没有编号的行得到下一个空闲编号。读得 .xls、.xlsx 和 .csv（UTF-8 或 GBK）。\n"
                       "输出 sheet:（工作表）、columns:（列名）、rows read:（数据行，不算空行）、\n"
                       "rows to import:（要导入的行）以及 rows imported:（已导入的行）。\n"
                       "例：corvalin import t_goods 商品.xlsx --home ~/商店 --dry-run\n"));
    command.arguments = {
        {QStringLiteral("TABLE"), QStringLiteral("t_goods（商品资料）或 t_client（顾客资料）。")},
        {QStringLiteral("FILE"), QStringLiteral("要导入的工作簿。")}};
    command.options = {
        {QStringLiteral("sheet"), QStringLiteral("导入工作表 NAME（默认第一个工作表）。"),
         QStringLiteral("NAME")},
        {QStringLiteral("dry-run"), QStringLiteral("读取并转换全部行，但不写入数据库。")},
    };
    command.run = [](CommandContext& context) {
        const QStringList arguments = context.arguments();
        // A wrong table is a usage error here; import() would only report a failure for it.
        if (!importTable(arguments.at(0))) {
            context.report(wrongTable(arguments.at(0)));
            return ExitCode::Usage;
        }
        const QCommandLineParser& options = context.options();
        // The raw table argument is passed; import() normalises it again through importTable.
        return conclude(context, import(context.home(), arguments.at(0), arguments.at(1),
                                        options.value(QStringLiteral("sheet")),
                                        options.isSet(QStringLiteral("dry-run"))));
    };
    return command;
}

} // namespace MaintenanceCommands
