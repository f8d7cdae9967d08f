/*
 * Checks the company-information store against each database engine. Saving writes every field
 * trimmed into the single sysInfo row, and the backup-folder column keeps its value. A missing row
 * is created on save. A refused update changes nothing, and a dropped table makes load() return no
 * value. Outcomes are read from shown() as "level:text" entries, where 0 is success and 3 is
 * failure.
 */
#include "support/data_module_test.h"

#include "data/data_services.h"
#include "records/repair_test_data.h"
#include "reference/company_info_store.h"

class CompanyInfoStoreTest : public DataModuleTest {
protected:
    // Every field is padded with blanks, and the profile also holds an apostrophe and an inner
    // line break, so comparing with typed().trimmed() shows that only the outer blanks are
    // removed.
    static CompanyInfo typed()
    {
        return {" 海淀家电 ",       "  学院路 12 号", "王经理 ",
                "010-62345678",     " 13912345678 ",  " www.example.cn ",
                "shop@example.cn ", " 王某 ",         "  O'Brien 的店\n十年老店  "};
    }
};

TEST_P(CompanyInfoStoreTest, SavingStoresEveryValueTrimmedAndLeavesTheBackupFolder)
{
    ASSERT_TRUE(db().exec("update sysInfo set F_BakPath = ?", {"/srv/backup/"}));
    CompanyInfoStore store(data());
    EXPECT_EQ(store.load(), CompanyInfo());

    ASSERT_TRUE(store.save(typed()));
    EXPECT_EQ(shown(), QStringList{"0:当前更改成功！"});
    EXPECT_EQ(store.load(), typed().trimmed());
    EXPECT_EQ(store.load()->profile, "O'Brien 的店\n十年老店");
    EXPECT_EQ(RepairTestData::column(db(), "select F_BakPath from sysInfo"), QStringList{"/srv/backup/"});
    // The status caption is the stored company name followed by two spaces.
    EXPECT_EQ(CompanyInfoStore::statusCaption(data().services()), "海淀家电  ");
}

TEST_P(CompanyInfoStoreTest, WithoutACompanyRowSavingMakesOne)
{
    ASSERT_TRUE(db().exec("delete from sysInfo"));
    CompanyInfoStore store(data());
    EXPECT_EQ(store.load(), CompanyInfo());
    // With no sysInfo row, load() gives an empty CompanyInfo and the caption falls back to a fixed
    // default name plus two spaces.
    EXPECT_EQ(CompanyInfoStore::statusCaption(data().services()), "Corvalin  ");

    ASSERT_TRUE(store.save(typed()));
    EXPECT_EQ(shown(), QStringList{"0:当前更改成功！"});
    EXPECT_EQ(RepairTestData::count(db(), "select count(*) from sysInfo"), 1);
    EXPECT_EQ(store.load(), typed().trimmed());
}

TEST_P(CompanyInfoStoreTest, AFailedSaveSaysSoAndChangesNothing)
{
    const QStringList before = RepairTestData::snapshot(db(), "sysInfo");
    // UPDATEs on sysInfo now fail, so the save must report failure and leave the snapshot taken
    // above unchanged.
    refuseChanges("sysInfo", "UPDATE");
    CompanyInfoStore store(data());
    EXPECT_FALSE(store.save(typed()));
    EXPECT_EQ(shown(), QStringList{"3:保存失败，请检测数据库连接！"});
    EXPECT_EQ(RepairTestData::snapshot(db(), "sysInfo"), before);
}

TEST_P(CompanyInfoStoreTest, AFailedReadSaysSo)
{
    ASSERT_TRUE(db().exec("drop table sysInfo"));
    CompanyInfoStore store(data());
    EXPECT_EQ(store.load(), std::nullopt);
    EXPECT_EQ(shown(), QStringList{"3:" + DataServices::openFailureMessage()});
}

INSTANTIATE_ENGINES(CompanyInfoStoreTest);
