// The main order list as a user meets it on the large demo shop: opening every order of ten
// years, and a title click that sorts the whole list. Each reports the resident memory of the
// program once the list stands (run one benchmark per process to compare memory figures).

#include "app/main_list_query.h"
#include "data/database.h"
#include "data/record_set.h"

#include "bench_database.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QRegularExpression>

namespace {

double residentMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    static const QRegularExpression rss(QStringLiteral("VmRSS:\\s+(\\d+)"));
    const auto match = rss.match(QString::fromLatin1(status.readAll()));
    return match.hasMatch() ? match.captured(1).toDouble() / 1024.0 : 0;
}

MainListFilter allOfTenYears(Database& db)
{
    MainListFilter filter;
    filter.to = demoLastDay(db);
    filter.from = filter.to.addYears(-10);
    filter.status = MainListFilter::Status::All;
    return filter;
}

// 全部 over ten years: the count and the first screen.
void BM_List_OpenAllTenYears(benchmark::State& state)
{
    Database* db = benchDatabase(state);
    if (!db)
        return;
    const MainListFilter filter = allOfTenYears(*db);
    RecordSet records;
    for (auto _ : state) {
        QString error;
        if (!MainListQuery::open(*db, filter, records, &error)) {
            state.SkipWithError(error.toStdString().c_str());
            return;
        }
        benchmark::DoNotOptimize(records.value(0, 0));
    }
    state.counters["rows"] = double(records.rowCountLoaded());
    state.counters["rss_MB"] = residentMegabytes();
}
BENCHMARK(BM_List_OpenAllTenYears)->Unit(benchmark::kMillisecond);

// A title click on the open list of every order: from the click to the sorted first screen.
void sortOnce(benchmark::State& state, const QString& field, bool resort)
{
    Database* db = benchDatabase(state);
    if (!db)
        return;
    const MainListFilter filter = allOfTenYears(*db);
    RecordSet records;
    bool ascending = true;
    for (auto _ : state) {
        state.PauseTiming();
        if (!resort || !records.isOpen()) {
            QString error;
            if (!MainListQuery::open(*db, filter, records, &error)) {
                state.SkipWithError(error.toStdString().c_str());
                return;
            }
        }
        state.ResumeTiming();
        records.setSort({{field, ascending}});
        benchmark::DoNotOptimize(records.value(0, 0));
        if (resort)
            ascending = !ascending;
    }
    state.counters["rss_MB"] = residentMegabytes();
}

void BM_List_SortByTitle(benchmark::State& state, const char* field)
{
    sortOnce(state, QString::fromLatin1(field), false);
}
BENCHMARK_CAPTURE(BM_List_SortByTitle, client, "F_client")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_List_SortByTitle, buyDate, "F_buyDate")->Unit(benchmark::kMillisecond);

// Clicking the same title again: the list is sorted already, the other way round.
void BM_List_Resort(benchmark::State& state)
{
    sortOnce(state, QStringLiteral("F_client"), true);
}
BENCHMARK(BM_List_Resort)->Unit(benchmark::kMillisecond);

// Typing in the list of every order a name that no order starts with: the grid's incremental
// search looks through the whole list. /chunks reads on chunk by chunk and compares as it goes
// (what the grid did before readUntil); /column looks at the unread rows by the name alone.
void BM_List_IncrementalSearchNoMatch(benchmark::State& state, bool byColumn)
{
    Database* db = benchDatabase(state);
    if (!db)
        return;
    const MainListFilter filter = allOfTenYears(*db);
    RecordSet records;
    const auto matches = [](const QVariant& value) {
        return value.toString().startsWith(QStringLiteral("无此顾客"), Qt::CaseInsensitive);
    };
    for (auto _ : state) {
        state.PauseTiming();
        QString error;
        if (!MainListQuery::open(*db, filter, records, &error)) {
            state.SkipWithError(error.toStdString().c_str());
            return;
        }
        const int column = records.fieldIndex(QStringLiteral("F_client"));
        state.ResumeTiming();
        int found = -1;
        if (byColumn) {
            found = records.readUntil(column, matches);
        } else {
            for (int row = 0; found < 0; ++row) {
                if (row == records.rowCountLoaded()) {
                    if (!records.canFetchMore({}))
                        break;
                    records.fetchMore({});
                }
                if (matches(records.value(row, column)))
                    found = row;
            }
        }
        benchmark::DoNotOptimize(found);
    }
    state.counters["rss_MB"] = residentMegabytes();
}
BENCHMARK_CAPTURE(BM_List_IncrementalSearchNoMatch, chunks, false)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_List_IncrementalSearchNoMatch, column, true)->Unit(benchmark::kMillisecond);

} // namespace
