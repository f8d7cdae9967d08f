// The frame rules every statistics window shares and that need no database: the print line,
// the toolbar's navigation marks, the memo guard of the title-click sort.

#include "stats/stat_navigation.h"
#include "stat_test_support.h"

#include <QDate>

#include <optional>

namespace {

// A missing bound means that bound is unticked.
struct PrintCase {
    const char* window;
    std::optional<QDate> from; // ticked when set
    std::optional<QDate> to;
    const char* expected;
};

using Button = StatNavigation::Button;

// "FP NL": First and Prior enabled, Next and Last disabled; "--" for disabled pairs.
std::string buttons(const StatNavigation& n)
{
    std::string s;
    s += n.isEnabled(Button::First) ? 'F' : '-';
    s += n.isEnabled(Button::Prior) ? 'P' : '-';
    s += ' ';
    s += n.isEnabled(Button::Next) ? 'N' : '-';
    s += n.isEnabled(Button::Last) ? 'L' : '-';
    return s;
}

} // namespace

TEST(StatPrintLine, NamesTheTickedBoundsOfTheFirstRangeOrTheMonth)
{
    const PrintCase cases[] = {
        {"TfrmSPdetailTj", QDate(2024, 5, 1), QDate(2024, 5, 31), "安装日期：自 2024-05-01 至 2024-05-31"},
        {"TfrmSPdetailTj", {}, QDate(2024, 5, 31), "安装日期：自 启用系统 至 2024-05-31"},
        {"TfrmSPdetailTj", QDate(2024, 5, 1), {}, "安装日期：自 2024-05-01 至 记帐最后一天"},
        {"TfrmHFdetailTj", {}, {}, "统计日期：自 启用系统 至 记帐最后一天"},
        // Labelled by its visit dates, the charge detail prints as installation dates.
        {"TfrmFWitemDetailTJ", {}, {}, "安装日期：自 启用系统 至 记帐最后一天"},
        {"TfrmWXdetailTj", QDate(2024, 5, 1), {}, "统计日期：自 2024-05-01 至 记帐最后一天"},
        {"TfrmBYdetailTJ", {}, {}, "保养月份：2024-05"},
        {"TfrmKCHPdetailTJ", {}, {}, ""},
    };
    for (const PrintCase& c : cases) {
        SCOPED_TRACE(c.window);
        const StatMember& member = StatTest::member(c.window);
        StatValues values = StatTest::opening(member);
        // Only members with ranges are touched. Unticked bounds get arbitrary dates, which must
        // not show up in the print line.
        if (!values.ranges.isEmpty()) {
            values.ranges[0] = {c.from.value_or(QDate(2020, 1, 1)), c.to.value_or(QDate(2020, 1, 2)),
                                c.from.has_value(), c.to.has_value()};
        }
        EXPECT_EQ(StatRun::printLine(member, values), QString::fromUtf8(c.expected));
        const ReportRequest request = StatRun::printRequest(member, values, nullptr);
        // Captions are empty exactly when the member has no print line. A design request never has
        // captions.
        EXPECT_EQ(request.captions.isEmpty(), member.printLine == StatMember::PrintLine::None);
        EXPECT_EQ(request.reportDataSource, "frDBDataSet1");
        EXPECT_TRUE(StatRun::designRequest(member, nullptr).captions.isEmpty());
    }
}

TEST(StatNavigation, PriorRightAfterAQueryStopsAtOnceButOnAFirstRowReachedBackwardsOnlyTheSecondTime)
{
    // With gating on, nothing is enabled and Prior returns -1 until the first Query.
    StatNavigation n(true);
    EXPECT_EQ(buttons(n), "-- --");
    EXPECT_FALSE(n.outputEnabled());
    EXPECT_EQ(n.prior(), -1) << "before the first Query nothing moves";

    // After a three-row Query all four buttons are enabled. Prior right away stays on row 0 and at
    // once disables First and Prior.
    n.queried(3);
    EXPECT_EQ(buttons(n), "FP NL");
    EXPECT_TRUE(n.outputEnabled());
    EXPECT_EQ(n.prior(), 0);
    EXPECT_EQ(buttons(n), "-- NL");

    // Row 0 reached backwards with Next and Prior needs two more Prior presses before First and
    // Prior are disabled.
    n.queried(3);
    EXPECT_EQ(n.next(), 1);
    EXPECT_EQ(n.prior(), 0);
    EXPECT_EQ(buttons(n), "FP NL");
    EXPECT_EQ(n.prior(), 0) << "sets the beginning mark without moving";
    EXPECT_EQ(buttons(n), "FP NL");
    EXPECT_EQ(n.prior(), 0);
    EXPECT_EQ(buttons(n), "-- NL");
}

TEST(StatNavigation, NextStopsAtTheEndMarkAndTheGridMovesWithoutTouchingTheButtons)
{
    // Without gating the buttons start enabled, before any Query.
    StatNavigation n(false);
    EXPECT_EQ(buttons(n), "FP NL");
    n.queried(2);
    EXPECT_EQ(n.last(), 1);
    EXPECT_EQ(buttons(n), "FP --");
    EXPECT_EQ(n.next(), 1);
    EXPECT_EQ(buttons(n), "FP --");

    // A grid move changes the row without touching the buttons. The next Next press then stays on
    // row 1.
    n.gridMoved(0);
    EXPECT_EQ(buttons(n), "FP --");
    EXPECT_EQ(n.next(), 1);
    EXPECT_EQ(n.next(), 1) << "the last row reached by a move: the end mark is set now";
    EXPECT_EQ(buttons(n), "FP --");
    EXPECT_EQ(n.first(), 0);
    EXPECT_EQ(buttons(n), "-- NL");

    // Without gating a new Query leaves the buttons as the last command set them.
    n.queried(5);
    EXPECT_EQ(buttons(n), "-- NL");
    EXPECT_TRUE(n.atBeginning());

    // With no rows, Next returns -1, yet the buttons still change to "FP --".
    n.queried(0);
    EXPECT_EQ(n.next(), -1);
    EXPECT_EQ(buttons(n), "FP --");
}

TEST(StatTitleSort, OnlyMembersWithTheMemoGuardKeepTheOrderForMemoColumns)
{
    // The WX and BY members refuse title-click sorting on their memo fields and allow it on other
    // fields. The HF member sorts even on a memo field.
    EXPECT_FALSE(StatTest::member("TfrmWXdetailTj").sortsOnTitleClick("F_memo1"));
    EXPECT_FALSE(StatTest::member("TfrmBYdetailTJ").sortsOnTitleClick("F_MEM"));
    EXPECT_TRUE(StatTest::member("TfrmWXdetailTj").sortsOnTitleClick("F_bxDate"));
    EXPECT_TRUE(StatTest::member("TfrmHFdetailTj").sortsOnTitleClick("F_memo1"));
}
