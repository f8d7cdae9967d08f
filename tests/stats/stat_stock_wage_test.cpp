// The stock, wage and charge statistics: the rows their statements give, in their order, for
// small shops that show each rule.

#include "support/test_database.h"

#include "data/sql_value.h"
#include "records/record_rows.h"
#include "records/repair_test_data.h"
#include "stat_test_support.h"

#include <QDate>

#include <atomic>
#include <latch>
#include <thread>

namespace {

// Each row as "value|value|...": numbers in their shortest form, dates yyyy-MM-dd, "null" for
// no value (so that a zero total and an empty one differ).
QStringList rows(Database& db, const StatMember& member, const StatValues& values, const QStringList& fields)
{
    RecordSet records;
    QString error;
    const auto count = StatRun::open(db, member, values, 1, records, &error);
    EXPECT_TRUE(count.has_value()) << error.toStdString();
    if (!count || !records.fetchAll())
        return {};
    EXPECT_EQ(*count, records.rowCount());
    QStringList out;
    for (int row = 0; row < records.rowCount(); ++row) {
        QStringList cells;
        for (const QString& field : fields) {
            const QVariant value = records.value(row, field);
            if (value.isNull())
                cells << QStringLiteral("null");
            else if (value.typeId() == QMetaType::QDate)
                cells << value.toDate().toString(Qt::ISODate);
            else
                cells << value.toString();
        }
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

void addGoods(Database& db, const QString& code, const QString& name, double stock, double salePrice,
              double purchasePrice)
{
    ASSERT_TRUE(db.insert("t_goods", {{"F_code", code},
                                      {"F_name", name},
                                      {"F_type", "\\\\家电\\空调"},
                                      {"F_pinPai", "海尔"},
                                      {"F_unit", "台"},
                                      {"F_price1", salePrice},
                                      {"F_price2", purchasePrice},
                                      {"F_amount", stock}}))
        << db.lastError().toStdString();
}

void addMovement(Database& db, const QString& goods, const QDate& date, double amount, double purchasePrice,
                 int kind)
{
    ASSERT_TRUE(db.insert("t_goodJHrec", {{"F_GoodCode", goods},
                                          {"F_editDate", date},
                                          {"F_amount", amount},
                                          {"F_price2", purchasePrice},
                                          {"F_OperFlag", kind}}))
        << db.lastError().toStdString();
}

// An order bought on `bought` with one goods line.
void addSale(Database& db, const QString& order, const QString& status, const QDate& bought,
             const QString& goods, double amount, double total)
{
    RecordRows::addOrder(db, order, {{"F_status", status}, {"F_buyDate", bought}});
    RecordRows::addLine(db, order, {{"F_HPcode", goods}, {"F_amount", amount}, {"F_totalprice", total}});
}

} // namespace

class StatStockTest : public EngineTest {
protected:
    // Air conditioners: stock 7, sold at 300, bought at 5; received 10 and returned 3 at 5, sold 2
    // for 200 on a served order. Remotes: stock 4 at 2 and nothing else. A receipt of a goods code
    // no longer in the catalogue. Sales of orders not served yet.
    void SetUp() override
    {
        EngineTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        addGoods(db(), "000001", "空调", 7, 300, 5);
        addGoods(db(), "000002", "遥控器", 4, 20, 2);
        addMovement(db(), "000001", QDate(2024, 5, 1), 10, 5, 1);
        addMovement(db(), "000001", QDate(2024, 5, 2), 3, 5, -1);
        addMovement(db(), "999999", QDate(2024, 4, 30), 1, 9, 1);
        addSale(db(), "00000001", "已服务", QDate(2024, 5, 3), "000001", 2, 200);
        addSale(db(), "00000002", "正在服务", QDate(2024, 5, 4), "000001", 1, 100);
        addSale(db(), "00000003", "未服务", QDate(2024, 5, 5), "000002", 1, 20);
    }
};

TEST_P(StatStockTest, TheStockSummaryListsEveryItemWithItsTotalsOfReceiptsReturnsAndServedSales)
{
    const StatMember& member = StatTest::member("TfrmKCHPdetailTJ");
    const QStringList fields = {"F_code", "F_amount",    "F_totalprice", "F_enter", "F_out",
                                "F_sale", "F_salePrice", "F_beginPrice", "F_begin", "F_rate"};
    // The item without movements has zero totals, not empty ones; the unknown goods code and the
    // sales of orders not served yet count nowhere.
    EXPECT_EQ(rows(db(), member, StatTest::opening(member), fields),
              (QStringList{"000001|7|35|10|3|2|200|600|null|0", "000002|4|8|0|0|0|0|0|null|0"}));

    StatValues values = StatTest::opening(member);
    StatTest::setText(values, member, "商品名称", "遥控");
    EXPECT_EQ(rows(db(), member, values, {"F_code"}), QStringList{"000002"});
}

TEST_P(StatStockTest, TheMovementListShowsEveryReceiptReturnAndServedSaleNewestFirst)
{
    const StatMember& member = StatTest::member("TfrmHpJTHdetailTJ");
    const QStringList fields = {"F_editDate", "F_flag", "F_code", "F_name", "F_amount", "F_totalprice"};
    // A sale is dated by its order's purchase date and valued at its line amount; the receipt of
    // a goods code no longer in the catalogue keeps its row, with empty goods columns.
    EXPECT_EQ(rows(db(), member, StatTest::opening(member), fields),
              (QStringList{"2024-05-03|3|000001|空调|-2|-200", "2024-05-02|2|000001|空调|-3|-15",
                           "2024-05-01|1|000001|空调|10|50", "2024-04-30|1|null|null|1|9"}));

    // Any goods filter drops that row, even one that matches everything.
    StatValues values = StatTest::opening(member);
    StatTest::setText(values, member, "商品编号", "%");
    EXPECT_EQ(rows(db(), member, values, {"F_flag"}), (QStringList{"3", "2", "1"}));
    StatTest::setText(values, member, "商品编号", "");
    StatTest::setText(values, member, "货品类型", "空调");
    EXPECT_EQ(rows(db(), member, values, {"F_flag"}), (QStringList{"3", "2", "1"}));

    // The kind shows as a word, and returns and sales are drawn in red.
    const struct {
        QVariant flag;
        const char* word;
    } kinds[] = {{1, "进货"}, {2, "退货"}, {3, "销售"}, {4, "销退"}, {5, ""}, {QVariant(), ""}};
    for (const auto& kind : kinds)
        EXPECT_EQ(member.displayWord("f_flag", kind.flag), QString::fromUtf8(kind.word)) << kind.word;
    EXPECT_FALSE(member.displayWord("F_amount", 1).has_value());
    EXPECT_EQ(member.rowColours, StatMember::RowColours::NegativeQuantity);
    for (const auto& [amount, red] :
         {std::pair{-3.0, true}, {-0.6, true}, {-0.5, false}, {0.0, false}, {10.0, false}})
        EXPECT_EQ(StatMember::isNegativeQuantity(amount), red) << amount;
    EXPECT_FALSE(StatMember::isNegativeQuantity(QVariant()));
}

INSTANTIATE_ENGINES(StatStockTest);

class StatWageTest : public EngineTest {
protected:
    // An order set up on 2024-05-10 by A for 50, served; its repairs by B for 30 on the 12th and
    // by A for 20 on the 15th, both served.
    void SetUp() override
    {
        EngineTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        RepairTestData::addOrder(db(), "00000001",
                                 {{"F_client", "张三"},
                                  {"F_FWemp", "A"},
                                  {"F_FWprice", 50.0},
                                  {"F_FWtaidu", "满意"},
                                  {"F_setupDate", QDate(2024, 5, 10)},
                                  {"F_status", "已服务"}});
        RepairTestData::addRepair(db(), "00000001", "10000001",
                                  {{"F_FWemp", "B"},
                                   {"F_XZprice", 30.0},
                                   {"F_FWtaidu", "满意"},
                                   {"F_SMtime", QDate(2024, 5, 12)},
                                   {"F_WXflag", 2}});
        RepairTestData::addRepair(db(), "00000001", "10000002",
                                  {{"F_FWemp", "A"},
                                   {"F_XZprice", 20.0},
                                   {"F_FWtaidu", "满意"},
                                   {"F_SMtime", QDate(2024, 5, 15)},
                                   {"F_WXflag", 2}});
    }

    StatValues served(const StatMember& member)
    {
        StatValues values = StatTest::opening(member);
        StatTest::choose(values, member, "状态", "已服务");
        return values;
    }
};

TEST_P(StatWageTest, EachStaffMemberEarnsTheWagesOfHisOrdersAndRepairs)
{
    const StatMember& total = StatTest::member("TfrmAZGtotalTj");
    EXPECT_EQ(rows(db(), total, served(total), {"F_FWemp", "F_XZprice", "F_count", "F_code"}),
              (QStringList{"A|70|2|", "B|30|1|"}));

    const StatMember& detail = StatTest::member("TfrmAZGdetailTj");
    const QStringList fields = {"F_code", "F_FWemp", "F_FWdate", "F_FWtaidu", "F_xzPrice", "F_client"};
    EXPECT_EQ(rows(db(), detail, served(detail), fields),
              (QStringList{"00000001|A|2024-05-10|满意|50|张三", "00000001|A|2024-05-15|满意|20|张三",
                           "00000001|B|2024-05-12|满意|30|张三"}));

    // A's repair on the day of the order, with the same attitude, joins the order's row.
    ASSERT_TRUE(
        db().exec("UPDATE t_WXrec SET F_SMtime = ? WHERE F_WXcode = '10000002'", {QDate(2024, 5, 10)}));
    EXPECT_EQ(rows(db(), detail, served(detail), fields),
              (QStringList{"00000001|A|2024-05-10|满意|70|张三", "00000001|B|2024-05-12|满意|30|张三"}));
    // The staff box filters the repairs by their own staff member.
    StatValues onlyB = served(detail);
    StatTest::setText(onlyB, detail, "服务人员", "B");
    EXPECT_EQ(rows(db(), detail, onlyB, {"F_FWemp", "F_xzPrice"}), QStringList{"B|30"});
}

TEST_P(StatWageTest, TheStatusItemTheDateRangeAndMissingNamesDecideWhatCounts)
{
    // Not served yet, without a staff name (empty text on the order, none on the repair), in May;
    // and an order set up in April, with a repair by the same man in April, his name typed in
    // lower case.
    RepairTestData::addOrder(
        db(), "00000002",
        {{"F_FWemp", ""}, {"F_FWprice", 15.0}, {"F_setupDate", QDate(2024, 5, 3)}, {"F_status", "未服务"}});
    RepairTestData::addRepair(
        db(), "00000002", "10000003",
        {{"F_FWemp", QVariant()}, {"F_XZprice", 5.0}, {"F_SMtime", QDate(2024, 5, 4)}, {"F_WXflag", 0}});
    RepairTestData::addOrder(
        db(), "00000003",
        {{"F_FWemp", "C"}, {"F_FWprice", 40.0}, {"F_setupDate", QDate(2024, 4, 30)}, {"F_status", "已服务"}});
    RepairTestData::addRepair(
        db(), "00000003", "10000004",
        {{"F_FWemp", "c"}, {"F_XZprice", 10.0}, {"F_SMtime", QDate(2024, 4, 29)}, {"F_WXflag", 2}});
    const StatMember& member = StatTest::member("TfrmAZGtotalTj");
    const QStringList fields = {"F_FWemp", "F_XZprice", "F_count"};

    // As the window opens: not served yet, this month.
    EXPECT_EQ(rows(db(), member, StatTest::opening(member), fields), QStringList{"|20|2"});

    StatValues all = StatTest::opening(member);
    StatTest::choose(all, member, "状态", "全  部");
    EXPECT_EQ(rows(db(), member, all, fields), (QStringList{"|20|2", "A|70|2", "B|30|1"}));
    StatTest::untickAll(all);
    EXPECT_EQ(rows(db(), member, all, fields), (QStringList{"|20|2", "A|70|2", "B|30|1", "C|50|2"}));
}

TEST_P(StatWageTest, ARepairWhoseOrderIsGoneCountsUntilACustomerFilterIsSet)
{
    RepairTestData::addRepair(
        db(), "99999999", "10000009",
        {{"F_FWemp", "B"}, {"F_XZprice", 7.0}, {"F_SMtime", QDate(2024, 5, 13)}, {"F_WXflag", 2}});
    const StatMember& total = StatTest::member("TfrmAZGtotalTj");
    EXPECT_EQ(rows(db(), total, served(total), {"F_FWemp", "F_XZprice", "F_count"}),
              (QStringList{"A|70|2", "B|37|2"}));

    // In the detail it has no order code and no customer, and comes first.
    const StatMember& detail = StatTest::member("TfrmAZGdetailTj");
    EXPECT_EQ(rows(db(), detail, served(detail), {"F_code", "F_FWemp", "F_xzPrice", "F_client"}).first(),
              "null|B|7|null");

    for (const char* label : {"顾客姓名", "区域", "购买地点"}) {
        SCOPED_TRACE(label);
        StatValues filtered = served(total);
        StatTest::setText(filtered, total, label, "%");
        EXPECT_EQ(rows(db(), total, filtered, {"F_FWemp", "F_XZprice"}), (QStringList{"A|70", "B|30"}));
    }
}

INSTANTIATE_ENGINES(StatWageTest);

class StatChargeTest : public EngineTest {};

TEST_P(StatChargeTest, ChargesAreSummedPerItemOverTheFiveSlotsOfTheVisitsInTheRange)
{
    // Set up in April, visited in May: the visit date decides.
    RecordRows::addOrder(db(), "00000001", {{"F_setupDate", QDate(2024, 4, 2)}, {"F_area", "海淀"}});
    RecordRows::addOrder(db(), "00000002", {{"F_setupDate", QDate(2024, 5, 2)}, {"F_area", "朝阳"}});
    RecordRows::addVisit(db(), "00000001",
                         {{"F_HFdate", QDate(2024, 5, 4)},
                          {"F_HFitem1", "安装费"},
                          {"F_HFprice1", 50.0},
                          {"F_HFitem2", "材料费"},
                          {"F_HFprice2", 20.0},
                          {"F_HFitem3", ""},
                          {"F_HFitem4", ""},
                          {"F_HFitem5", ""}});
    // An item in the third slot; a price without an item in the first makes no row.
    RecordRows::addVisit(db(), "00000002",
                         {{"F_HFdate", QDate(2024, 5, 6)},
                          {"F_HFitem1", QVariant()},
                          {"F_HFprice1", 5.0},
                          {"F_HFitem3", "安装费"},
                          {"F_HFprice3", 30.0}});
    RecordRows::addVisit(db(), "00000002",
                         {{"F_HFdate", QDate(2024, 4, 30)}, {"F_HFitem1", "安装费"}, {"F_HFprice1", 100.0}});
    const StatMember& member = StatTest::member("TfrmFWitemTotalTJ");
    const QStringList fields = {"F_HFitem", "F_HFprice", "F_code"};

    EXPECT_EQ(rows(db(), member, StatTest::opening(member), fields),
              (QStringList{"安装费|80|", "材料费|20|"}));

    StatValues item = StatTest::opening(member);
    StatTest::setText(item, member, "回访项目", "安装");
    EXPECT_EQ(rows(db(), member, item, fields), QStringList{"安装费|80|"});

    StatValues area = StatTest::opening(member);
    StatTest::setText(area, member, "区域", "海淀");
    EXPECT_EQ(rows(db(), member, area, fields), (QStringList{"安装费|50|", "材料费|20|"}));

    StatValues everyDate = StatTest::opening(member);
    StatTest::untickAll(everyDate);
    EXPECT_EQ(rows(db(), member, everyDate, fields), (QStringList{"安装费|180|", "材料费|20|"}));
}

INSTANTIATE_ENGINES(StatChargeTest);

class StatConcurrencyTest : public EngineTest {};

// Two workstations compute the stock summary and the wage summary at the same moment, each many
// times over: every result is exactly its own.
TEST_P(StatConcurrencyTest, TwoConnectionsComputingAtOnceEachGetTheirOwnResult)
{
    addGoods(db(), "000001", "空调", 7, 300, 5);
    addMovement(db(), "000001", QDate(2024, 5, 1), 10, 5, 1);
    addSale(db(), "00000001", "已服务", QDate(2024, 5, 3), "000001", 2, 200);
    RepairTestData::addRepair(
        db(), "00000001", "10000001",
        {{"F_FWemp", "B"}, {"F_XZprice", 30.0}, {"F_SMtime", QDate(2024, 5, 12)}, {"F_WXflag", 2}});
    const StatMember& stock = StatTest::member("TfrmKCHPdetailTJ");
    const StatMember& wages = StatTest::member("TfrmAZGtotalTj");
    StatValues wageValues = StatTest::opening(wages);
    StatTest::choose(wageValues, wages, "状态", "全  部");
    const QStringList stockFields = {"F_code", "F_enter", "F_sale"};
    const QStringList wageFields = {"F_FWemp", "F_XZprice", "F_count"};
    const QStringList stockExpected = rows(db(), stock, StatTest::opening(stock), stockFields);
    const QStringList wageExpected = rows(db(), wages, wageValues, wageFields);
    ASSERT_EQ(stockExpected, QStringList{"000001|10|2"});
    ASSERT_EQ(wageExpected, QStringList{"B|30|1"});

    const ConnectionSettings settings = database().settings();
    constexpr int kRuns = 25;
    std::latch start(2);
    std::atomic<int> wrong{0};
    const auto workstation = [&](const StatMember& member, const StatValues& values,
                                 const QStringList& fields, const QStringList& expected) {
        Database own;
        if (!own.open(settings)) {
            ++wrong;
            start.arrive_and_wait();
            return;
        }
        start.arrive_and_wait();
        for (int i = 0; i < kRuns; ++i) {
            if (rows(own, member, values, fields) != expected)
                ++wrong;
        }
    };
    std::thread first(workstation, std::cref(stock), StatTest::opening(stock), stockFields, stockExpected);
    std::thread second(workstation, std::cref(wages), wageValues, wageFields, wageExpected);
    first.join();
    second.join();
    EXPECT_EQ(wrong.load(), 0);
}

INSTANTIATE_ENGINES(StatConcurrencyTest);
