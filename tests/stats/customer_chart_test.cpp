/*
 * Tests CustomerChart. It lists the statistic names and counts customers. It runs a named
 * statement over a date range into pie slices, a total and a list, and builds a print request. Bad
 * statements are rejected with a message and change no data. The fixture stores 23 customers: 21
 * bought in May across six districts (6+5+4+3+2+1), one bought in April and one with no purchase
 * date.
 */
#include "support/test_database.h"

#include "data/record_set.h"
#include "support/scripted_messenger.h"
#include "data/sql_value.h"
#include "print/report.h"
#include "print/report_service.h"
#include "print/report_viewer.h"
#include "records/record_rows.h"
#include "stat_test_support.h"
#include "stats/customer_chart.h"
#include "support/source_tree.h"

namespace {

// Counts the previews it was asked to show.
class ViewerSpy final : public ReportViewer {
public:
    // Counts previews; the designer is never expected.
    void showPreview(const PreparedReport&) override { ++previews; }
    void showDesigner(Report&) override {}
    int previews = 0;
};

QStringList marks(const CustomerChart::Result& result)
{
    QStringList texts;
    for (const CustomerChart::Slice& slice : result.slices)
        texts << slice.markText();
    return texts;
}

} // namespace

class CustomerChartTest : public EngineTest {
protected:
    // Customers of May 2024 in six districts, six of the first down to one of the last; one
    // bought in April and one without a purchase date.
    void SetUp() override
    {
        EngineTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        const char* areas[] = {"海淀", "朝阳", "东城", "西城", "丰台", "通州"};
        int order = 0;
        for (int area = 0; area < 6; ++area) {
            for (int i = 0; i < 6 - area; ++i) {
                // Codes are zero-padded to eight digits. 海淀 gets 00000001–00000006 and 朝阳 starts
                // at 00000007, which the "半" statistic below relies on.
                RecordRows::addOrder(db(), QStringLiteral("%1").arg(++order, 8, 10, QLatin1Char('0')),
                                     {{"F_area", areas[area]}, {"F_buyDate", QDate(2024, 5, 1 + i)}});
            }
        }
        RecordRows::addOrder(db(), "00000100", {{"F_area", "海淀"}, {"F_buyDate", QDate(2024, 4, 30)}});
        // The no-date value is reached only when the from-picker is unticked.
        RecordRows::addOrder(db(), "00000101", {{"F_area", "海淀"}, {"F_buyDate", SqlDates::noDate()}});
    }

    void store(const QString& name, const QString& sql)
    {
        ASSERT_TRUE(db().insert("cfg_stat", {{"F_Name", name}, {"F_SQLtext", sql}}))
            << db().lastError().toStdString();
    }

    CustomerChart::Result run(const QString& name, const StatValues::Range& dates)
    {
        RecordSet list;
        return CustomerChart::run(db(), name, dates, list);
    }

    // The opening range runs from the first of the month to today; the test below pins it to May
    // 2024.
    const StatValues::Range kMay = CustomerChart::openingDates(StatTest::today());
};

TEST_P(CustomerChartTest, ListsTheStoredStatisticsAndCountsTheCustomers)
{
    store("", "select 1");
    store("区域", "select 'x' as F_name, 1 as F_num");
    ASSERT_TRUE(db().exec("INSERT INTO cfg_stat (F_SQLtext) VALUES ('select 2')"));
    // Four built-in statistics come first, then the stored names in order, keeping duplicates.
    // Rows with an empty or null name are not listed.
    EXPECT_EQ(CustomerChart::names(db()), (QStringList{"服务类型", "区域", "购买地点", "销售人员", "区域"}));
    // The count covers every customer, including the April and undated ones.
    EXPECT_EQ(CustomerChart::customerCountText(db()), "客户总数：23");

    EXPECT_EQ(kMay.fromBound(), QDate(2024, 5, 1));
    EXPECT_EQ(kMay.toBound(), StatTest::today());
    EXPECT_TRUE(kMay.fromTicked && kMay.toTicked);
}

TEST_P(CustomerChartTest, ChartsTheStatisticForTheTickedDates)
{
    // A second statistic of the same name: the first one stored runs.
    store("区域", "select 'x' as F_name, 1 as F_num");
    RecordSet list;
    const CustomerChart::Result may = CustomerChart::run(db(), "区域", kMay, list);
    ASSERT_TRUE(may.ok) << may.error.toStdString();
    EXPECT_EQ(may.chartTitle, "区域/客户数分析图");
    // Percentages have two decimals. For example, 海淀 has 6 of 21 customers, and 6/21 = 0.28571
    // gives "28.57 %"; 1/21 gives "4.76 %".
    EXPECT_EQ(marks(may), (QStringList{"海淀 28.57 %", "朝阳 23.81 %", "东城 19.05 %", "西城 14.29 %",
                                       "丰台 9.52 %", "通州 4.76 %"}));
    EXPECT_EQ(may.total, 21);
    EXPECT_EQ(list.rowCount(), 6);
    EXPECT_EQ(list.value(0, "F_num").toInt(), 6);

    // The unticked from-picker reaches back to the no-date value.
    StatValues::Range sinceEver = kMay;
    sinceEver.fromTicked = false;
    const CustomerChart::Result all = run("区域", sinceEver);
    ASSERT_TRUE(all.ok) << all.error.toStdString();
    // With the from date unticked, 海淀 counts 8: its six May customers plus the April and undated
    // ones.
    EXPECT_EQ(all.total, 23);
    EXPECT_EQ(all.slices.first().label, "海淀");
    EXPECT_EQ(all.slices.first().value, 8);

    // Percentages that come out whole.
    store("半", "select F_area as F_name, 1 as F_num from t_client where F_code in ('00000001', '00000007') "
                "order by F_code");
    // One of two customers gives exactly 50, shown without decimals.
    EXPECT_EQ(marks(run("半", kMay)), (QStringList{"海淀 50 %", "朝阳 50 %"}));
}

TEST_P(CustomerChartTest, AnEmptyResultClearsThePieAndPrintsNothing)
{
    const StatValues::Range later{QDate(2030, 1, 1), QDate(2030, 1, 31), true, true};
    RecordSet list;
    const CustomerChart::Result result = CustomerChart::run(db(), "区域", later, list);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_TRUE(result.slices.isEmpty());
    EXPECT_EQ(result.total, 0);
    EXPECT_EQ(result.chartTitle, "区域/客户数分析图");

    const ReportRequest request = CustomerChart::printRequest("区域", &list);
    EXPECT_EQ(request.templateName, "frStatFx.frf");
    EXPECT_EQ(request.captions,
              (QList<QPair<QString, QString>>{{"Memo1", "区域/客户数分析图"}, {"Memo2", "区域"}}));
    ScriptedMessenger messenger;
    ViewerSpy viewer;
    ReportService reports(deliveredTemplatesDir(), messenger, viewer);
    Report report;
    // An empty list prints nothing, opens no preview and shows no message.
    EXPECT_FALSE(reports.print(report, request));
    EXPECT_EQ(viewer.previews, 0);
    EXPECT_EQ(messenger.count(), 0);

    const QList<GridColumn> columns = CustomerChart::listColumns("区域");
    ASSERT_EQ(columns.size(), 2);
    EXPECT_EQ(columns.at(0).title, "区域");
    EXPECT_EQ(columns.at(0).footerValue, "合  计");
    EXPECT_EQ(columns.at(1).footer, GridColumn::Footer::Sum);
    // With no statistic name, the first column falls back to "项目名称".
    EXPECT_EQ(CustomerChart::listColumns(QString()).at(0).title, "项目名称");
}

TEST_P(CustomerChartTest, AStatementThatFailsWritesOrLacksItsColumnsGetsAClearMessageAndChangesNothing)
{
    const struct {
        const char* sql;
        const char* says;
    } cases[] = {
        {"delete from t_client", "不能执行"},
        {"select 1 as F_name, 1 as F_num; delete from t_client", "不能执行"},
        {"WITH x AS (SELECT 1) DELETE FROM t_client", "统计“坏”的语句"},
        {"update t_client set F_client = ''", "不能执行"},
        {"", "语句是空的"},
        {"select F_nothing as F_name, 1 as F_num from t_client", "执行失败"},
        {"select F_area as F_name from t_client", "F_name（项目名称）和 F_num（数量）"},
        {"select F_area as F_name, F_client as F_num from t_client", "F_num 列不是数字"},
        {"select F_area as F_name, count(*) as F_num from t_client where F_buyDate >= :since group by F_area",
         ":since"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        // The previous case's statement is removed first, because only the first stored statement
        // of a name runs.
        ASSERT_TRUE(db().exec("DELETE FROM cfg_stat WHERE F_Name = '坏'"));
        store("坏", QString::fromUtf8(c.sql));
        RecordSet list;
        const CustomerChart::Result result = CustomerChart::run(db(), "坏", kMay, list);
        EXPECT_FALSE(result.ok);
        EXPECT_TRUE(result.error.contains(QString::fromUtf8(c.says))) << result.error.toStdString();
        EXPECT_TRUE(result.slices.isEmpty());
        // On failure the title has no statistic name in front.
        EXPECT_EQ(result.chartTitle, "客户数分析图");
        EXPECT_FALSE(list.isOpen());
        EXPECT_EQ(CustomerChart::customerCountText(db()), "客户总数：23");
        // No case may have blanked a customer, not even the update.
        EXPECT_EQ(db().scalar("SELECT count(*) FROM t_client WHERE F_client = ''")->toInt(), 0);
    }
    // A name no longer stored has no statement.
    EXPECT_TRUE(run("不存在", kMay).error.contains("语句是空的"));
}

INSTANTIATE_ENGINES(CustomerChartTest);
