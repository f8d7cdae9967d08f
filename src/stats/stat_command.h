#pragma once

#include "stats/stat_values.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

class Database;
struct StatMember;
struct Subcommand;

// `corvalin stat`: runs a statistics member without its window, with the same filters, and
// writes the same rows and columns to a file, so that a monthly report can be made by cron.
//
//   corvalin stat MEMBER [--home DIR] [--from yyyy-MM-dd] [--to yyyy-MM-dd] [--month yyyy-MM]
//                 [--set LABEL=VALUE ...] --out FILE
//
// MEMBER is the window name or the grid key, without regard to case. --from and --to tick and
// set the member's first date range (both unticked when absent, so every date counts, the
// no-date value included); further ranges stay unticked. --month sets the month picker (this
// month when absent). LABEL is a filter's label without padding and colon ("区域"), or a radio
// group's name with one of its items ("维修状态=全部"; blanks in the item do not matter); a
// later --set of the same label wins; radio groups not set keep their designed item. The
// suffix of FILE picks the format: .csv (StatCsv), .xlsx (as the grid exports: the layout's
// columns and titles under the export title) or .pdf (through the member's template).
//
// Exit codes: 0 written; 1 the database, the template or the file failed; 2 the arguments are
// wrong (nothing was read or written). Messages are for stderr, except the success line.
//
// subcommand() is the entry of the program's command line: it resolves --home as the program
// does, opens the database of that home and passes its template folder (home + "/Qr"). Writing
// PDF needs a QGuiApplication (the offscreen platform will do; the command line gives it one when
// --out names a .pdf); without one the PDF is refused.
class StatCommand {
public:
    enum Exit { Success = 0, Failed = 1, Usage = 2 };
    enum class Format { Csv, Xlsx, Pdf };

    struct Arguments {
        QString member;
        QString from;
        QString to;
        QString month;
        QStringList sets; // "LABEL=VALUE", in the order given
        QString out;
    };
    struct Result {
        int exitCode = Success;
        QString message;
    };
    // Checked arguments, ready to run.
    struct Job {
        const StatMember* member = nullptr;
        StatValues values;
        QString out;
        Format format = Format::Csv;
    };

    // The format a file name asks for, by its suffix in any letter case; nothing for another.
    static std::optional<Format> formatOf(const QString& file);
    // Checks the arguments without touching a database; a usage error goes into `error`.
    static std::optional<Job> prepare(const Arguments& arguments, const QDate& today, Result* error);
    // Runs the job on an open database and writes the file.
    static Result run(Database& db, const QString& templateFolder, const Job& job);
    // prepare() and run() together.
    static Result run(Database& db, const QString& templateFolder, const Arguments& arguments, const QDate& today);

    // The description --help prints under the usage line and above the options: what the
    // command does, the exit codes and every member that can run, with its date range, month
    // picker, filter labels and radio groups.
    static QString helpText();
    // "corvalin stat", for the program's command line.
    static Subcommand subcommand();
};
