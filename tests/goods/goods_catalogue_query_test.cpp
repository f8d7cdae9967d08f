/*
 * Tests GoodsCatalogueQuery, which opens the goods list for a filter made of a search type, a
 * text, a withdrawn flag and a type-tree path. The fixture seeds four goods through addArticle,
 * one of them withdrawn, each with a brand, a type path and optional extra columns. A fifth row is
 * inserted bare, like an imported one. The cases check how filters combine, which columns the list
 * reads and the status bar texts. They also check that upgrading a version 4 database adds the
 * grid layout and the name search index.
 */
#include "data/data_services.h"
#include "data/login_state.h"
#include "data/record_set.h"
#include "data/schema.h"
#include "support/scripted_messenger.h"
#include "goods/goods_catalogue_query.h"
#include "goods/goods_test_data.h"
#include "support/test_database.h"

using namespace GoodsTestData;

class GoodsCatalogueQueryTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // db() may be unusable once the base setup has skipped or failed, so seeding stops there.
        if (IsSkipped() || HasFatalFailure())
            return;
        addArticle(db(), {"000001", "双门冰箱", "\\\\冰箱\\双门", "海尔", 5}, {{"F_BXqi", "三年"}});
        addArticle(db(), {"000002", "冰柜 100%", "\\\\冰箱柜", "海尔集团", 2}, {{"F_Memo1", "it's 50_off"}});
        addArticle(db(), {"000003", "旧款冰箱", "\\\\冰箱", "Haier", 1, true}, {{"F_BXqi", "一年"}});
        addArticle(db(), {"000004", "滚筒洗衣机", "\\\\洗衣机", "小天鹅", 0}, {{"F_TMcode", "6901234"}});
        // Imported rows may lack values the window never leaves empty.
        ASSERT_TRUE(db().exec("INSERT INTO t_goods (F_code, F_name) VALUES ('000005', '无类型商品')"));
    }

    // Opens the list for the filter, fetches every row and returns the codes in list order. The
    // count that open returns must equal the number of rows fetched.
    QStringList codes(const GoodsCatalogueFilter& filter)
    {
        RecordSet rows;
        QString error;
        const auto count = GoodsCatalogueQuery::open(db(), filter, rows, &error);
        EXPECT_TRUE(count.has_value()) << error.toStdString();
        rows.fetchAll();
        QStringList found;
        for (int row = 0; row < rows.rowCount(); ++row)
            found << rows.value(row, "F_code").toString();
        EXPECT_EQ(count.value_or(-1), found.size()) << "the status bar counts what the list shows";
        return found;
    }

    // Maps a caption to its index in searchTypeCaptions. An unknown caption gives -1, the same
    // value the filters use for no search type.
    static int type(const char* caption)
    {
        return int(GoodsCatalogueQuery::searchTypeCaptions().indexOf(QString::fromUtf8(caption)));
    }
};

TEST_P(GoodsCatalogueQueryTest, FiltersCombine)
{
    struct Case {
        const char* name;
        GoodsCatalogueFilter filter;
        QStringList expected;
    };
    const QString all = "\\\\";
    // Filter fields in order are search type, text, include withdrawn and type path, where "\\\\"
    // is the root and matches every type. Without the flag, 000003 is hidden, while the untyped
    // 000005 stays. Brand search matches from the start, ignores case and takes % literally. The
    // other searches match anywhere, treat % and _ as wildcards and take a quote as a plain
    // character. A type path covers its own node and the nodes below it, but not a sibling whose
    // name merely starts with the same characters.
    const Case cases[] = {
        {"opening: every type, withdrawn hidden",
         {-1, "", false, all},
         {"000001", "000002", "000004", "000005"}},
        {"withdrawn included", {-1, "", true, all}, {"000001", "000002", "000003", "000004", "000005"}},
        {"a search type without text adds nothing",
         {type("保修期"), "  ", false, all},
         {"000001", "000002", "000004", "000005"}},
        {"name anywhere", {type("名称"), "冰", true, all}, {"000001", "000002", "000003"}},
        {"text trimmed", {type("编号"), " 04 ", false, ""}, {"000004"}},
        {"a typed percent sign is a wildcard", {type("名称"), "冰柜 100%", false, all}, {"000002"}},
        {"a typed underscore is a wildcard", {type("备注"), "50_of", false, all}, {"000002"}},
        {"a quote is a character", {type("备注"), "it's", false, all}, {"000002"}},
        {"barcode", {type("条码"), "0123", false, all}, {"000004"}},
        {"warranty", {type("保修期"), "年", true, all}, {"000001", "000003"}},
        {"brand from its start", {type("品牌"), "海尔", false, all}, {"000001", "000002"}},
        {"brand is no search inside", {type("品牌"), "尔", false, all}, {}},
        {"brand ignores letter case", {type("品牌"), "haier", true, all}, {"000003"}},
        {"a brand from the list is no pattern", {type("品牌"), "海%", false, all}, {}},
        {"a type node and the types below it, not its look-alike sibling",
         {-1, "", true, "\\\\冰箱"},
         {"000001", "000003"}},
        {"a leaf type", {-1, "", false, "\\\\冰箱\\双门"}, {"000001"}},
        {"all together", {type("名称"), "冰箱", false, "\\\\冰箱"}, {"000001"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(codes(c.filter), c.expected);
    }
}

TEST_P(GoodsCatalogueQueryTest, ListShowsWithdrawnRowsAndReadsNoPicture)
{
    // Every row gets a 100000-byte image and a path, yet the list must not read the picture
    // columns or F_suppler.
    ASSERT_TRUE(db().exec("UPDATE t_goods SET F_goodImage = ?, F_imagePath = ?",
                          {QByteArray(100000, 'x'), QString("p.jpg")}));
    RecordSet rows;
    ASSERT_TRUE(GoodsCatalogueQuery::open(db(), {-1, "", true, "\\\\"}, rows));
    rows.fetchAll();
    for (const char* column : {"F_goodImage", "F_imagePath", "F_suppler"})
        EXPECT_EQ(rows.fieldIndex(column), -1) << column;
    for (const char* column :
         {"F_ID", "F_code", "F_name", "F_TMcode", "F_spec", "F_type", "F_pinPai", "F_unit", "F_address",
          "F_price1", "F_price2", "F_amount", "F_BXqi", "F_Memo1"})
        EXPECT_GE(rows.fieldIndex(column), 0) << column;
    // Only 000003, the one good seeded as withdrawn, is flagged when withdrawn rows are listed.
    QStringList red;
    for (int row = 0; row < rows.rowCount(); ++row) {
        if (GoodsCatalogueQuery::isWithdrawn(rows, row))
            red << rows.value(row, "F_code").toString();
    }
    EXPECT_EQ(red, QStringList{"000003"});
}

TEST_P(GoodsCatalogueQueryTest, StatusBarTexts)
{
    // companyCaption reads the F_Code value of sysInfo through DataServices and adds two spaces.
    // Only the brand search type counts as a brand search, and -1 does not.
    ASSERT_TRUE(db().exec("UPDATE sysInfo SET F_Code = ?", {QString("恒信家电")}));
    ScriptedMessenger messenger;
    LoginState login;
    DataServices services(db(), messenger, login);
    EXPECT_EQ(GoodsCatalogueQuery::companyCaption(services), "恒信家电  ");
    EXPECT_EQ(GoodsCatalogueQuery::rowCountText(4), "记录数：4");
    EXPECT_TRUE(GoodsCatalogueQuery::isBrandSearch(type("品牌")));
    EXPECT_FALSE(GoodsCatalogueQuery::isBrandSearch(type("产地")));
    EXPECT_FALSE(GoodsCatalogueQuery::isBrandSearch(-1));
}

TEST_P(GoodsCatalogueQueryTest, LayoutAndIndexesAreAddedToOlderDatabases)
{
    // On a failed query, value_or gives a null QVariant whose toInt is 0, so the lambda reports
    // the index as absent.
    const auto hasIndex = [&](const char* name) {
        const QString sql =
            GetParam() == TestEngine::Sqlite
                ? "SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = ?"
                : "SELECT count(*) FROM pg_indexes WHERE indexname = ? AND schemaname = current_schema()";
        return db().scalar(sql, {QString(name)}).value_or(QVariant()).toInt() == 1;
    };
    const QString key = GoodsCatalogueQuery::gridKey();
    // A new database seeds 13 layout rows under the goods grid key.
    const int designed = countRows(db(), "cfg_Grid", "F_name = ?", {key});
    EXPECT_EQ(designed, 13);
    // A database of version 4: no layout, the plain name index instead of the search index.
    ASSERT_TRUE(db().exec("DELETE FROM cfg_Grid WHERE F_name = ?", {key}));
    ASSERT_TRUE(db().exec("DROP INDEX ix_goods_name_search"));
    ASSERT_TRUE(db().exec("CREATE INDEX ix_goods_name ON t_goods (F_name)"));
    ASSERT_TRUE(db().exec("UPDATE cfg_Version SET F_Version = 4"));
    QString error;
    // Upgrade must restore all 13 layout rows, create the search index and drop the plain name
    // index. The row with F_Order 0 must carry the expected first caption.
    ASSERT_TRUE(Schema::upgrade(db(), &error)) << error.toStdString();
    EXPECT_EQ(countRows(db(), "cfg_Grid", "F_name = ?", {key}), designed);
    EXPECT_TRUE(hasIndex("ix_goods_name_search"));
    EXPECT_FALSE(hasIndex("ix_goods_name"));
    const auto first = db().scalar("SELECT F_Caption FROM cfg_Grid WHERE F_name = ? AND F_Order = 0", {key});
    EXPECT_EQ(first.value_or(QVariant()).toString(), "编号");
}

INSTANTIATE_ENGINES(GoodsCatalogueQueryTest);
