// The statistics members' queries on the large demo database (CORVALIN_BENCH_DB or
// CORVALIN_BENCH_PG), with the filters a window opens with and with its broadest ones. Each
// member is measured twice: "Query" is what the window's 查询 does (count, then the first rows;
// a grouped result is read whole), "ReadAll" also reads every row, as `corvalin stat` does.
//
// With CORVALIN_BENCH_SQL_DIR set, each case also writes its statement with the values written
// in (<case>.sql), for bench/compare_stats_shell.sh to time the same statement in sqlite3.

#include "data/database.h"
#include "data/record_set.h"
#include "data/sql_value.h"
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
};

StatValues valuesOf(Database& db, const Case& c, const StatMember& member)
{
    StatValues values = StatValues::opening(member, demoLastDay(db));
    if (c.adjust)
        c.adjust(member, values);
    return values;
}

void writeShellStatement(const std::string& name, const StatStatement& statement)
{
    const QString folder = qEnvironmentVariable("CORVALIN_BENCH_SQL_DIR");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    QFile file(QDir(folder).filePath(QString::fromStdString(name) + QStringLiteral(".sql")));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write((withValuesWrittenIn(statement.listSql(), statement.values) + QStringLiteral(";\n")).toUtf8());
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

[[maybe_unused]] const bool kRegistered = [] {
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
