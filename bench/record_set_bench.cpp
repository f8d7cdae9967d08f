// Opening the order list: RecordSet against a plain QSqlQuery on the large demo database
// named by CORVALIN_BENCH_DB (made by "corvalin demo").

#include "data/connection_settings.h"
#include "data/database.h"
#include "data/database_opener.h"
#include "data/record_set.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <memory>
#include <string>

namespace {

// The whole order table in code order. All four benchmarks use it, so RecordSet and QSqlQuery read
// the same rows.
const QString kSql = QStringLiteral("select * from t_client order by F_code");
// Roughly one screen of rows, which is what the two OpenFirst100 benchmarks read.
constexpr int kFirstRows = 100;

// Shared by every benchmark in the process. openError keeps the first failure, so later benchmarks
// skip at once instead of trying again.
std::unique_ptr<Database> openedDatabase;
std::string openError;

void closeBenchDatabase()
{
    openedDatabase.reset();
}

// Opens the database once for every benchmark; nothing, with the reason given to the
// benchmark, when it is not there.
Database* benchDatabase(benchmark::State& state)
{
    if (!openedDatabase && openError.empty()) {
        const QString path = qEnvironmentVariable("CORVALIN_BENCH_DB");
        if (path.isEmpty()) {
            openError =
                "CORVALIN_BENCH_DB is not set: make a database with 'corvalin demo --sqlite FILE' and name it there";
        } else if (!QFileInfo::exists(path)) {
            openError = "CORVALIN_BENCH_DB names no file: " + path.toStdString();
        } else {
            ConnectionSettings settings;
            settings.sqliteFile = path;
            auto db = std::make_unique<Database>();
            QString error;
            if (DatabaseOpener::open(*db, settings, /*createIfMissing*/ false, &error) !=
                DatabaseOpener::Result::Opened) {
                openError = "cannot open " + path.toStdString() + ": " + error.toStdString();
            } else {
                // The database is kept only once it has opened. A failure leaves openedDatabase
                // empty and the reason in openError.
                openedDatabase = std::move(db);
                // Close before the application object goes, while the driver is still there.
                qAddPostRoutine(closeBenchDatabase);
            }
        }
    }
    if (!openedDatabase)
        state.SkipWithError(openError.c_str());
    return openedDatabase.get();
}

// Reports values read per iteration rather than in total. For example, 3 iterations of 100 rows by
// 20 columns give 6000 / 3 = 2000. qMax keeps the divisor at 1 when a skip happens before any
// iteration.
void reportValues(benchmark::State& state, qint64 values)
{
    state.counters["values"] =
        benchmark::Counter(double(values) / double(qMax<qint64>(1, state.iterations())));
}

void BM_RecordSet_OpenFirst100(benchmark::State& state)
{
    Database* db = benchDatabase(state);
    if (!db)
        return;
    qint64 values = 0;
    std::string error;
    // With an argument of 0, the record set keeps its own chunk size.
    const int chunk = int(state.range(0));
    for (auto _ : state) {
        RecordSet records;
        if (chunk > 0)
            records.setChunkSize(chunk);
        if (!records.open(*db, kSql)) {
            error = "RecordSet::open failed: " + records.lastError().toStdString();
            state.SkipWithError(error.c_str());
            break;
        }
        // Fetches chunk after chunk until 100 rows are loaded or the result runs out. With chunk
        // 100, this matches what the plain query reads.
        while (records.rowCountLoaded() < kFirstRows && records.canFetchMore(QModelIndex()))
            records.fetchMore(QModelIndex());
        // A table shorter than 100 rows reads only the rows it has.
        const int rows = qMin(kFirstRows, records.rowCountLoaded());
        const int columns = records.fieldCount();
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < columns; ++column) {
                QVariant value = records.value(row, column);
                benchmark::DoNotOptimize(value);
            }
        }
        values += qint64(rows) * columns;
    }
    reportValues(state, values);
}

void BM_QSqlQuery_OpenFirst100(benchmark::State& state)
{
    Database* db = benchDatabase(state);
    if (!db)
        return;
    qint64 values = 0;
    std::string error;
    for (auto _ : state) {
        // A forward-only query reads each row once without keeping it for moving back, which makes
        // it the plain baseline.
        QSqlQuery query(db->connection());
        query.setForwardOnly(true);
        if (!query.exec(kSql)) {
            error = "the query failed: " + query.lastError().text().toStdString();
            state.SkipWithError(error.c_str());
            break;
        }
        const int columns = query.record().count();
        int rows = 0;
        // Stops after 100 rows, leaving the rest of the result unread.
        while (rows < kFirstRows && query.next()) {
            for (int column = 0; column < columns; ++column) {
                QVariant value = query.value(column);
                benchmark::DoNotOptimize(value);
            }
            ++rows;
        }
        values += qint64(rows) * columns;
    }
    reportValues(state, values);
}

// Reading the whole list is what sorting in memory costs first; shown for scale.
void BM_RecordSet_FetchAll(benchmark::State& state)
{
    Database* db = benchDatabase(state);
    if (!db)
        return;
    std::string error;
    qint64 rows = 0;
    for (auto _ : state) {
        RecordSet records;
        // Either step can fail. Both report through lastError.
        if (!records.open(*db, kSql) || !records.fetchAll()) {
            error = "RecordSet failed: " + records.lastError().toStdString();
            state.SkipWithError(error.c_str());
            break;
        }
        // Summed over iterations, then divided by the iteration count for the per-iteration rows
        // counter.
        rows += records.rowCountLoaded();
    }
    state.counters["rows"] = benchmark::Counter(double(rows) / double(qMax<qint64>(1, state.iterations())));
}

void BM_QSqlQuery_ReadAll(benchmark::State& state)
{
    Database* db = benchDatabase(state);
    if (!db)
        return;
    std::string error;
    qint64 rows = 0;
    for (auto _ : state) {
        QSqlQuery query(db->connection());
        query.setForwardOnly(true);
        if (!query.exec(kSql)) {
            error = "the query failed: " + query.lastError().text().toStdString();
            state.SkipWithError(error.c_str());
            break;
        }
        const int columns = query.record().count();
        while (query.next()) {
            for (int column = 0; column < columns; ++column) {
                QVariant value = query.value(column);
                benchmark::DoNotOptimize(value);
            }
            ++rows;
        }
    }
    state.counters["rows"] = benchmark::Counter(double(rows) / double(qMax<qint64>(1, state.iterations())));
}

} // namespace

// Argument: rows per chunk, 0 for the record set's own default; 100 reads what the plain
// query reads.
BENCHMARK(BM_RecordSet_OpenFirst100)
    ->ArgName("chunk")
    ->Arg(0)
    ->Arg(100)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
// Real time counts the whole wall-clock time of an iteration, waiting on the database file
// included, not only the thread's CPU time.
BENCHMARK(BM_QSqlQuery_OpenFirst100)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_RecordSet_FetchAll)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_QSqlQuery_ReadAll)->Unit(benchmark::kMillisecond)->UseRealTime();
