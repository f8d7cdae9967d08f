#pragma once

#include <QDate>
#include <QString>

#include <optional>

struct Subcommand;

// The command-line maintenance commands, on the database of a program home (config.ini there
// decides which), through the same core classes the windows use. Each returns what to print:
// `output` on standard output when it succeeded, `error` on standard error when it did not
// (the caller exits non-zero then).
namespace MaintenanceCommands {

struct Result {
    bool ok = false;
    QString output;
    QString error;
};

// corvalin backup [--home DIR] [--to FOLDER]: a backup "dp" + yyyyMMdd + ".back" of `today` in
// FOLDER, or in the backup folder the backup window keeps when FOLDER is empty. The folder is
// created when missing; a backup of the same day is replaced (a nightly job runs it again).
Result backup(const QString& home, const QString& folder, const QDate& today = QDate::currentDate());

// corvalin restore FILE --yes [--home DIR]: replaces the database with the backup FILE after
// the same checks as the window; refused without `yes`, and while another workstation has the
// database open.
Result restore(const QString& home, const QString& file, bool yes);

// The table an import may write, in the letter case of the schema: t_goods or t_client in any
// letter case; nothing for any other name.
std::optional<QString> importTable(const QString& table);

// corvalin import t_goods|t_client FILE [--home DIR] [--sheet NAME] [--dry-run]: imports the
// sheet (the first one when `sheet` is empty) with the preset mapping. The output names the
// sheet, its columns, the data rows read (empty rows not counted) and the rows to import;
// `dryRun` reads and converts everything and writes nothing.
Result import(const QString& home, const QString& table, const QString& file, const QString& sheet,
              bool dryRun);

// The entries of the program's command line: "corvalin backup", "corvalin restore" and
// "corvalin import", each running the function above on the home the command line resolved.
Subcommand backupSubcommand();
Subcommand restoreSubcommand();
Subcommand importSubcommand();

} // namespace MaintenanceCommands
