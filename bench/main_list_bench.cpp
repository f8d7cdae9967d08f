// Re-querying the main order list as the filters change, on the large demo database named by
// CORVALIN_BENCH_DB (made by "corvalin demo"). One iteration is what the window does for one
// change: build the statement and open the list (its first chunk); BM_MainListCounted_ also
// counts the rows where the window counts them after showing the list.

#include "app/main_list_query.h"
#include "data/connection_settings.h"
#include "data/database.h"
#include "data/database_opener.h"
#include "data/record_set.h"
#include "data/sql_value.h"

#include "bench_database.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDate>

#include <functional>
#include <memory>
#include <string>

namespace {

// Ten years back from the demo's last day covers all of it.
MainListFilter tenYears(Database& db)
{
    MainListFilter filter;
    filter.to = demoLastDay(db);
    filter.from = filter.to.addYears(-10);
    filter.status = MainListFilter::Status::All;
    return filter;
}

// Starts from the ten-year filter for every status and adds one search. The field is found by its
// title as written, spaces included, and the value is the text typed so far. Both arrive as UTF-8
// literals.
MainListFilter typed(Database& db, const char* field, const char* value)
{
    MainListFilter filter = tenYears(db);
    filter.searchField = MainListQuery::searchFieldIndex(QString::fromUtf8(field));
    filter.searchValue = QString::fromUtf8(value);
    return filter;
}

// To the first screen: the statement, the list's first chunk and, when few orders match, their
// count. With `count`, the count that follows when many match (what the status bar waits for).
void requery(benchmark::State& state, const std::function<MainListFilter(Database&)>& makeFilter, bool count)
{
    Database* db = benchDatabase(state);
    if (!db)
        return;
    // Built once, before the timed loop, so each iteration times only the statement and the open.
    const MainListFilter filter = makeFilter(*db);
    RecordSet records;
    // These keep the last iteration's result for the counters reported after the loop.
    qint64 rows = 0;
    bool counted = true;
    for (auto _ : state) {
        QString error;
        const auto opened = MainListQuery::open(*db, filter, records, &error);
        if (!opened) {
            state.SkipWithError(error.toStdString().c_str());
            return;
        }
        // open gives a row count only when it counted the rows itself. An empty count means the
        // count was left for later.
        counted = opened->rows.has_value();
        // In the Counted variant, the later count runs inside the timed loop. A failed count shows
        // as -1.
        if (count && !counted)
            rows = MainListQuery::countRows(*db, filter).value_or(-1);
        else
            rows = opened->rows.value_or(0);
        // Keeps the open's result in use so that the call cannot be dropped.
        benchmark::DoNotOptimize(records.rowCountLoaded());
    }
    // Outside the timing, the uncounted variant still counts once so that the rows counter shows
    // the match total. counted_later is 1 whenever open left the count for later.
    if (!counted && !count)
        rows = MainListQuery::countRows(*db, filter).value_or(-1);
    state.counters["rows"] = double(rows);
    state.counters["counted_later"] = counted ? 0 : 1;
}

// Times filling one value list, found by its title. The values counter is the length of the last
// list read.
void fillValueList(benchmark::State& state, const char* listType)
{
    Database* db = benchDatabase(state);
    if (!db)
        return;
    const int type = MainListQuery::listTypeIndex(QString::fromUtf8(listType));
    qsizetype values = 0;
    for (auto _ : state) {
        const auto list = MainListQuery::values(*db, type);
        // An empty result means the query failed, and the database's last error gives the reason.
        if (!list) {
            state.SkipWithError(db->lastError().toStdString().c_str());
            return;
        }
        values = list->size();
    }
    state.counters["values"] = double(values);
}

// A benchmark name suffix and a function that builds the filter from the open database, because
// the dates come from the demo's last day.
struct Case {
    const char* name;
    std::function<MainListFilter(Database&)> filter;
};

// Each entry is one user action on the window. Any field a case does not set keeps
// MainListFilter's default.
const Case kCases[] = {
    {"Start_NotServed_ThisMonth",
     [](Database& db) {
         MainListFilter f;
         f.to = demoLastDay(db);
         // Runs from the first day of the last day's month up to the last day. The status is not
         // set, so it keeps the filter's default.
         f.from = QDate(f.to.year(), f.to.month(), 1);
         return f;
     }},
    {"All_TenYears", [](Database& db) { return tenYears(db); }},
    {"Served_TenYears",
     [](Database& db) {
         MainListFilter f = tenYears(db);
         f.status = MainListFilter::Status::Served;
         return f;
     }},
    {"InService_TenYears",
     [](Database& db) {
         MainListFilter f = tenYears(db);
         f.status = MainListFilter::Status::InService;
         return f;
     }},
    {"OpenDateRange_All",
     [](Database& db) {
         MainListFilter f = tenYears(db);
         // Uses SqlDates' open-range bounds in place of the ten-year ones.
         f.from = SqlDates::openRangeStart();
         f.to = SqlDates::openRangeEnd();
         return f;
     }},
    // Typing a customer's name, one keystroke at a time.
    {"Type_Client_1", [](Database& db) { return typed(db, "顾客姓名", "王"); }},
    {"Type_Client_2", [](Database& db) { return typed(db, "顾客姓名", "王建"); }},
    {"Type_Client_3", [](Database& db) { return typed(db, "顾客姓名", "王建国"); }},
    {"Type_Client_NoMatch", [](Database& db) { return typed(db, "顾客姓名", "无此顾客"); }},
    {"Type_MobilePhone_3", [](Database& db) { return typed(db, "移动电话", "138"); }},
    {"Type_MobilePhone_8", [](Database& db) { return typed(db, "移动电话", "13800138"); }},
    {"Type_FixedPhone", [](Database& db) { return typed(db, "固定电话", "010-7"); }},
    {"Type_Address", [](Database& db) { return typed(db, "家庭地址", "望春园"); }},
    {"Type_Opinion", [](Database& db) { return typed(db, "顾客意见", "满意"); }},
    {"Type_OrderCode", [](Database& db) { return typed(db, "单据编号", "0001"); }},
    {"Type_GoodsName_1", [](Database& db) { return typed(db, "商品名称", "冰"); }},
    {"Type_GoodsName_3", [](Database& db) { return typed(db, "商品名称", "冰箱"); }},
    {"Type_GoodsName_NoMatch", [](Database& db) { return typed(db, "商品名称", "无此商品"); }},
    {"Type_GoodsType", [](Database& db) { return typed(db, "商品类型", "空调\\挂"); }},
    {"Type_BarCode", [](Database& db) { return typed(db, "条    码", "690150"); }},
    {"ValueList_Area",
     [](Database& db) {
         MainListFilter f = tenYears(db);
         // A value-list choice is the list type, found by the same title as in kValueLists, plus
         // one value from that list.
         f.listType = MainListQuery::listTypeIndex(QStringLiteral("区    域"));
         f.listValue = QStringLiteral("朝阳区");
         return f;
     }},
    {"ValueList_GoodsName",
     [](Database& db) {
         MainListFilter f = tenYears(db);
         f.listType = MainListQuery::listTypeIndex(QStringLiteral("商品名称"));
         f.listValue = QStringLiteral("美的变频挂机空调");
         return f;
     }},
    {"ValueList_Brand",
     [](Database& db) {
         MainListFilter f = tenYears(db);
         f.listType = MainListQuery::listTypeIndex(QStringLiteral("品    牌"));
         f.listValue = QStringLiteral("美的");
         return f;
     }},
    {"Tree_Store",
     [](Database& db) {
         MainListFilter f = tenYears(db);
         // The C++ literal gives two backslashes before the store name. The counter case below
         // adds one backslash and the counter under the store.
         f.purchasePlace = QStringLiteral("\\\\总店");
         return f;
     }},
    {"Tree_Counter",
     [](Database& db) {
         MainListFilter f = tenYears(db);
         f.purchasePlace = QStringLiteral("\\\\天津分店\\空调柜台");
         return f;
     }},
    {"OwnOrdersOnly_All",
     [](Database& db) {
         MainListFilter f = tenYears(db);
         // Sets the flag together with the operator name it comes with.
         f.ownOrdersOnly = true;
         f.operatorName = QStringLiteral("苏浩");
         return f;
     }},
};

// List titles passed to listTypeIndex as written, inner spaces included.
const char* const kValueLists[] = {"区    域", "商品名称", "品    牌", "服务人员", "录入人员"};

// Runs while static objects are initialised, so the benchmarks exist before main runs them. The
// value itself is never read. Each case is registered twice, once as BM_MainList_ and once as
// BM_MainListCounted_. The filter function is captured by copy so that it outlives the loop
// variable.
[[maybe_unused]] const bool kRegistered = [] {
    for (const Case& c : kCases) {
        benchmark::RegisterBenchmark((std::string("BM_MainList_") + c.name).c_str(),
                                     [filter = c.filter](benchmark::State& state) { requery(state, filter, false); })
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("BM_MainListCounted_") + c.name).c_str(),
                                     [filter = c.filter](benchmark::State& state) { requery(state, filter, true); })
            ->Unit(benchmark::kMillisecond);
    }
    // One FillValueList benchmark per title, named with the title after a slash. The lambda keeps
    // the pointer to the string literal, which lives as long as the program.
    for (const char* type : kValueLists) {
        benchmark::RegisterBenchmark((std::string("BM_MainList_FillValueList/") + type).c_str(),
                                     [type](benchmark::State& state) { fillValueList(state, type); })
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

} // namespace
