/*
 * Tests GoodsStore's code counter and GoodsSaver's saves of new and edited articles as a
 * parameterised suite on the database from db(). Concurrent work by another workstation is staged
 * with a second Database opened from the same settings, whose writes land between this test's load
 * and save. Each save returns an Outcome together with the code, id or field to focus. The
 * ScriptedMessenger records what the user would have been told, and its count accumulates across
 * saves within one test.
 */
#include "data/messenger.h"
#include "support/scripted_messenger.h"
#include "goods/goods_picture.h"
#include "goods/goods_saver.h"
#include "goods/goods_store.h"
#include "goods/goods_test_data.h"
#include "goods/jpeg_codec.h"
#include "support/test_database.h"

#include <QImage>

using namespace GoodsTestData;
using Outcome = GoodsSaver::Outcome;

namespace {

// Returns an empty array if encoding fails, so such a failure shows up later as a picture that
// does not decode.
QByteArray smallJpeg()
{
    QImage image(150, 110, QImage::Format_RGB32);
    image.fill(qRgb(200, 40, 40));
    return JpegCodec::encode(image).value_or(QByteArray());
}

} // namespace

class GoodsSaverTest : public EngineTest {
protected:
    // Name and barcode carry spaces at their ends so that trimming shows. Every field differs from
    // a fresh record's, so a column the save leaves out would break the equality check.
    GoodsRecord filled(const QString& code)
    {
        GoodsRecord r;
        r.code = code;
        r.name = " 双门冰箱 ";
        r.tmCode = "6901234567890 ";
        r.type = "\\\\冰箱\\双门";
        r.spec = "BCD-216";
        r.pinPai = "海尔";
        r.price1 = 2999.5;
        r.price2 = 2400;
        r.unit = "台";
        r.address = "青岛";
        r.amount = 3;
        r.bxQi = "三年";
        r.memo1 = "样机";
        r.withdrawn = true;
        r.picture = smallJpeg();
        r.imagePath = "fridge.jpg";
        return r;
    }

    ScriptedMessenger messenger;
};

// nextCode adds one to the greatest code and pads it to six digits: none stored gives 000001, and
// 000099 gives 000100. newRecord takes the next code and leaves the other fields at their
// defaults.
TEST_P(GoodsSaverTest, NextCodeCountsUpFromTheGreatestSixDigitCode)
{
    EXPECT_EQ(GoodsStore::nextCode(db()), "000001");
    addArticle(db(), {"000099", "a", "", ""});
    EXPECT_EQ(GoodsStore::nextCode(db()), "000100");
    addArticle(db(), {"000123", "b", "", ""});
    const auto fresh = GoodsStore::newRecord(db());
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->code, "000124");
    EXPECT_EQ(fresh->name, "");
    EXPECT_EQ(fresh->amount, 0);
}

TEST_P(GoodsSaverTest, NewArticleStoresEveryFieldTrimmedAndItsPictureShowsAgain)
{
    GoodsRecord record = filled("000001");
    // save writes the trimmed values and the new id back into the record passed in.
    const auto result = GoodsSaver(db(), messenger).save({GoodsEditMode::New}, record);
    ASSERT_EQ(result.outcome, Outcome::Saved);
    EXPECT_EQ(result.code, "000001");
    EXPECT_EQ(messenger.count(), 0);

    const auto stored = GoodsStore::load(db(), result.id);
    ASSERT_TRUE(stored);
    GoodsRecord expected = filled("000001").trimmed();
    expected.id = result.id;
    // Comparing whole records covers every column at once.
    EXPECT_EQ(*stored, expected);
    EXPECT_EQ(record, expected);
    const auto shown = GoodsPictures::fromStored(stored->picture, stored->imagePath);
    ASSERT_TRUE(shown);
    // Picture bytes and their name survive storage and still decode at the encoded 150 x 110.
    EXPECT_EQ(shown->size(), QSize(150, 110));
}

TEST_P(GoodsSaverTest, EmptyCodeIsRefused)
{
    // Spaces alone count as empty after trimming. The save is refused with an info message, focus
    // goes to the code field, and no row is written.
    GoodsRecord record = filled("  ");
    const auto result = GoodsSaver(db(), messenger).save({GoodsEditMode::New}, record);
    EXPECT_EQ(result.outcome, Outcome::Refused);
    EXPECT_EQ(result.focus, GoodsRecord::Field::Code);
    ASSERT_EQ(messenger.count(), 1);
    EXPECT_EQ(messenger.messages().first().text, "当前商品编号不能为空！");
    EXPECT_EQ(messenger.messages().first().kind, Messenger::Info);
    EXPECT_EQ(countRows(db(), "t_goods"), 0);
}

TEST_P(GoodsSaverTest, ACodeTakenMeanwhileSilentlyBecomesTheNextOne)
{
    addArticle(db(), {"000001", "a", "", ""});
    GoodsRecord record = filled(*GoodsStore::nextCode(db()));
    ASSERT_EQ(record.code, "000002");
    {
        // The inner block ends the second connection before this one saves.
        Database other; // another workstation saves its new article first
        ASSERT_TRUE(other.open(database().settings()));
        addArticle(other, {"000002", "b", "", ""});
    }
    // The taken code makes the save move to the next free one without a message, and it writes
    // that code back into the record.
    const auto result = GoodsSaver(db(), messenger).save({GoodsEditMode::New}, record);
    ASSERT_EQ(result.outcome, Outcome::Saved);
    EXPECT_EQ(result.code, "000003");
    EXPECT_EQ(record.code, "000003");
    EXPECT_EQ(messenger.count(), 0);
    // Exactly one row holds the moved code with the trimmed name.
    EXPECT_EQ(countRows(db(), "t_goods", "F_code = ? AND F_name = ?", {"000003", "双门冰箱"}), 1);
}

TEST_P(GoodsSaverTest, EditKeepsStockAndPictureChangedElsewhere)
{
    GoodsRecord record = filled("000001");
    ASSERT_EQ(GoodsSaver(db(), messenger).save({GoodsEditMode::New}, record).outcome, Outcome::Saved);
    auto loaded = GoodsStore::load(db(), record.id);
    ASSERT_TRUE(loaded);
    {
        // Meanwhile another workstation receives 5 and gives the article another picture.
        Database other;
        ASSERT_TRUE(other.open(database().settings()));
        ASSERT_TRUE(
            other.exec("UPDATE t_goods SET F_amount = F_amount + 5, F_imagePath = 'new.jpg' WHERE F_ID = ?",
                       {record.id}));
    }
    // The record was loaded before the other update, yet the edit keeps stock 3 + 5 = 8 and the
    // picture name set elsewhere, while name, price and the withdrawn flag take the edited values.
    loaded->name = "双门冰箱 2024";
    loaded->price1 = 2799;
    loaded->withdrawn = false;
    const auto result = GoodsSaver(db(), messenger).save({GoodsEditMode::Edit}, *loaded);
    ASSERT_EQ(result.outcome, Outcome::Saved);
    EXPECT_EQ(result.code, "000001");
    auto stored = GoodsStore::load(db(), record.id);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->name, "双门冰箱 2024");
    EXPECT_EQ(stored->price1, 2799);
    EXPECT_FALSE(stored->withdrawn);
    EXPECT_EQ(stored->amount, 8);
    EXPECT_EQ(stored->imagePath, "new.jpg");

    // Clearing the picture in the editor clears both columns.
    stored->picture.clear();
    // With the mode's second member set, the cleared picture reaches both columns: NULL bytes and
    // an empty name.
    ASSERT_EQ(GoodsSaver(db(), messenger).save({GoodsEditMode::Edit, true}, *stored).outcome, Outcome::Saved);
    EXPECT_EQ(countRows(db(), "t_goods", "F_goodImage IS NULL AND F_imagePath = ''"), 1);
    EXPECT_EQ(messenger.count(), 0);
}

TEST_P(GoodsSaverTest, EditOfAnArticleDeletedMeanwhileFails)
{
    const qint64 id = addArticle(db(), {"000001", "a", "", ""});
    auto loaded = GoodsStore::load(db(), id);
    ASSERT_TRUE(loaded);
    ASSERT_TRUE(db().exec("DELETE FROM t_goods"));
    // The row is gone, so the save fails with an error and does not insert it again.
    const auto result = GoodsSaver(db(), messenger).save({GoodsEditMode::Edit}, *loaded);
    EXPECT_EQ(result.outcome, Outcome::Failed);
    ASSERT_EQ(messenger.count(), 1);
    EXPECT_EQ(messenger.messages().first().text, "保存失败，请检测数据库连接！");
    EXPECT_EQ(messenger.messages().first().kind, Messenger::Error);
    EXPECT_EQ(countRows(db(), "t_goods"), 0);
}

// Two workstations opened the article; the second save would put back what the first changed.
TEST_P(GoodsSaverTest, AnArticleChangedElsewhereSinceItWasLoadedIsNotOverwritten)
{
    const qint64 id = addArticle(db(), {"000001", "a", "", ""});
    // Two loads of one row stand for two windows. Whichever saves first wins, and because save
    // updates the record it was given, that window may keep saving.
    auto mine = GoodsStore::load(db(), id);
    auto theirs = GoodsStore::load(db(), id);
    ASSERT_TRUE(mine && theirs);
    theirs->price1 = 1999;
    ASSERT_EQ(GoodsSaver(db(), messenger).save({GoodsEditMode::Edit}, *theirs).outcome, Outcome::Saved);
    // The saved record carries the stored version: the same window may save again.
    theirs->price1 = 1899;
    ASSERT_EQ(GoodsSaver(db(), messenger).save({GoodsEditMode::Edit}, *theirs).outcome, Outcome::Saved);

    mine->name = "改名";
    const auto result = GoodsSaver(db(), messenger).save({GoodsEditMode::Edit}, *mine);
    // The stale window is refused with an error. Its edit stays in memory, and nothing stored
    // changes.
    EXPECT_EQ(result.outcome, Outcome::Refused);
    ASSERT_EQ(messenger.count(), 1);
    EXPECT_EQ(messenger.messages().first().text, "该记录已被其他用户修改，请重新打开后再保存！");
    EXPECT_EQ(messenger.messages().first().kind, Messenger::Error);
    EXPECT_EQ(mine->name, "改名");
    auto stored = GoodsStore::load(db(), id);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->name, "a");
    // The stored price is from the later of the two saves from the first window.
    EXPECT_DOUBLE_EQ(stored->price1, 1899);
}

INSTANTIATE_ENGINES(GoodsSaverTest);
