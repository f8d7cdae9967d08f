#include "support/test_database.h"

#include "data/detail_link.h"
#include "data/line_totals.h"
#include "data/record_set.h"

#include <QStringList>

class DetailLinkTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* code : {"A", "", "C"})
            ASSERT_TRUE(db().insert("t_client", {{"F_code", QString::fromLatin1(code)}}));
        ASSERT_TRUE(orders.open(db(), "SELECT * FROM t_client ORDER BY F_ID"));
    }

    RecordSet orders;
};

// What the details show: the code they were opened for, or "-" when closed.
TEST_P(DetailLinkTest, DetailsFollowTheCurrentRowUnlessPinned)
{
    QStringList shown;
    DetailLink link(orders, "F_code", nullptr);
    link.setOpen([&](const QString& code) { shown << code; });
    link.setClose([&] { shown << "-"; });

    orders.setCurrentRow(2);
    orders.setCurrentRow(1); // a row without a code owns no details
    link.pin("NEW");
    orders.setCurrentRow(0);
    EXPECT_TRUE(link.isPinned());
    link.relink();
    link.pin(QString());
    orders.close();
    link.relink();
    EXPECT_EQ(shown, (QStringList{"C", "-", "NEW", "A", "-", "-"}));

    // A record not stored yet, pinned by its empty key: its details open empty, never read by a key.
    shown.clear();
    link.setOpenNew([&] { shown << "new"; });
    link.pin(QString());
    EXPECT_EQ(shown, (QStringList{"-", "new"}));
}

TEST_P(DetailLinkTest, LineTotalsFollowAmountAndPriceOnly)
{
    ASSERT_TRUE(db().insert("t_HPrec", {{"F_code", "A"}, {"F_amount", 2}, {"F_price", 10}, {"F_totalprice", 5}}));
    RecordSet lines;
    lines.setUpdateTable("t_HPrec");
    ASSERT_TRUE(lines.open(db(), "SELECT * FROM t_HPrec ORDER BY F_ID"));
    QObject owner;
    LineTotals::keep(lines, &owner);
    // A stored total stays until its amount or price changes.
    lines.setValue(0, "F_memo1", "x");
    EXPECT_DOUBLE_EQ(lines.value(0, "F_totalprice").toDouble(), 5);
    lines.setValue(0, "F_amount", 3);
    EXPECT_DOUBLE_EQ(lines.value(0, "F_totalprice").toDouble(), 30);
    const int row = lines.appendRow();
    lines.setValue(row, "F_price", 1.5);
    lines.setValue(row, "F_amount", 4);
    EXPECT_DOUBLE_EQ(LineTotals::sum(lines), 36);
    // Two keepers of the same lines (the opener's and the editor's) agree.
    QObject second;
    LineTotals::keep(lines, &second);
    lines.setValue(row, "F_price", 2);
    EXPECT_DOUBLE_EQ(lines.value(row, "F_totalprice").toDouble(), 8);
}

INSTANTIATE_ENGINES(DetailLinkTest);
