#include "bench_database.h"

#include "data/connection_settings.h"
#include "data/database.h"
#include "data/database_opener.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFileInfo>

#include <memory>
#include <optional>
#include <string>

namespace {

std::unique_ptr<Database> shared;
std::string openError;

// Closed before the application object goes, which the SQL drivers need.
void closeShared()
{
    shared.reset();
}

} // namespace

// CORVALIN_BENCH_PG ("host=127.0.0.1 port=5432 user=postgres dbname=shop_demo") names a
// PostgreSQL demo database instead.
std::optional<ConnectionSettings> postgresSettings()
{
    const QString text = qEnvironmentVariable("CORVALIN_BENCH_PG").trimmed();
    if (text.isEmpty())
        return std::nullopt;
    ConnectionSettings settings;
    settings.engine = ConnectionSettings::Engine::Postgres;
    for (const QString& part : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString key = part.section(QLatin1Char('='), 0, 0).toLower();
        const QString value = part.section(QLatin1Char('='), 1);
        if (key == QLatin1String("host"))
            settings.host = value;
        else if (key == QLatin1String("port"))
            settings.port = value.toInt();
        else if (key == QLatin1String("user"))
            settings.user = value;
        else if (key == QLatin1String("password"))
            settings.password = value;
        else if (key == QLatin1String("dbname"))
            settings.databaseName = value;
    }
    return settings;
}

Database* benchDatabase(benchmark::State& state)
{
    if (!shared && openError.empty()) {
        const QString path = qEnvironmentVariable("CORVALIN_BENCH_DB");
        const auto postgres = postgresSettings();
        if (!postgres && (path.isEmpty() || !QFileInfo::exists(path))) {
            openError = "CORVALIN_BENCH_DB names no database: generate one with corvalin_demo";
        } else {
            ConnectionSettings settings;
            settings.sqliteFile = path;
            if (postgres)
                settings = *postgres;
            auto db = std::make_unique<Database>();
            QString error;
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
