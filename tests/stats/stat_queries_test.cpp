/*
 * Checks the statistics members' queries on small seeded databases, once for each engine that
 * INSTANTIATE_ENGINES supplies. Each test seeds orders, goods lines, visits or repairs through
 * RecordRows or RepairTestData. It then takes a member's opening values from StatTest::opening and
 * changes ticks, texts or choices. Finally it compares one listed column with the expected list,
 * order included. Together the cases fix ticked date bounds, text filter matching, the maintenance
 * period arithmetic, the five visit charge slots, summary grouping, the repair window's opening
 * state and how StatRun::open reports a failure.
 */
#include "support/test_database.h"

#include "data/sql_value.h"
#include "records/record_rows.h"
#include "records/repair_test_data.h"
#include "stat_test_support.h"

#include <QDate>

#include <optional>

using StatTest::listed;

namespace {

// One row of the range table: an empty optional stands for an unticked bound, and expected is the
// F_client column in the order listed.
struct RangeCase {
    const char* name;
    std::optional<QDate> from; // ticked when set
    std::optional<QDate> to;
    QStringList expected;
};

// label names the filter as StatTest::setText looks it up, text is typed exactly as given, spaces
// and wildcards included, and expected is the F_client column in order.
struct FilterCase {
    const char* label;
    const char* text;
    QStringList expected;
};

} // namespace

// Fixture over EngineTest, whose db() is the database every test seeds; addInstalledOrder is
// shared by the range test and the goods summary test.
class StatQueriesTest : public EngineTest {
protected:
    // An order set up on `setup` with one goods line.
    void addInstalledOrder(const QString& code, const QDate& setup, const SqlValues& fields = {})
    {
        // The caller's fields are appended after the setup date, so the summary test can give the
        // same order a place, status or position.
        SqlValues order = {{"F_setupDate", setup}};
        order << fields;
        RecordRows::addOrder(db(), code, order);
        // Every installed order gets this same single goods line, amount 1 at 2000, so a summary
        // group of n orders sums to n and n * 2000.
        RecordRows::addLine(db(), code, {{"F_HPcode", "000001"}, {"F_HPname", "空调"}, {"F_amount", 1.0},
                                         {"F_price", 2000.0}, {"F_totalprice", 2000.0}});
    }
};

TEST_P(StatQueriesTest, OnlyTheTickedBoundsOfARangeRestrictAndAnUntickedFromKeepsRowsWithoutADate)
{
    // Three orders, set up on 10 May, with no date and on 20 June; the unticked case lists them as
    // 00000002, 00000001, 00000003, the dateless order first.
    addInstalledOrder("00000001", QDate(2024, 5, 10));
    // The dateless order stays listed while From is unticked, even with To ticked at 31 May, and
    // drops out as soon as From is ticked.
    addInstalledOrder("00000002", SqlDates::noDate());
    addInstalledOrder("00000003", QDate(2024, 6, 20));
    const StatMember& member = StatTest::member("TfrmSPdetailTj");

    // The last case sets From and To to the same 10 May and still lists 00000001, so both bounds
    // are inclusive.
    const RangeCase cases[] = {
        {"both unticked", {}, {}, {"顾客00000002", "顾客00000001", "顾客00000003"}},
        {"from ticked", QDate(2024, 1, 1), {}, {"顾客00000001", "顾客00000003"}},
        {"to ticked", {}, QDate(2024, 5, 31), {"顾客00000002", "顾客00000001"}},
        {"both ticked", QDate(2024, 5, 1), QDate(2024, 5, 31), {"顾客00000001"}},
        {"one inclusive day", QDate(2024, 5, 10), QDate(2024, 5, 10), {"顾客00000001"}},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh opening values for each case, so ticks set by an earlier case cannot carry over.
        StatValues values = StatTest::opening(member);
        // Only the first range is changed; any other range keeps its opening state.
        StatValues::Range& range = values.ranges.first();
        range.fromTicked = c.from.has_value();
        range.from = c.from.value_or(QDate(2030, 1, 1)); // an unticked picker's date does not count
        range.toTicked = c.to.has_value();
        // Unticked bounds get far-off dates, 2030 for From and 1990 for To, which would exclude
        // every row if applied, so a passing case shows they are ignored.
        range.to = c.to.value_or(QDate(1990, 1, 1));
        EXPECT_EQ(listed(db(), member, values, "F_client"), c.expected);
    }
}

TEST_P(StatQueriesTest, FiltersMatchAsTheirTableSaysAndTypedWildcardsStayWildcards)
{
    // Return visits, one per customer, on successive days so that the list's order is known.
    const struct {
        // Each name is written to both F_client and F_FWemp, so whichever of the two a name filter
        // reads, the F_client column shows who matched.
        const char* code;
        const char* client;
        const char* phone;
        const char* place;
    } customers[] = {
        {"00000001", "张三", "010-62345678", "\\\\总店\\东城分店"},
        {"00000002", "小张", "8010-1234", "\\\\总店"},
        {"00000003", "O'Brien", "021-555", "网店"},
        {"00000004", "张", "010", "ABC商场"},
    };
    // Visit dates run 1 to 4 May in array order, which fixes the listed order; after C++ escaping
    // the first place is \\总店\东城分店 and the second \\总店.
    int day = 1;
    for (const auto& c : customers) {
        RecordRows::addOrder(db(), c.code,
                             {{"F_client", c.client}, {"F_FWemp", c.client}, {"F_phone", c.phone},
                              {"F_buyAddress", c.place}});
        RecordRows::addVisit(db(), c.code, {{"F_HFdate", QDate(2024, 5, day++)}, {"F_HFemp", "王"}});
    }
    const StatMember& member = StatTest::member("TfrmHFdetailTj");
    // Array order, the same as visit-date order, used by the case where the filter removes nobody.
    const QStringList everyone = {"张三", "小张", "O'Brien", "张"};

    // 张_ shows a wildcard within starts-with: 张三 has one character after 张, plain 张 has none and
    // 小张 does not start with 张; the backslash case types \总店, which lies inside both \\总店 places.
    const FilterCase cases[] = {
        {"服务人员", "张", {"张三", "张"}},             // starts with, not 小张
        {"服务人员", "  张 ", {"张三", "张"}},          // trimmed
        {"服务人员", "   ", everyone},                  // spaces alone are no filter
        {"服务人员", "%张", {"张三", "小张", "张"}},     // a typed % is a wildcard
        {"服务人员", "张_", {"张三"}},                  // so is _
        {"顾客名称", "'", {"O'Brien"}},                 // a quote is just a character
        {"购买地点", "分店", {"张三"}},                 // contains
        {"购买地点", "abc", {"张"}},                    // letter case is ignored
        {"购买地点", "\\总店", {"张三", "小张"}},        // tree paths with backslashes
        {"固定电话", "010", {"张三", "张"}},            // a telephone prefix, not 8010
    };
    for (const FilterCase& c : cases) {
        // The typed text is traced between brackets so leading and trailing spaces show in a
        // failure message.
        SCOPED_TRACE(std::string(c.label) + " = [" + c.text + "]");
        StatValues values = StatTest::opening(member);
        // With the opening ticks cleared by untickAll, the expected lists depend on the text
        // filter alone.
        StatTest::untickAll(values);
        StatTest::setText(values, member, c.label, c.text);
        EXPECT_EQ(listed(db(), member, values, "F_client"), c.expected);
    }
}

TEST_P(StatQueriesTest, MaintenanceListsOrdersAWholeNonZeroMultipleOfThePeriodFromTheMonth)
{
    // F_awokeDate, and the months from it to May 2024.
    const struct {
        // months is (2024 - year) * 12 + 5 - month: 1901-08-15 gives 123 * 12 - 3 = 1473 = 3 *
        // 491, while the 0 for 1901-08-14 and for noDate marks a date that is not set.
        const char* code;
        QDate base;
        int months;
    } orders[] = {
        {"00000001", QDate(2024, 2, 29), 3},   {"00000002", QDate(2023, 11, 1), 6},
        {"00000003", QDate(2024, 8, 31), -3},  {"00000004", QDate(2024, 5, 31), 0},
        {"00000005", QDate(2024, 6, 1), -1},   {"00000006", SqlDates::noDate(), 0},
        {"00000007", QDate(1901, 8, 14), 0},   {"00000008", QDate(1901, 8, 15), 1473},
    };
    // Setup dates 1 to 8 January 2020 follow array order, the order the expected lists keep.
    int day = 1;
    for (const auto& o : orders)
        RecordRows::addOrder(db(), o.code, {{"F_awokeDate", o.base}, {"F_setupDate", QDate(2020, 1, day++)}});
    const StatMember& member = StatTest::member("TfrmBYdetailTJ");
    StatValues values = StatTest::opening(member);
    // Only the month counts: 2024-05-31 gives 0 and 2024-06-01 gives -1, whatever the day.
    values.month = QDate(2024, 5, 20);

    // The status is not tested (the orders are not served); 1901-08-14 counts as not set.
    EXPECT_EQ(listed(db(), member, values, "F_code", 3), (QStringList{"00000001", "00000002", "00000003", "00000008"}));
    // F_num is the signed month count itself, not a number of periods.
    EXPECT_EQ(listed(db(), member, values, "F_num", 3), (QStringList{"3", "6", "-3", "1473"}));
    const QStringList everyOtherMonth = {"00000001", "00000002", "00000003", "00000005", "00000008"};
    // With period 1 every non-zero count is listed, adding 00000005 at -1 and still leaving out
    // the zero count and both unset dates.
    EXPECT_EQ(listed(db(), member, values, "F_code", 1), everyOtherMonth);
    // A garbled period of 0 counts as 1 instead of dividing by zero.
    EXPECT_EQ(listed(db(), member, values, "F_code", 0), everyOtherMonth);

    // The status filter empties the list because none of these orders has that status.
    StatTest::setText(values, member, "状态", "已服务");
    EXPECT_EQ(listed(db(), member, values, "F_code", 1), QStringList());
}

TEST_P(StatQueriesTest, AChargeItemIsFoundInAnyOfTheFiveSlots)
{
    // Order N puts its item in slot N only, 安装费 in odd slots and 材料费 in even ones, so a
    // contains-match on 安装 finds orders 1, 3 and 5.
    for (int slot = 1; slot <= 5; ++slot) {
        const QString code = QStringLiteral("0000000%1").arg(slot);
        RecordRows::addOrder(db(), code);
        RecordRows::addVisit(db(), code,
                             {{"F_HFdate", QDate(2024, 5, slot)},
                              {QStringLiteral("F_HFitem%1").arg(slot), slot % 2 ? "安装费" : "材料费"},
                              {QStringLiteral("F_HFprice%1").arg(slot), 50.0}});
    }
    const StatMember& member = StatTest::member("TfrmFWitemDetailTJ");
    StatValues values = StatTest::opening(member);
    StatTest::setText(values, member, "回访项目", "安装");
    EXPECT_EQ(listed(db(), member, values, "F_client"), (QStringList{"顾客00000001", "顾客00000003", "顾客00000005"}));
}

TEST_P(StatQueriesTest, TheGoodsSummaryHasOneRowPerGoodsAndOrderAttributes)
{
    // Orders 1 and 2 differ only in setup date and share one group; order 3 differs in place and
    // order 4 in status and position.
    addInstalledOrder("00000001", QDate(2024, 5, 2), {{"F_buyAddress", "总店"}, {"F_status", "已服务"}});
    addInstalledOrder("00000002", QDate(2024, 5, 3), {{"F_buyAddress", "总店"}, {"F_status", "已服务"}});
    addInstalledOrder("00000003", QDate(2024, 5, 4), {{"F_buyAddress", "分店"}, {"F_status", "已服务"}});
    addInstalledOrder("00000004", QDate(2024, 5, 5), {{"F_buyAddress", "总店"}, {"F_setupPOS", "客厅"}});
    const StatMember& member = StatTest::member("TfrmSPtotalTj");
    const StatValues values = StatTest::opening(member);
    // Same goods: the two orders alike are summed; another place, or another status and
    // position, makes a row of its own. Groups come in the order of their keys.
    EXPECT_EQ(listed(db(), member, values, "F_buyAddress"), (QStringList{"分店", "总店", "总店"}));
    EXPECT_EQ(listed(db(), member, values, "F_status"), (QStringList{"已服务", "已服务", "未服务"}));
    // The shared group of orders 1 and 2 sums to amount 2 and 4000.
    EXPECT_EQ(listed(db(), member, values, "F_amount"), (QStringList{"1", "2", "1"}));
    EXPECT_EQ(listed(db(), member, values, "F_totalprice"), (QStringList{"2000", "4000", "2000"}));
}

TEST_P(StatQueriesTest, ARepairWindowAsItOpensListsThisMonthsRepairsInWarranty)
{
    const QDate noDate = SqlDates::noDate();
    // One order carries five repairs, each differing from 10000001 in a single field that decides
    // whether it is listed.
    RepairTestData::addOrder(db(), "00000001");
    // Reported this month, in warranty, visited later and not repaired yet: listed.
    RepairTestData::addRepair(db(), "00000001", "10000001",
                              {{"F_BXdate", QDate(2024, 5, 10)}, {"F_SMtime", QDate(2024, 6, 30)}, {"F_XFdate", noDate}});
    RepairTestData::addRepair(db(), "00000001", "10000002", {{"F_BXdate", QDate(2024, 5, 11)}, {"F_BXflag", "保外"}});
    RepairTestData::addRepair(db(), "00000001", "10000003", {{"F_BXdate", QDate(2024, 4, 30)}});
    // A repair without a repair date (NULL) never satisfies that range, ticked or not.
    RepairTestData::addRepair(db(), "00000001", "10000004", {{"F_BXdate", QDate(2024, 5, 12)}, {"F_XFdate", QVariant()}});
    RepairTestData::addRepair(db(), "00000001", "10000005",
                              {{"F_BXdate", QDate(2024, 5, 13)}, {"F_XFdate", QDate(2024, 5, 14)}, {"F_WXflag", 2}});
    RepairTestData::addPart(db(), "10000005", "压缩机", 1, 300);

    const StatMember& member = StatTest::member("TfrmWXdetailTj");
    const StatValues opened = StatTest::opening(member);
    // The opening values list 10000001 and 10000005; 10000002 is 保外, 10000003 was reported in
    // April and 10000004 has a NULL repair date.
    EXPECT_EQ(listed(db(), member, opened, "F_WXcode"), (QStringList{"10000001", "10000005"}));

    StatValues repaired = opened;
    // Ticking just the From bound of the third range drops 10000001, whose F_XFdate is noDate, and
    // keeps 10000005, repaired on 14 May.
    repaired.ranges[2].fromTicked = true; // 维修日期 from the first of the month only
    EXPECT_EQ(listed(db(), member, repaired, "F_WXcode"), QStringList{"10000005"});

    StatValues state = opened;
    // The choice is passed exactly as written, spaces included; it keeps 10000001, which is not
    // repaired, and drops 10000005, whose F_WXflag is 2.
    StatTest::choose(state, member, "维修状态", "未 服 务");
    EXPECT_EQ(listed(db(), member, state, "F_WXcode"), QStringList{"10000001"});
    // Choosing again on the same values replaces the earlier choice, which leaves only 10000005.
    StatTest::choose(state, member, "维修状态", "已服务");
    EXPECT_EQ(listed(db(), member, state, "F_WXcode"), QStringList{"10000005"});

    StatValues warranty = opened;
    // 全部 brings back 10000002, the 保外 repair that the opening warranty choice left out.
    StatTest::choose(warranty, member, "维修类别", "全部");
    EXPECT_EQ(listed(db(), member, warranty, "F_WXcode"), (QStringList{"10000001", "10000002", "10000005"}));

    StatValues parts = opened;
    // A part-name filter keeps only repairs with a matching part row; 10000005 has 压缩机, and 电机
    // matches no part, so the list is empty.
    StatTest::setText(parts, member, "配件名称", "压缩");
    EXPECT_EQ(listed(db(), member, parts, "F_WXcode"), QStringList{"10000005"});
    StatTest::setText(parts, member, "配件名称", "电机");
    EXPECT_EQ(listed(db(), member, parts, "F_WXcode"), QStringList());
}

TEST_P(StatQueriesTest, TheRepairSummarySumsEachGroupOverTheReportedRange)
{
    RepairTestData::addOrder(db(), "00000001");
    const struct {
        const char* code;
        const char* staff;
        double parts;
        double wage;
    } repairs[] = {{"10000001", "李", 100, 30}, {"10000002", "李", 50, 20}, {"10000003", "王", 10, 5}};
    for (const auto& r : repairs) {
        RepairTestData::addRepair(db(), "00000001", r.code,
                                  {{"F_FWemp", r.staff}, {"F_PJtotalprice", r.parts}, {"F_XZprice", r.wage}});
    }
    const StatMember& member = StatTest::member("TfrmWXtotalTJ");
    StatValues values = StatTest::opening(member);
    StatTest::untickAll(values);
    // Both of 李's repairs fall into one row, parts 100 + 50 = 150 and wage 30 + 20 = 50, and 王
    // keeps 10 and 5.
    EXPECT_EQ(listed(db(), member, values, "F_FWemp"), (QStringList{"李", "王"}));
    EXPECT_EQ(listed(db(), member, values, "F_PJtotalprice"), (QStringList{"150", "10"}));
    EXPECT_EQ(listed(db(), member, values, "F_XZprice"), (QStringList{"50", "5"}));
}

TEST_P(StatQueriesTest, AFailedQueryClosesTheResultAndSaysWhy)
{
    const StatMember& member = StatTest::member("TfrmHFdetailTj");
    // Dropping the visits table makes the member's statement fail on the database.
    ASSERT_TRUE(db().exec("drop table t_HFrec"));
    RecordSet records;
    QString error;
    // A failed open gives a false result, a non-empty error and a closed RecordSet.
    EXPECT_FALSE(StatRun::open(db(), member, StatTest::opening(member), 1, records, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(records.isOpen());

    // A member described before its computation is built.
    StatMember notYet = StatTest::member("TfrmKCHPdetailTJ");
    // A member whose build is null is refused before any statement runs, with the error naming
    // 尚未提供.
    notYet.build = nullptr;
    EXPECT_FALSE(StatRun::open(db(), notYet, StatTest::opening(notYet), 1, records, &error));
    EXPECT_TRUE(error.contains("尚未提供"));
}

// Runs every test above once per engine.
INSTANTIATE_ENGINES(StatQueriesTest);
