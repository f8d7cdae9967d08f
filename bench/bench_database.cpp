/*
 * Opens the demo database for the benchmarks once per process and gives the same Database to every
 * caller. It also offers two helpers: one reads the demo's last purchase day, the other writes
 * bound values into SQL text. The first call settles the outcome. A success is kept in shared and
 * closed by a post routine when the application object is destroyed. A failure is kept in
 * openError, so later calls neither retry nor reopen but skip with the same message.
 */
#include "bench_database.h"

#include "data/connection_settings.h"
#include "data/database.h"
#include "data/database_opener.h"
#include "data/sql_value.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFileInfo>

#include <memory>
#include <optional>
#include <string>

namespace {

std::unique_ptr<Database> shared;
// Non-empty after a failed attempt; together with a null shared it blocks any further attempt.
std::string openError;

// Closed before the application object goes, which the SQL drivers need.
void closeShared()
{
    shared.reset();
}

} // namespace

Database* benchDatabase(benchmark::State& state)
{
    if (!shared && openError.empty()) {
        const QString path = qEnvironmentVariable("CORVALIN_BENCH_DB");
        // CORVALIN_BENCH_PG ("host=127.0.0.1 port=5432 user=postgres dbname=shop_demo") names a
        // PostgreSQL demo database instead.
        const QString connection = qEnvironmentVariable("CORVALIN_BENCH_PG").trimmed();
        QString error;
        // PostgreSQL wins when its variable is set, and a string that does not parse ends the
        // attempt instead of falling back to the SQLite file.
        const auto postgres = connection.isEmpty() ? std::nullopt : ConnectionSettings::fromPostgresString(connection, &error);
        if (!connection.isEmpty() && !postgres) {
            openError = "CORVALIN_BENCH_PG: " + error.toStdString();
        } else if (!postgres && (path.isEmpty() || !QFileInfo::exists(path))) {
            openError = "CORVALIN_BENCH_DB names no database: make one with: corvalin demo --sqlite FILE";
        } else {
            ConnectionSettings settings;
            settings.sqliteFile = path;
            // Replaces the whole settings, so the SQLite path assigned above counts only when no
            // PostgreSQL string was given.
            if (postgres)
                settings = *postgres;
            auto db = std::make_unique<Database>();
            // createIfMissing is false, so only an existing database will do; any result but
            // Opened is kept as the error.
            if (DatabaseOpener::open(*db, settings, false, &error) != DatabaseOpener::Result::Opened) {
                openError = "cannot open the demo database: " + error.toStdString();
            } else {
                shared = std::move(db);
                qAddPostRoutine(closeShared);
            }
        }
    }
    if (!shared)
        state.SkipWithError(openError.c_str());
    return shared.get();
}

QDate demoLastDay(Database& db)
{
    const auto value = db.scalar(QStringLiteral("SELECT max(F_buyDate) FROM t_client"));
    // A null scalar, or a value SqlDates cannot turn into a valid date, falls back to today, so
    // callers always get a usable end day even on an empty t_client.
    const QDate date = value ? SqlDates::toDate(*value) : QDate();
    return date.isValid() ? date : QDate::currentDate();
}

QString withValuesWrittenIn(const QString& sql, const QVariantList& values)
{
    QString out;
    int next = 0;
    for (const QChar c : sql) {
        if (c != QLatin1Char('?')) {
            out += c;
            continue;
        }
        // QList::value gives a default QVariant once the question marks outnumber the values; its
        // text is empty, so such a ? leaves nothing in the output.
        const QVariant value = values.value(next++);
        // For example "F_a = ? AND F_b = ?" with a date of 2020-01-05 and the string it's gives
        // "F_a = '2020-01-05' AND F_b = 'it''s'"; other types, numbers among them, go in by
        // toString without quotes.
        if (value.typeId() == QMetaType::QDate)
            out += QLatin1Char('\'') + value.toDate().toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('\'');
        else if (value.typeId() == QMetaType::QString)
            out += QLatin1Char('\'') + value.toString().replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
        else
            out += value.toString();
    }
    return out;
}
