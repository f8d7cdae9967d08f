// corvalin_demo: fills a new database with a large demo shop (see bench/README.md).

#include "demo_data_generator.h"
#include "postgres_connection.h"

#include "app/program_home.h"
#include "data/connection_settings.h"
#include "data/database.h"
#include "data/database_opener.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <optional>

namespace {

// Flushes after each line so progress shows as it happens even when stdout is a pipe or file,
// where it would otherwise be block-buffered.
void print(const QString& text)
{
    std::fputs(qPrintable(text + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

// Every error line carries the program prefix; callers return 2 after bad arguments and 1 after
// failures at run time.
void printError(const QString& text)
{
    std::fputs(qPrintable(QStringLiteral("corvalin_demo: ") + text + QLatin1Char('\n')), stderr);
}

// Leaves *count untouched when the option is absent, so the default or scaled count stays. Zero is
// accepted. A negative number fails with a message, and so does text toInt rejects, such as "1e5"
// or a number beyond int range.
bool readCount(const QCommandLineParser& parser, const QString& name, int* count)
{
    if (!parser.isSet(name))
        return true;
    bool ok = false;
    const int value = parser.value(name).toInt(&ok);
    if (!ok || value < 0) {
        printError(QStringLiteral("--%1 wants a whole number of rows").arg(name));
        return false;
    }
    *count = value;
    return true;
}

QString megabytes(qint64 bytes)
{
    // Binary megabytes with one decimal: 1572864 bytes gives "1.5 MB".
    return QString::number(double(bytes) / (1024.0 * 1024.0), 'f', 1) + QStringLiteral(" MB");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("corvalin_demo"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Fills a new database with a large demo shop: ten years of orders, goods lines, return "
        "visits, repairs, goods and stock. Name exactly one of --sqlite, --pg and --home."));
    parser.addHelpOption();
    parser.addOptions({
        {QStringLiteral("sqlite"), QStringLiteral("Create the SQLite database <file>."),
         QStringLiteral("file")},
        {QStringLiteral("pg"),
         QStringLiteral("Fill the empty PostgreSQL database named by <conn>, as in "
                        "\"host=127.0.0.1 port=5432 user=postgres dbname=shop\"."),
         QStringLiteral("conn")},
        {QStringLiteral("home"),
         QStringLiteral("Create <dir>/data/Merisk.db, which the program started with "
                        "--home <dir> opens."),
         QStringLiteral("dir")},
        {QStringLiteral("force"), QStringLiteral("Replace an existing SQLite file.")},
        {QStringLiteral("seed"), QStringLiteral("Seed of the generator (default 20240611)."),
         QStringLiteral("n")},
        {QStringLiteral("end-date"), QStringLiteral("Last business day, yyyy-MM-dd (default today)."),
         QStringLiteral("date")},
        {QStringLiteral("scale"), QStringLiteral("Multiply every default count, e.g. 0.01 for a small demo."),
         QStringLiteral("x")},
        {QStringLiteral("orders"), QStringLiteral("Customer orders (default 200000)."), QStringLiteral("n")},
        {QStringLiteral("goods-lines"), QStringLiteral("Goods lines of the orders (default 500000)."),
         QStringLiteral("n")},
        {QStringLiteral("visits"), QStringLiteral("Return visits (default 100000)."), QStringLiteral("n")},
        {QStringLiteral("repairs"), QStringLiteral("Repair orders (default 60000)."), QStringLiteral("n")},
        {QStringLiteral("goods"), QStringLiteral("Catalogue articles (default 5000)."), QStringLiteral("n")},
        {QStringLiteral("stock-movements"), QStringLiteral("Stock receipts and returns (default 20000)."),
         QStringLiteral("n")},
        {QStringLiteral("batch"), QStringLiteral("Rows per transaction (default 50000)."),
         QStringLiteral("n")},
    });
    parser.process(app);

    // Each isSet adds 0 or 1, so naming no target fails here, and so does naming two, such as
    // --sqlite with --pg.
    const int targets = int(parser.isSet(QStringLiteral("sqlite"))) +
                        int(parser.isSet(QStringLiteral("pg"))) + int(parser.isSet(QStringLiteral("home")));
    if (targets != 1) {
        printError(QStringLiteral("name exactly one of --sqlite, --pg and --home (see --help)"));
        return 2;
    }

    DemoDataGenerator::Options options;
    if (parser.isSet(QStringLiteral("scale"))) {
        bool ok = false;
        const double scale = parser.value(QStringLiteral("scale")).toDouble(&ok);
        if (!ok || scale <= 0) {
            printError(QStringLiteral("--scale wants a positive number"));
            return 2;
        }
        // Replaces every field of options, which is why it comes before seed, end date and counts:
        // with --scale 0.01 --orders 5000 the orders stay 5000 and the rest are scaled.
        options = DemoDataGenerator::scaled(scale);
    }
    if (parser.isSet(QStringLiteral("seed"))) {
        bool ok = false;
        options.seed = parser.value(QStringLiteral("seed")).toULongLong(&ok);
        if (!ok) {
            printError(QStringLiteral("--seed wants a whole number"));
            return 2;
        }
    }
    if (parser.isSet(QStringLiteral("end-date"))) {
        options.endDate =
            QDate::fromString(parser.value(QStringLiteral("end-date")), QStringLiteral("yyyy-MM-dd"));
        if (!options.endDate.isValid()) {
            printError(QStringLiteral("--end-date wants a date as yyyy-MM-dd"));
            return 2;
        }
    }
    // The || chain stops at the first bad count; readCount has already printed which option it
    // was.
    if (!readCount(parser, QStringLiteral("orders"), &options.orders) ||
        !readCount(parser, QStringLiteral("goods-lines"), &options.goodsLines) ||
        !readCount(parser, QStringLiteral("visits"), &options.visits) ||
        !readCount(parser, QStringLiteral("repairs"), &options.repairs) ||
        !readCount(parser, QStringLiteral("goods"), &options.goods) ||
        !readCount(parser, QStringLiteral("stock-movements"), &options.stockMovements) ||
        !readCount(parser, QStringLiteral("batch"), &options.rowsPerTransaction))
        return 2;

    ConnectionSettings settings;
    if (parser.isSet(QStringLiteral("pg"))) {
        QString error;
        const auto pg = parsePostgres(parser.value(QStringLiteral("pg")), &error);
        if (!pg) {
            printError(error);
            return 2;
        }
        settings = *pg;
    } else {
        settings.engine = ConnectionSettings::Engine::Sqlite;
        if (parser.isSet(QStringLiteral("home"))) {
            // Made absolute so the printed location is complete and does not depend on the working
            // directory.
            const QString home = QDir(parser.value(QStringLiteral("home"))).absolutePath();
            settings.sqliteFile = ProgramHome::defaultDatabaseFolder(home) + ProgramHome::databaseFileName();
        } else {
            settings.sqliteFile = QFileInfo(parser.value(QStringLiteral("sqlite"))).absoluteFilePath();
        }
        if (QFileInfo::exists(settings.sqliteFile)) {
            if (!parser.isSet(QStringLiteral("force"))) {
                printError(QStringLiteral("%1 exists; pass --force to replace it").arg(settings.sqliteFile));
                return 1;
            }
            // The -wal and -shm companions are removed too, so a leftover write-ahead log of the
            // old file is not read into the new one; removing a name that does not exist just
            // returns false.
            for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
                QFile::remove(settings.sqliteFile + suffix);
        }
    }

    // Started before the open so the reported total includes creating the schema.
    QElapsedTimer total;
    total.start();
    Database db;
    QString error;
    const DatabaseOpener::Result result =
        DatabaseOpener::open(db, settings, /*createIfMissing*/ true, &error);
    // Only Created is success: Opened means the target already had tables, and any other result is
    // a failure described by error.
    if (result != DatabaseOpener::Result::Created) {
        printError(result == DatabaseOpener::Result::Opened
                       ? QStringLiteral("the database already holds tables; the demo shop needs an empty one")
                       : QStringLiteral("cannot create the database: ") + error);
        return 1;
    }
    print(QStringLiteral("schema created in %1 ms").arg(total.elapsed()));

    const bool sqlite = settings.engine == ConnectionSettings::Engine::Sqlite;
    if (sqlite) {
        // The file is scratch until the run ends, so durability is traded for speed; a larger page
        // cache keeps the ten indexes of t_client in memory while they fill.
        for (const char* pragma :
             {"PRAGMA synchronous=OFF", "PRAGMA cache_size=-262144", "PRAGMA temp_store=MEMORY"})
            db.exec(QString::fromLatin1(pragma));
    }

    DemoDataGenerator generator(db, options);
    // The table name is left-aligned in 12 characters and the row count and milliseconds are
    // right-aligned in 8 and 6, so successive lines form columns.
    generator.setProgress([](const QString& table, qint64 rows, qint64 msecs) {
        print(QStringLiteral("%1 %2 rows in %3 ms").arg(table, -12).arg(rows, 8).arg(msecs, 6));
    });
    // run fills every table; on false only lastError tells what went wrong, and the process exits
    // with 1.
    if (!generator.run()) {
        printError(generator.lastError());
        return 1;
    }
    if (sqlite) {
        // Fold the write-ahead log into the file so that its size is the database's size.
        db.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    } else {
        // Fresh tables have no planner statistics until autovacuum reaches them.
        db.exec(QStringLiteral("ANALYZE"));
    }
    // Read before close so closing the database is not part of the reported time.
    const qint64 elapsed = total.elapsed();
    db.close();

    QString where = sqlite ? settings.sqliteFile
                           : QStringLiteral("%1@%2:%3/%4")
                                 .arg(settings.user, settings.host)
                                 .arg(settings.port)
                                 .arg(settings.databaseName);
    QString size;
    // Only a SQLite file has a size to show, and after the TRUNCATE checkpoint the file holds all
    // the data.
    if (sqlite)
        size = QStringLiteral(", ") + megabytes(QFileInfo(settings.sqliteFile).size());
    // Milliseconds become seconds with one decimal: 83456 gives "done in 83.5 s".
    print(QStringLiteral("done in %1 s: %2%3").arg(double(elapsed) / 1000.0, 0, 'f', 1).arg(where, size));
    return 0;
}
