/*
 * Checks DataClearing against a real database. fill() empties and seeds one row in each table a
 * clearing group may touch plus four code-list rows; clear() then runs with chosen groups after a
 * queued Yes or No. left() reads the row counts back in a fixed order, to compare against an
 * expected list. The group captions, the groups that ticking ServiceOrders brings along, and the
 * rollback of a clearing that fails midway are checked as well.
 */
#include "maintenance/data_clearing.h"

#include "maintenance/maintenance_fixture.h"

using Group = DataClearing::Group;

class DataClearingTest : public MaintenanceTest {
protected:
    // One row in every table a clearing may touch, and four code-list rows.
    void fill()
    {
        // Emptying first makes every count start from exactly what fill inserts, since fill runs
        // again before each case.
        for (const char* table : {"t_client", "t_HPrec", "t_HFrec", "t_WXrec", "t_PJdetail", "t_goods", "t_goodJHrec",
                                  "t_treecode", "t_code"})
            ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM ") + QLatin1String(table)));
        // The two t_treecode rows share code "001" and differ only in F_flag; the two brands
        // differ only in the letter case of F_type, so the Options case can show both stay.
        const QList<std::pair<QString, SqlValues>> rows = {
            {"t_client", {{"F_code", "00000001"}}},
            {"t_HPrec", {{"F_code", "00000001"}}},
            {"t_HFrec", {{"F_code", "00000001"}}},
            {"t_WXrec", {{"F_code", "00000001"}, {"F_WXcode", "00000001"}}},
            {"t_PJdetail", {{"F_WXcode", "00000001"}}},
            {"t_goods", {{"F_code", "000001"}}},
            {"t_goodJHrec", {{"F_GoodCode", "000001"}}},
            {"t_treecode", {{"F_code", "001"}, {"F_flag", "goodtype"}}},
            {"t_treecode", {{"F_code", "001"}, {"F_flag", "buyaddress"}}},
            {"t_code", {{"F_name", "海尔"}, {"F_type", "pinpai"}}},
            {"t_code", {{"F_name", "美的"}, {"F_type", "PinPai"}}},
            {"t_code", {{"F_name", "海淀区"}, {"F_type", "area"}}},
            {"t_code", {{"F_name", "台"}, {"F_type", "unit"}}},
        };
        for (const auto& [table, values] : rows)
            ASSERT_TRUE(db().insert(table, values)) << table.toStdString() << db().lastError().toStdString();
    }

    // Rows left in each table a clearing may touch, in a fixed order.
    QList<qint64> left()
    {
        // The order matches full and every expected list: clients, the three record tables, parts
        // lines, goods, stock movements, goods types, purchase places, then all of t_code.
        return {count("t_client"),
                count("t_HPrec"),
                count("t_HFrec"),
                count("t_WXrec"),
                count("t_PJdetail"),
                count("t_goods"),
                count("t_goodJHrec"),
                count("t_treecode", "F_flag = 'goodtype'"),
                count("t_treecode", "F_flag = 'buyaddress'"),
                count("t_code")};
    }
    // The counts right after fill: one row per table and four code-list rows.
    const QList<qint64> full = {1, 1, 1, 1, 1, 1, 1, 1, 1, 4};
};

TEST(DataClearingGroups, CaptionsAndTheServiceOrdersTick)
{
    EXPECT_EQ(DataClearing::groupCaptions().size(), int(DataClearing::GroupCount));
    EXPECT_EQ(DataClearing::groupCaptions().first(), QStringLiteral("安装送货记录"));
    // Ticking ServiceOrders brings three other groups along, while Repairs brings none.
    EXPECT_EQ(DataClearing::alsoTicked(DataClearing::ServiceOrders),
              (QList<Group>{DataClearing::GoodsLines, DataClearing::ReturnVisits, DataClearing::Repairs}));
    EXPECT_TRUE(DataClearing::alsoTicked(DataClearing::Repairs).isEmpty());
}

TEST_P(DataClearingTest, EachGroupEmptiesItsTablesOnly)
{
    const struct {
        QList<Group> ticked;
        QList<qint64> left;
    } cases[] = {
        // Nothing ticked still asks and reports success.
        {{}, {1, 1, 1, 1, 1, 1, 1, 1, 1, 4}},
        // Repairs take their parts lines with them; the catalogue its stock movements.
        {{DataClearing::ServiceOrders}, {0, 0, 0, 0, 0, 1, 1, 1, 1, 4}},
        {{DataClearing::Repairs}, {1, 1, 1, 0, 0, 1, 1, 1, 1, 4}},
        {{DataClearing::ReturnVisits, DataClearing::GoodsLines}, {1, 0, 0, 1, 1, 1, 1, 1, 1, 4}},
        {{DataClearing::Goods}, {1, 1, 1, 1, 1, 0, 0, 1, 1, 4}},
        {{DataClearing::GoodsTypes}, {1, 1, 1, 1, 1, 1, 1, 0, 1, 4}},
        {{DataClearing::PurchasePlaces}, {1, 1, 1, 1, 1, 1, 1, 1, 0, 4}},
        // Every brand stays, whatever the letter case of its list type.
        {{DataClearing::Options}, {1, 1, 1, 1, 1, 1, 1, 1, 1, 2}},
    };
    DataClearing clearing(data());
    for (const auto& c : cases) {
        fill();
        messenger.clear();
        messenger.answer(Messenger::Yes);
        EXPECT_TRUE(clearing.clear(c.ticked));
        EXPECT_EQ(left(), c.left) << "groups ticked: " << c.ticked.size();
        EXPECT_EQ(messenger.texts(),
                  (QStringList{"数据清理，将删除所有列表框所选中的所有数据表的数据，\n建议您在清理之前，备份当前数据，真的要清除当前数据吗？",
                               "数据清理成功！"}));
    }
    // The last case cleared Options; both brand rows are still there.
    EXPECT_EQ(count("t_code", "F_type = 'pinpai'"), 2);
    // fill never touches OperList, and no group empties it.
    EXPECT_EQ(count("OperList"), 1) << "operators are never cleared";
}

TEST_P(DataClearingTest, DeclinedOrFailedClearingChangesNothing)
{
    fill();
    DataClearing clearing(data());
    messenger.answer(Messenger::No);
    // A No answer makes clear return false after asking once, and every table keeps its row.
    EXPECT_FALSE(clearing.clear({DataClearing::ServiceOrders}));
    EXPECT_EQ(left(), full);
    EXPECT_EQ(messenger.count(), 1);

    // The goods group fails on its second table after the orders were deleted: all rolls back.
    ASSERT_TRUE(db().exec("DROP TABLE t_goodJHrec"));
    messenger.clear();
    messenger.answer(Messenger::Yes);
    // With t_goodJHrec dropped, clear returns false and reports an error; the client, goods and
    // parts-line rows deleted before the failure are back.
    EXPECT_FALSE(clearing.clear({DataClearing::Goods, DataClearing::ServiceOrders}));
    EXPECT_EQ(messenger.lastText(), QStringLiteral("操作失败，请检查连接..."));
    EXPECT_EQ(messenger.messages().last().kind, Messenger::Error);
    EXPECT_EQ(count("t_client"), 1);
    EXPECT_EQ(count("t_goods"), 1);
    EXPECT_EQ(count("t_PJdetail"), 1);
}

// Instantiates the TEST_P cases above through the shared INSTANTIATE_ENGINES macro.
INSTANTIATE_ENGINES(DataClearingTest);
