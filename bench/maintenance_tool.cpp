// Backup and workbook reading as whole programs, to time beside cp and a Python reader:
//   corvalin_maintenance_tool backup DB TARGET         a consistent backup of the SQLite file DB
//   corvalin_maintenance_tool read WORKBOOK            reads every sheet; prints rows and cells
//   corvalin_maintenance_tool dry-run HOME TABLE FILE  reads and converts as `corvalin import
//                                                      --dry-run` does, on the home's database
//   corvalin_maintenance_tool import HOME TABLE FILE   the whole import, written
// (HOME gets an empty database of the default kind when it has none.)
// See bench/compare_maintenance.sh.

#include "app/maintenance_commands.h"
#include "app/program_home.h"
#include "data/database_opener.h"
#include "data/database.h"
#include "maintenance/data_backup.h"
#include "maintenance/workbook_reader.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() == 4 && a.at(1) == QLatin1String("backup")) {
        ConnectionSettings settings;
        settings.sqliteFile = a.at(2);
        Database db;
        QString error;
        if (!db.open(settings) || !DataBackup::writeBackup(db, a.at(3), &error)) {
            std::fprintf(stderr, "backup failed: %s %s\n", qPrintable(db.lastError()), qPrintable(error));
            return 1;
        }
        return 0;
    }
    if (a.size() == 3 && a.at(1) == QLatin1String("read")) {
        WorkbookReader::Error error;
        auto reader = WorkbookReader::open(a.at(2), &error);
        qint64 rows = 0;
        qint64 cells = 0;
        for (int s = 0; reader && s < reader->sheetNames().size(); ++s) {
            auto table = reader->readSheet(s, {}, &error);
            if (!table)
                break;
            rows += table->rows.size();
            cells += table->rows.size() * table->columns.size();
        }
        if (error.problem != WorkbookReader::Problem::None) {
            std::fprintf(stderr, "%s\n", qPrintable(error.detail));
            return 1;
        }
        std::printf("rows %lld cells %lld\n", rows, cells);
        return 0;
    }
    if (a.size() == 5 && (a.at(1) == QLatin1String("dry-run") || a.at(1) == QLatin1String("import"))) {
        ConnectionSettings settings;
        settings.sqliteFile = ProgramHome::defaultDatabaseFolder(a.at(2)) + ProgramHome::databaseFileName();
        {
            Database db;
            QString error;
            if (!QFile::exists(settings.sqliteFile)
                && DatabaseOpener::open(db, settings, true, &error) != DatabaseOpener::Result::Created) {
                std::fprintf(stderr, "%s\n", qPrintable(error));
                return 1;
            }
        }
        const auto result =
            MaintenanceCommands::import(a.at(2), a.at(3), a.at(4), QString(), a.at(1) == QLatin1String("dry-run"));
        std::fprintf(result.ok ? stdout : stderr, "%s\n", qPrintable(result.ok ? result.output : result.error));
        return result.ok ? 0 : 1;
    }
    std::fprintf(stderr, "usage: %s backup DB TARGET | read WORKBOOK | dry-run|import HOME TABLE FILE\n", argv[0]);
    return 2;
}
