// The customer statistics chart as a person uses it: the shop's statistics listed, a click runs
// one for the dates, the pie and the list show it, and what cannot run is said and changes
// nothing.

#include "support/data_module_test.h"
#include "support/recording_viewer.h"
#include "support/source_tree.h"
#include "support/typing.h"

#include "data/data_services.h"
#include "records/record_rows.h"
#include "records/ticked_date_edit.h"
#include "stats/customer_chart_window.h"
#include "widgets/data_grid.h"

#include <QChart>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPieSeries>
#include <QPieSlice>
#include <QPushButton>
#include <QTest>

using Typing::child;

namespace {

// The dates come from the fixture's today. The first test expects the month start as the default
// from-date and today as the to-date.
const QDate kToday = DataModuleTest::today();
const QDate kMonthStart(kToday.year(), kToday.month(), 1);

// Groups the period's orders by service type under the aliases F_name and F_num, which the chart
// reads. The statistic named 缺少列 returns only F_client and is expected to be refused. For the
// seeded orders this gives 安装 3 and five other types 1 each, 8 in all.
const char* const kByType =
    "SELECT F_FWtype AS F_name, count(*) AS F_num FROM t_client "
    "WHERE F_buyDate >= :fromDate AND F_buyDate <= :toDate GROUP BY F_FWtype ORDER BY F_FWtype";

} // namespace

class CustomerChartWindowTest : public DataModuleTest {
protected:
    void SetUp() override
    {
        DataModuleTest::SetUp();
        // A skipped engine or a failed base setup leaves no database to seed, so setup stops here.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The shop's own statistics instead of the seeded ones.
        ASSERT_TRUE(db().exec("DELETE FROM cfg_stat"));
        addStatistic(1, "服务类别", kByType);
        // WHERE 1 = 0 makes this statement return no rows, while it still takes both date
        // parameters.
        addStatistic(2, "空的统计",
                     "SELECT F_client AS F_name, 1 AS F_num FROM t_client WHERE 1 = 0 "
                     "AND F_buyDate >= :fromDate AND F_buyDate <= :toDate");
        // A statement that writes; the refusal test checks that t_client still holds 9 rows after
        // it is clicked.
        addStatistic(3, "删除顾客", "DELETE FROM t_client");
        // A statistic with an empty name. The first test expects only four names listed, so this
        // one is left out of the list.
        addStatistic(4, "", "SELECT 1");
        addStatistic(5, "缺少列",
                     "SELECT F_client FROM t_client WHERE F_buyDate >= :fromDate AND "
                     "F_buyDate <= :toDate");
        // Six service types this month, and one order from long ago.
        const char* types[] = {"安装", "安装", "安装", "送货", "维修", "保养", "拆机", "移机"};
        // Codes 1 to 8 become 00000001 to 00000008. code % 5 spreads the buy dates over offsets of
        // 1, 2, 3, 4, 0, 1, 2 and 3 days from the month start.
        int code = 0;
        for (const char* type : types) {
            ++code;
            RecordRows::addOrder(db(), QString("%1").arg(code, 8, 10, QChar('0')),
                                 {{"F_FWtype", type}, {"F_buyDate", kMonthStart.addDays(code % 5)}});
        }
        // This order is dated 2020, outside the default range. It counts only once the from-date
        // is unticked, raising 安装 from 3 of 8 to 4 of 9.
        RecordRows::addOrder(db(), "00000100", {{"F_FWtype", "安装"}, {"F_buyDate", QDate(2020, 1, 1)}});
        // The print template is placed under Qr in the home folder, so Button1 has a template to
        // preview.
        ASSERT_TRUE(QDir(home.path()).mkpath("Qr"));
        QFile::copy(deliveredTemplatesDir() + "/frStatFx.frf", QDir(home.path()).filePath("Qr/frStatFx.frf"));
    }

    void TearDown() override
    {
        // The window is built on data(), so it is destroyed before the base teardown runs.
        window.reset();
        DataModuleTest::TearDown();
    }

    void addStatistic(int id, const QString& name, const QString& sql)
    {
        ASSERT_TRUE(db().insert("cfg_stat", {{"F_ID", id}, {"F_Name", name}, {"F_SQLtext", sql}}))
            << db().lastError().toStdString();
    }

    void open()
    {
        // Builds a new window for each call and hands it the recording viewer before start(), so
        // prints are counted. It then waits until the window is active so the mouse clicks reach
        // it.
        window = std::make_unique<CustomerChartWindow>(data());
        window->setReportViewer(viewer);
        window->start();
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    template <typename T> T* find(const QString& name) { return child<T>(window.get(), name); }
    QListWidget* names() { return find<QListWidget>("ListBox1"); }
    void clickName(const QString& name)
    {
        // Only an exact match counts. A missing name fails the test and returns from this helper
        // without clicking.
        const auto items = names()->findItems(name, Qt::MatchExactly);
        ASSERT_FALSE(items.isEmpty()) << name.toStdString();
        const QRect at = names()->visualItemRect(items.first());
        // Clicks the item's centre on the viewport as a user would, instead of setting the current
        // row directly.
        QTest::mouseClick(names()->viewport(), Qt::LeftButton, {}, at.center());
    }
    // The pie's slices as "label=value", sorted (the engines order Chinese text their own way).
    QStringList slices()
    {
        QStringList found;
        for (const QPieSlice* slice : window->pie()->slices())
            found << slice->label() + "=" + QString::number(slice->value());
        found.sort();
        return found;
    }
    QString title() { return window->chart()->title(); }

    RecordingViewer viewer;
    std::unique_ptr<CustomerChartWindow> window;
};

TEST_P(CustomerChartWindowTest, OpensWithTheStoredNamesAndRunsNothing)
{
    open();
    EXPECT_EQ(window->objectName(), "TfrmCltStatCx");
    EXPECT_EQ(window->windowTitle(), "客户统计分析");
    QStringList listed;
    for (int row = 0; row < names()->count(); ++row)
        listed << names()->item(row)->text();
    EXPECT_EQ(listed, QStringList({"服务类别", "空的统计", "删除顾客", "缺少列"}));
    // Nine orders were seeded, the 2020 one included, and this count does not depend on the date
    // range.
    EXPECT_EQ(find<QLabel>("pnlCount")->text(), "客户总数：9");
    for (const char* picker : {"dtpfromDate", "dtptoDate"})
        EXPECT_TRUE(find<TickedDateEdit>(picker)->isChecked()) << picker;
    EXPECT_EQ(find<TickedDateEdit>("dtpfromDate")->date(), kMonthStart);
    EXPECT_EQ(find<TickedDateEdit>("dtptoDate")->date(), kToday);
    EXPECT_EQ(title(), "客户数分析图");
    EXPECT_TRUE(slices().isEmpty());
    // Opening the window runs no statistic until one is clicked.
    EXPECT_FALSE(window->list().isOpen());
    // A date change without a chosen statistic runs nothing.
    find<TickedDateEdit>("dtpfromDate")->setChecked(false);
    EXPECT_FALSE(window->list().isOpen());
    EXPECT_EQ(shown(), QStringList());
}

TEST_P(CustomerChartWindowTest, AClickChartsTheMonthAndUntickingTheFromDateRunsAgainAtOnce)
{
    open();
    clickName("服务类别");
    EXPECT_EQ(title(), "服务类别/客户数分析图");
    // 3 of the 8 orders in range are 安装, which is 37.5 %. Each other type is 1 of 8, which is 12.5
    // %.
    QStringList expected = {"保养 12.5 %=1", "安装 37.5 %=3", "拆机 12.5 %=1",
                            "送货 12.5 %=1", "移机 12.5 %=1", "维修 12.5 %=1"};
    expected.sort();
    EXPECT_EQ(slices(), expected);
    auto* grid = find<DataGrid>("DBGridEh1");
    EXPECT_EQ(grid->gridColumn(0).title, "服务类别");
    EXPECT_EQ(grid->footerText(0), "合  计");
    // The footer sums F_num over the rows: 3 + 5 × 1 = 8.
    EXPECT_EQ(grid->footerText(1), "8");

    // Unticking the from-date reruns the chosen statistic at once, with no second click, so the
    // 2020 order joins. 安装 becomes 4 of 9, which is 44.44 %, and the total becomes 9.
    find<TickedDateEdit>("dtpfromDate")->tickBox()->click();
    EXPECT_TRUE(slices().contains("安装 44.44 %=4")) << slices().join(", ").toStdString();
    EXPECT_EQ(grid->footerText(1), "9");
    EXPECT_EQ(shown(), QStringList());
}

TEST_P(CustomerChartWindowTest, AnEmptyResultClearsThePieAndPrintsNothing)
{
    open();
    clickName("服务类别");
    // One preview of the non-empty result sets the baseline for the empty one below.
    find<QPushButton>("Button1")->click();
    EXPECT_EQ(viewer.previews, 1);

    clickName("空的统计");
    EXPECT_TRUE(slices().isEmpty()) << "no stale slices under another name";
    EXPECT_EQ(window->list().rowCount(), 0);
    find<QPushButton>("Button1")->click();
    EXPECT_EQ(viewer.previews, 1) << "an empty result prints nothing";
    EXPECT_EQ(shown(), QStringList());
}

TEST_P(CustomerChartWindowTest, AStatementThatWritesOrLacksItsColumnsIsRefusedWithAMessage)
{
    open();
    clickName("服务类别");
    ASSERT_FALSE(slices().isEmpty());
    for (const char* name : {"删除顾客", "缺少列"}) {
        SCOPED_TRACE(name);
        // Cleared for each name, so exactly one message is expected per refusal.
        messenger.clear();
        clickName(QString::fromUtf8(name));
        ASSERT_EQ(messenger.messages().size(), 1u);
        // Both refusals are reported with kind 3, and the message text names the statistic.
        EXPECT_EQ(messenger.messages().first().kind, 3);
        EXPECT_TRUE(messenger.messages().first().text.contains(QString::fromUtf8(name)));
        EXPECT_TRUE(slices().isEmpty());
        // A refusal resets the chart title to the plain one instead of showing the refused
        // statistic's name.
        EXPECT_EQ(title(), "客户数分析图");
        EXPECT_EQ(window->list().rowCount(), 0);
    }
    // The DELETE statement was refused before it could run.
    EXPECT_EQ(RecordRows::count(db(), "t_client"), 9) << "nothing was deleted";
}

INSTANTIATE_ENGINES(CustomerChartWindowTest);
