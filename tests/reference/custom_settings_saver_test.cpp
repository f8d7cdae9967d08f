/*
 * Tests that CustomSettingsSaver writes a settings form to the KeyValue rows and to the in-memory
 * login in one step. The stored layout is: indices 0–10 hold the eleven custom item names, 11–13
 * the price, quantity and money decimals, and 14 the reminder months. Later rows are not touched.
 * A successful save emits one customSettingsChanged signal and writes the input-method name to the
 * ini file. A failed save leaves rows, login, ini file and signal count as they were.
 */
#include "support/data_module_test.h"

#include "data/custom_settings.h"
#include "data/login_events.h"
#include "data/login_state.h"
#include "data/record_set.h"
#include "records/repair_test_data.h"
#include "reference/custom_settings_form.h"
#include "reference/custom_settings_saver.h"
#include "stats/stat_members.h"
#include "stats/stat_run.h"
#include "stats/stat_values.h"

#include <QDate>

class CustomSettingsSaverTest : public DataModuleTest {
protected:
    void SetUp() override
    {
        DataModuleTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The last KeyValue row is marked "spare" so the tests can see that the save leaves rows
        // past the sixteenth alone.
        ASSERT_TRUE(db().exec("update KeyValue set F_Value = ? where F_ID = (select max(F_ID) from KeyValue)",
                              {"spare"}));
        // As a login leaves it.
        CustomSettings::apply(CustomSettings::readRows(db()).value(), data().login());
        // The count of customSettingsChanged signals must be 1 after a good save and 0 after a
        // refused one.
        QObject::connect(&data().events(), &LoginEvents::customSettingsChanged, [this] { ++notified; });
    }

    QStringList storedRows()
    {
        return RepairTestData::column(db(), "select F_Value from KeyValue order by F_ID");
    }

    // The codes of the orders the maintenance statistics list for July 2024, with the login's period.
    QStringList dueInJuly()
    {
        const StatMember& member = *StatMembers::find("TfrmBYdetailTJ");
        // The statistic opens with 9 July 2024 as its date.
        StatValues values = StatValues::opening(member, QDate(2024, 7, 9));
        RecordSet records;
        // The period passed is whatever login().reminderMonths holds at this moment, so a saved
        // change shows up here without a new login.
        EXPECT_TRUE(StatRun::open(db(), member, values, data().login().reminderMonths, records).has_value());
        EXPECT_TRUE(records.fetchAll());
        QStringList codes;
        for (int row = 0; row < records.rowCount(); ++row)
            codes << records.value(row, "F_code").toString();
        return codes;
    }

    CustomSettingsForm changedForm()
    {
        CustomSettingsForm form = CustomSettingsForm::fromLogin(data().login());
        form.names[0] = "保修卡号";
        form.names[10] = "延保到期";
        form.priceDecimals = 3;
        form.quantityDecimals = 0;
        form.moneyDecimals = 4;
        form.reminderMonths = 6;
        form.imeName = " libpinyin - Intelligent Pinyin ";
        return form;
    }

    int notified = 0;
};

TEST_P(CustomSettingsSaverTest, SavingRewritesTheRowsAndTheLoginAtOnce)
{
    // Before the save both orders are listed. After the period becomes 6, only the order dated six
    // months back remains.
    RepairTestData::addOrder(db(), "00000001", {{"F_awokeDate", QDate(2024, 4, 10)}}); // 3 months before
    RepairTestData::addOrder(db(), "00000002", {{"F_awokeDate", QDate(2024, 1, 10)}}); // 6 months before
    EXPECT_EQ(dueInJuly(), (QStringList{"00000001", "00000002"}));

    CustomSettingsSaver saver(data());
    ASSERT_TRUE(saver.save(changedForm()));

    EXPECT_EQ(shown(), QStringList{"0:当前软件设置更改成功！"});
    EXPECT_EQ(storedRows(),
              (QStringList{"保修卡号", "字符项二", "字符项三", "字符项四", "字符项五", "数值项一", "数值项二",
                           "数值项三", "日期项一", "日期项二", "延保到期", "3", "0", "4", "6", "spare"}));
    const LoginState& login = data().login();
    // Price decimals of 3 become ",0.00#": two fixed decimals plus one optional one. Money
    // decimals of 4 become ",0.00##", and quantity decimals of 0 become "0.".
    EXPECT_EQ(login.priceFormat, ",0.00#");
    EXPECT_EQ(login.quantityFormat, "0.");
    EXPECT_EQ(login.moneyFormat, ",0.00##");
    EXPECT_EQ(login.reminderMonths, 6);
    EXPECT_EQ(login.customValues.value(0), "保修卡号");
    EXPECT_EQ(login.imeName, "libpinyin - Intelligent Pinyin");
    EXPECT_EQ(IniFile(config.path()).value("config", "curimename"), "libpinyin - Intelligent Pinyin");
    EXPECT_EQ(notified, 1);
    // The window shows what was saved when it opens again.
    CustomSettingsForm again = changedForm();
    // The saver stores the input-method name trimmed, so the expected form is trimmed as well.
    again.imeName = again.imeName.trimmed();
    const CustomSettingsForm reopened = CustomSettingsForm::fromLogin(login);
    EXPECT_EQ(reopened.rows(), again.rows());
    EXPECT_EQ(reopened.imeName, again.imeName);

    // The next statistics use the new period without a new login.
    EXPECT_EQ(dueInJuly(), QStringList{"00000002"});
}

TEST_P(CustomSettingsSaverTest, AFailedSaveSaysSoAndChangesNothing)
{
    const QStringList before = storedRows();
    const LoginState login = data().login();
    // UPDATEs on KeyValue now fail.
    refuseChanges("KeyValue", "UPDATE");

    CustomSettingsSaver saver(data());
    EXPECT_FALSE(saver.save(changedForm()));

    EXPECT_EQ(shown(), QStringList{"3:保存失败，请检测数据库连接！"});
    EXPECT_EQ(storedRows(), before);
    EXPECT_EQ(data().login().customValues, login.customValues);
    EXPECT_EQ(data().login().priceFormat, login.priceFormat);
    EXPECT_EQ(data().login().reminderMonths, login.reminderMonths);
    EXPECT_EQ(data().login().imeName, login.imeName);
    EXPECT_FALSE(IniFile(config.path()).contains("Config", "CurImeName"));
    EXPECT_EQ(notified, 0);
}

TEST_P(CustomSettingsSaverTest, MissingRowsAreMadeAndRowsAfterTheSixteenthLeftAlone)
{
    // Only the first 13 rows are kept, so the indices for quantity decimals onward have no row
    // yet.
    ASSERT_TRUE(db().exec("delete from KeyValue where F_ID > (select min(F_ID) + 12 from KeyValue)"));
    ASSERT_EQ(storedRows().size(), 13);
    CustomSettingsSaver saver(data());
    ASSERT_TRUE(saver.save(changedForm()));
    // The missing rows are created up to the sixteenth, and a created row with no value of its own
    // stays empty.
    EXPECT_EQ(storedRows().mid(11), (QStringList{"3", "0", "4", "6", ""}));
    EXPECT_EQ(data().login().reminderMonths, 6);

    // A seventeenth row is added after the first save. The second save rewrites index 14 as "12"
    // and leaves indices 15 and 16 as they were.
    ASSERT_TRUE(db().insert("KeyValue", {{"F_Value", "seventeenth"}}));
    CustomSettingsForm form = changedForm();
    form.reminderMonths = 12;
    ASSERT_TRUE(saver.save(form));
    EXPECT_EQ(storedRows().mid(14), (QStringList{"12", "", "seventeenth"}));
}

INSTANTIATE_ENGINES(CustomSettingsSaverTest);

TEST(CustomSettingsForm, NumbersOutsideTheSpinBoxesRangesAreBroughtIntoThem)
{
    const struct {
        int decimals;
        int months;
        const char* storedDecimals;
        const char* storedMonths;
    } cases[] = {{-1, 0, "0", "1"}, {9, 13, "8", "12"}, {8, 12, "8", "12"}, {0, 1, "0", "1"}};
    for (const auto& c : cases) {
        CustomSettingsForm form;
        form.priceDecimals = form.quantityDecimals = form.moneyDecimals = c.decimals;
        form.reminderMonths = c.months;
        const QStringList rows = form.rows();
        // rows() yields 15 values: the sixteenth row is never part of the form.
        ASSERT_EQ(rows.size(), 15);
        EXPECT_EQ(rows.mid(11),
                  (QStringList{c.storedDecimals, c.storedDecimals, c.storedDecimals, c.storedMonths}))
            << c.decimals << " " << c.months;
    }
}
