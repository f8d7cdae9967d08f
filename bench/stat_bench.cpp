// The statistics members' queries on the large demo database (CORVALIN_BENCH_DB or
// CORVALIN_BENCH_PG), with the filters a window opens with and with its broadest ones. Each
// member is measured twice: "Query" is what the window's 查询 does (count, then the first rows;
// a grouped result is read whole), "ReadAll" also reads every row, as `corvalin stat` does.
//
// With CORVALIN_BENCH_SQL_DIR set, each case also writes its statement with the values written
// in (<case>.sql), for bench/compare_stats_shell.sh to time the same statement in sqlite3.
//
// BM_Chart_N_* runs the N-th stored customer statistic of the chart window (cfg_stat) the same way.

#include "data/database.h"
#include "data/record_set.h"
#include "data/sql_value.h"
#include "data/stored_query.h"
#include "stats/customer_chart.h"
#include "stats/stat_members.h"
#include "stats/stat_run.h"
#include "stats/stat_values.h"

#include "bench_database.h"

#include <benchmark/benchmark.h>

#include <QDate>
#include <QDir>
#include <QFile>

#include <functional>
#include <string>

namespace {

using Adjust = std::function<void(const StatMember&, StatValues&)>;

struct Case {
    const char* member;
    const char* name;
    Adjust adjust;
    int reminderMonths = 1;
};

void untickAll(const StatMember&, StatValues& values)
{
    for (StatValues::Range& range : values.ranges)
        range.fromTicked = range.toTicked = false;
}

// Every date and every radio item.
void broadest(const StatMember& member, StatValues& values)
{
    untickAll(member, values);
    for (int group = 0; group < member.choices.size(); ++group)
        values.choices[group] = member.choices.at(group).itemIndex(QStringLiteral("全部"));
}

Adjust withText(const char* label, const char* text, const Adjust& first = {})
{
    return [=](const StatMember& member, StatValues& values) {
        if (first)
            first(member, values);
        values.texts[member.filterIndex(QString::fromUtf8(label))] = QString::fromUtf8(text);
    };
}

const Case kCases[] = {
    {"TfrmBYdetailTJ", "Default_N1", {}},
    {"TfrmBYdetailTJ", "Served_N3", withText("状态", "已服务"), 3},
    {"TfrmSPdetailTj", "Default", {}},
    {"TfrmSPdetailTj", "Broadest", broadest},
    {"TfrmSPdetailTj", "AllDates_GoodsName", withText("商品名称", "空调", broadest)},
    {"TfrmSPtotalTj", "Default", {}},
    {"TfrmSPtotalTj", "Broadest", broadest},
    {"TfrmHFdetailTj", "Default", {}},
    {"TfrmHFdetailTj", "Broadest", broadest},
    {"TfrmHFdetailTj", "AllDates_Phone", withText("固定电话", "010", broadest)},
    {"TfrmFWitemDetailTJ", "Default", {}},
    {"TfrmFWitemDetailTJ", "Broadest", broadest},
    {"TfrmFWitemDetailTJ", "AllDates_Item", withText("回访项目", "移机", broadest)},
    {"TfrmWXdetailTj", "Default", {}},
    {"TfrmWXdetailTj", "Broadest", broadest},
    {"TfrmWXdetailTj", "AllDates_Part", withText("配件名称", "压缩机", broadest)},
    {"TfrmWXtotalTJ", "Default", {}},
    {"TfrmWXtotalTJ", "Broadest", broadest},
    // No date range: the window opens on the whole catalogue and every movement.
    {"TfrmKCHPdetailTJ", "Default", {}},
    {"TfrmKCHPdetailTJ", "GoodsName", withText("商品名称", "空调")},
    {"TfrmHpJTHdetailTJ", "Default", {}},
    {"TfrmHpJTHdetailTJ", "Brand", withText("品牌", "海尔")},
    {"TfrmAZGtotalTj", "Default", {}},
    {"TfrmAZGtotalTj", "Broadest", broadest},
    {"TfrmAZGdetailTj", "Default", {}},
    {"TfrmAZGdetailTj", "Broadest", broadest},
    {"TfrmAZGdetailTj", "AllDates_Staff", withText("服务人员", "王", broadest)},
    {"TfrmFWitemTotalTJ", "Default", {}},
    {"TfrmFWitemTotalTJ", "Broadest", broadest},
    {"TfrmFWitemTotalTJ", "AllDates_Item", withText("回访项目", "移机", broadest)},
};

StatValues valuesOf(Database& db, const Case& c, const StatMember& member)
{
    StatValues values = StatValues::opening(member, demoLastDay(db));
    if (c.adjust)
        c.adjust(member, values);
    return values;
}

void writeShellStatement(const std::string& name, const QString& sql, const QVariantList& values)
{
    const QString folder = qEnvironmentVariable("CORVALIN_BENCH_SQL_DIR");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    QFile file(QDir(folder).filePath(QString::fromStdString(name) + QStringLiteral(".sql")));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write((withValuesWrittenIn(sql, values) + QStringLiteral(";\n")).toUtf8());
}

void writeShellStatement(const std::string& name, const StatStatement& statement)
{
    writeShellStatement(name, statement.listSql(), statement.values);
}

void runCase(benchmark::State& state, const Case& c, bool readAll, const std::string& name)
{
    Database* db = benchDatabase(state);
    if (!db)
        return;
    const StatMember& member = *StatMembers::find(QString::fromLatin1(c.member));
    const StatValues values = valuesOf(*db, c, member);
    if (!readAll)
        writeShellStatement(name, StatRun::statement(member, values, db->dialect(), c.reminderMonths));
    RecordSet records;
    qint64 rows = 0;
    for (auto _ : state) {
        QString error;
        const auto count = StatRun::open(*db, member, values, c.reminderMonths, records, &error);
        if (!count || (readAll && !records.fetchAll())) {
            state.SkipWithError((error.isEmpty() ? records.lastError() : error).toStdString().c_str());
            return;
        }
        rows = *count;
        benchmark::DoNotOptimize(records.rowCountLoaded());
    }
    state.counters["rows"] = double(rows);
}

// The customer statistics chart: each statistic stored in the database, for the dates the window
// opens with (this month) and for every date (the from-picker unticked). Each is its whole run:
// the statement read, checked and run read-only, every row read, the slices made.
void runChart(benchmark::State& state, const QString& name, bool everyDate, const std::string& benchName)
{
    Database* db = benchDatabase(state);
    if (!db)
        return;
    StatValues::Range dates = CustomerChart::openingDates(demoLastDay(*db));
    dates.fromTicked = !everyDate;
    const auto text = db->scalar(QStringLiteral("SELECT F_SQLtext FROM cfg_stat WHERE F_Name = ? ORDER BY F_ID"), {name});
    const auto bound = StoredQuery::bind(text ? text->toString() : QString(),
                                         {{QStringLiteral("fromDate"), dates.fromBound().toString(Qt::ISODate)},
                                          {QStringLiteral("toDate"), dates.toBound().toString(Qt::ISODate)}},
                                         nullptr);
    if (bound)
        writeShellStatement(benchName, bound->sql, bound->values);
    RecordSet list;
    qint64 slices = 0;
    for (auto _ : state) {
        const CustomerChart::Result result = CustomerChart::run(*db, name, dates, list);
        if (!result.ok) {
            state.SkipWithError(result.error.toStdString().c_str());
            return;
        }
        slices = result.slices.size();
    }
    state.counters["rows"] = double(slices);
}

// The statistics a new database holds (the large demo database has the same).
const char* const kChartStatistics[] = {"服务类型", "区域", "购买地点", "销售人员"};

[[maybe_unused]] const bool kRegistered = [] {
    for (int i = 0; i < int(std::size(kChartStatistics)); ++i) {
        const QString name = QString::fromUtf8(kChartStatistics[i]);
        for (const bool everyDate : {false, true}) {
            const std::string benchName =
                "BM_Chart_" + std::to_string(i + 1) + (everyDate ? "_AllDates" : "_ThisMonth");
            benchmark::RegisterBenchmark(benchName.c_str(), [name, everyDate, benchName](benchmark::State& state) {
                runChart(state, name, everyDate, benchName);
            })->Unit(benchmark::kMillisecond);
        }
    }
    for (const Case& c : kCases) {
        const std::string base = std::string("BM_Stat_") + c.member + "_" + c.name;
        benchmark::RegisterBenchmark((base + "/Query").c_str(),
                                     [c, base](benchmark::State& state) { runCase(state, c, false, base); })
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((base + "/ReadAll").c_str(),
                                     [c, base](benchmark::State& state) { runCase(state, c, true, base); })
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

} // namespace
