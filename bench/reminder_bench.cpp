// The business reminders on the large demo database (CORVALIN_BENCH_DB or CORVALIN_BENCH_PG), on
// the demo's last day. One iteration of BM_Reminder_Open is what the window does on opening: read
// the three grid layouts and open the three lists (each its first rows). The single lists are
// measured with the days ahead and the period a shop opens with (1) and with the widest ones.
//
// Each list's plan (EXPLAIN QUERY PLAN on SQLite, EXPLAIN on PostgreSQL) is written to stderr the
// first time it runs.

#include "data/ini_file.h"
#include "data/data_module.h"
#include "data/database.h"
#include "data/record_set.h"
#include "data/messenger.h"
#include "stats/reminder_lists.h"

#include "bench_database.h"

#include <benchmark/benchmark.h>

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <string>

namespace {

// The lists ask nothing; should anything ask, the answer is no.
class SilentMessenger final : public Messenger {
public:
    int show(const QString&, Kind kind) override { return kind == Question ? No : 0; }
};

// A data module on the shared demo database, with a config.ini of its own.
struct Shop {
    explicit Shop(Database& db) : module(db, messenger, config, home.path()) {}

    QTemporaryDir home;
    IniFile config;
    SilentMessenger messenger;
    DataModule module;
};

DataModule* shop(benchmark::State& state)
{
    static std::unique_ptr<Shop> shared;
    Database* db = benchDatabase(state);
    if (!db)
        return nullptr;
    if (!shared)
        shared = std::make_unique<Shop>(*db);
    return &shared->module;
}

void printPlanOnce(Database& db, const std::string& name, const SqlStatement& statement)
{
    static QSet<QString> printed;
    if (printed.contains(QString::fromStdString(name)))
        return;
    printed.insert(QString::fromStdString(name));
    std::fprintf(stderr, "-- plan of %s\n", name.c_str());
    // Not prepared: PostgreSQL cannot prepare an EXPLAIN.
    QSqlQuery plan(db.connection());
    if (!plan.exec(db.dialect().queryPlan(withValuesWrittenIn(statement.sql, statement.values)))) {
        std::fprintf(stderr, "   (no plan: %s)\n", plan.lastError().text().toUtf8().constData());
        return;
    }
    while (plan.next())
        std::fprintf(stderr, "   %s\n",
                     plan.value(plan.record().count() - 1).toString().toUtf8().constData());
}

struct Case {
    const char* name;
    ReminderLists::List list;
    int days;   // days ahead of the installation and repair lists
    int period; // maintenance period in months
};

const Case kCases[] = {
    {"Installation_1Day", ReminderLists::Installation, 1, 1},
    {"Installation_31Days", ReminderLists::Installation, 31, 1},
    {"Repair_1Day", ReminderLists::Repair, 1, 1},
    {"Repair_31Days", ReminderLists::Repair, 31, 1},
    {"Maintenance_Every1Month", ReminderLists::Maintenance, 1, 1},
    {"Maintenance_Every12Months", ReminderLists::Maintenance, 1, 12},
};

void openList(benchmark::State& state, const Case& c)
{
    DataModule* data = shop(state);
    if (!data)
        return;
    const QDate today = demoLastDay(data->db());
    data->login().reminderMonths = c.period;
    const ReminderValues values{c.days, c.days, today};
    printPlanOnce(data->db(), c.name,
                  ReminderLists::statement(c.list, data->db().dialect(), values, today, c.period));
    RecordSet records;
    for (auto _ : state) {
        if (!ReminderLists::open(*data, c.list, values, today, records)) {
            state.SkipWithError(records.lastError().toStdString().c_str());
            return;
        }
        benchmark::DoNotOptimize(records.rowCountLoaded());
    }
    records.fetchAll();
    state.counters["rows"] = double(records.rowCount());
}

// The window's opening with the settings a shop starts with.
void BM_Reminder_Open(benchmark::State& state)
{
    DataModule* data = shop(state);
    if (!data)
        return;
    const QDate today = demoLastDay(data->db());
    data->login().reminderMonths = 1;
    const ReminderValues values{1, 1, today};
    RecordSet lists[ReminderLists::Count];
    for (auto _ : state) {
        for (int i = 0; i < ReminderLists::Count; ++i) {
            const auto list = ReminderLists::List(i);
            const auto columns = ReminderLists::columns(data->db(), list, data->login());
            if (!columns || !ReminderLists::open(*data, list, values, today, lists[i])) {
                state.SkipWithError("a reminder list did not open");
                return;
            }
            benchmark::DoNotOptimize(columns->size());
            benchmark::DoNotOptimize(lists[i].rowCountLoaded());
        }
    }
}
BENCHMARK(BM_Reminder_Open)->Unit(benchmark::kMillisecond);

[[maybe_unused]] const bool kRegistered = [] {
    for (const Case& c : kCases) {
        benchmark::RegisterBenchmark((std::string("BM_Reminder_") + c.name).c_str(),
                                     [c](benchmark::State& state) { openList(state, c); })
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

} // namespace
