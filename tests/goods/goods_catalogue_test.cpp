/*
 * Checks the catalogue operations for deleting an article and changing the type of selected
 * articles against a real database, for each engine. The fixture stores three articles, builds the
 * data services, and reads the whole catalogue into a record set. The type-change tests pass row
 * indexes into that record set, so they rely on its row order: row 0 is the first fridge, row 1 is
 * the freezer and row 2 is the washer. A scripted messenger supplies the yes or no answers and
 * records each message that is shown.
 */
#include "data/data_services.h"
#include "data/login_state.h"
#include "data/messenger.h"
#include "data/record_set.h"
#include "support/scripted_messenger.h"
#include "goods/goods_catalogue.h"
#include "goods/goods_catalogue_query.h"
#include "goods/goods_test_data.h"
#include "support/test_database.h"

using namespace GoodsTestData;

class GoodsCatalogueTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // Stops if the base set-up skipped or failed, so no article is inserted into an unusable
        // database.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The ids of the first and third articles are kept for the later lookups and deletes; the
        // second article is only needed as an unselected row.
        fridge = addArticle(db(), {"000001", "双门冰箱", "\\\\冰箱", "海尔", 5});
        addArticle(db(), {"000002", "冰柜", "\\\\冰箱", "海尔", 2});
        washer = addArticle(db(), {"000003", "洗衣机", "\\\\洗衣机", "小天鹅", 1});
        services = std::make_unique<DataServices>(db(), messenger, login);
        // Opens the query with an empty filter, then fetches every row, so the record set holds
        // all three articles before any test changes the table.
        ASSERT_TRUE(GoodsCatalogueQuery::open(db(), {}, list));
        list.fetchAll();
    }

    QString storedType(qint64 id)
    {
        // A missing row gives no value, and value_or turns that into an empty QVariant, so a
        // deleted article reads as an empty string.
        return db().scalar("SELECT F_type FROM t_goods WHERE F_ID = ?", {id}).value_or(QVariant()).toString();
    }

    ScriptedMessenger messenger;
    LoginState login;
    std::unique_ptr<DataServices> services;
    RecordSet list;
    qint64 fridge = 0;
    qint64 washer = 0;
};

TEST_P(GoodsCatalogueTest, DeleteAsksAndKeepsWhatNamesTheCode)
{
    // Adds a record that refers to the fridge only by its code. It must survive the delete below,
    // which removes only the t_goods row.
    ASSERT_TRUE(db().insert("t_goodJHrec", {{"F_GoodCode", "000001"}, {"F_amount", 5.0}, {"F_OperFlag", 1}}));
    // After a No answer, the removal reports Declined and all three articles stay.
    messenger.answer(Messenger::No);
    EXPECT_EQ(GoodsCatalogue::remove(*services, messenger, fridge, "双门冰箱"),
              GoodsCatalogue::Removal::Declined);
    EXPECT_EQ(messenger.lastText(), "真的要删除当前商品\"双门冰箱\"？");
    EXPECT_EQ(countRows(db(), "t_goods"), 3);

    messenger.answer(Messenger::Yes);
    EXPECT_EQ(GoodsCatalogue::remove(*services, messenger, fridge, "双门冰箱"),
              GoodsCatalogue::Removal::Removed);
    EXPECT_EQ(countRows(db(), "t_goods", "F_ID = ?", {fridge}), 0);
    EXPECT_EQ(countRows(db(), "t_goodJHrec"), 1);
}

TEST_P(GoodsCatalogueTest, TypeChangeAsksFirstAndNeedsASelection)
{
    messenger.answer(Messenger::No);
    EXPECT_FALSE(GoodsCatalogue::confirmTypeChange(messenger));
    EXPECT_EQ(messenger.lastText(), "真的要改变当前所选商品的类型吗？");
    messenger.answer(Messenger::Yes);
    EXPECT_TRUE(GoodsCatalogue::confirmTypeChange(messenger));

    messenger.clear();
    // The name dialog was cancelled: nothing, not even the selection message.
    EXPECT_EQ(GoodsCatalogue::applyTypeChange(db(), messenger, list, {}, "  "), 0);
    // A blank name counts as a cancelled dialog: the call returns 0 before the empty selection is
    // even checked.
    EXPECT_EQ(messenger.count(), 0);
    // With a real name but no selected rows, one Info message is shown and nothing is written.
    EXPECT_EQ(GoodsCatalogue::applyTypeChange(db(), messenger, list, {}, "\\\\厨电"), 0);
    ASSERT_EQ(messenger.count(), 1);
    EXPECT_EQ(messenger.messages().first().text, "请选择需要更改商品类型的商品资料！");
    EXPECT_EQ(messenger.messages().first().kind, Messenger::Info);
    EXPECT_EQ(storedType(fridge), "\\\\冰箱");
}

TEST_P(GoodsCatalogueTest, TypeChangeWritesTheSelectedRowsAndShowsThem)
{
    // Another workstation deleted the washer after this list was read.
    ASSERT_TRUE(db().exec("DELETE FROM t_goods WHERE F_ID = ?", {washer}));
    // Rows 0 and 2 are selected, but the washer is already gone, so only one row is updated. The
    // surrounding spaces are trimmed before the type is stored.
    EXPECT_EQ(GoodsCatalogue::applyTypeChange(db(), messenger, list, {0, 2}, " \\\\厨电\\冰箱 "), 1);
    EXPECT_EQ(storedType(fridge), "\\\\厨电\\冰箱");
    // The cached row is updated in place and leaves nothing pending. The unselected row 1 keeps
    // its old type.
    EXPECT_EQ(list.value(0, "F_type").toString(), "\\\\厨电\\冰箱");
    EXPECT_EQ(list.value(1, "F_type").toString(), "\\\\冰箱");
    EXPECT_FALSE(list.hasPendingUpdates());
    // The vanished row is passed over without any message.
    EXPECT_EQ(messenger.count(), 0);
}

INSTANTIATE_ENGINES(GoodsCatalogueTest);
