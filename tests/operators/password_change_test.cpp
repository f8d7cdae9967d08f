/*
 * Tests the password change without its dialog. Two operators share a name and 008 is logged in;
 * submit() is called with the old, new and repeated passwords. Each call returns an Outcome and
 * shows at most one message, which shown() lists as a kind number and the text. Only an accepted
 * change updates the stored hash, and only in the logged-in operator's row.
 */
#include "support/data_module_test.h"

#include "operators/password_change.h"
#include "data/password_hash.h"

using Outcome = PasswordChange::Outcome;

class PasswordChangeTest : public DataModuleTest {
protected:
    void SetUp() override
    {
        DataModuleTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Two operators of one name: the change must find the one logged in.
        addOperator("007", "张三", PasswordHash::hash("old7"));
        // Both operators carry the same name, so any lookup by name rather than by code would
        // reach the wrong row.
        addOperator("008", "张三", PasswordHash::hash("old8"));
        data().login().operatorCode = "008";
        data().login().operatorName = "张三";
    }
    void addOperator(const QString& code, const QString& name, const QVariant& password)
    {
        ASSERT_TRUE(db().insert("OperList", {{"F_Code", code}, {"F_Name", name}, {"F_PassWord", password}}));
    }
    QString stored(const QString& code)
    {
        return db().scalar("select F_PassWord from OperList where F_Code = ?", {code})->toString();
    }
};

TEST_P(PasswordChangeTest, ChecksRunInOrderAndOnlyAnAcceptedChangeWrites)
{
    const QString before = stored("008");
    PasswordChange change(data());
    EXPECT_EQ(change.operatorLine(), "当前操作员：张三 ");

    // old7 is the namesake's password, so the check goes by the logged-in code, not the name. OLD8
    // shows the comparison is case-sensitive.
    EXPECT_EQ(change.submit("old7", "n", "n"), Outcome::WrongOldPassword);
    EXPECT_EQ(change.submit("OLD8", "n", "n"), Outcome::WrongOldPassword);
    EXPECT_EQ(change.submit("wrong", "n", "m"), Outcome::WrongOldPassword)
        << "the old password is checked first";
    EXPECT_EQ(change.submit("old8", "new", "New"), Outcome::Mismatch);
    EXPECT_EQ(shown(), (QStringList{"2:旧口令输入错误，不能更改！", "2:旧口令输入错误，不能更改！",
                                    "2:旧口令输入错误，不能更改！", "0:新口令错误，不能更改！"}));
    EXPECT_EQ(stored("008"), before) << "nothing written";

    messenger.clear();
    // Spaces around all three entries are dropped: " old8 " matches, and the two new entries both
    // become 新密码.
    EXPECT_EQ(change.submit(" old8 ", "  新密码", "新密码  "), Outcome::Changed);
    EXPECT_EQ(shown(), QStringList{"0:更改口令成功！"});
    EXPECT_TRUE(PasswordHash::verify(stored("008"), "新密码"));
    EXPECT_TRUE(PasswordHash::verify(stored("007"), "old7")) << "the other 张三 keeps his password";

    // An empty new password is a password like any other.
    EXPECT_EQ(change.submit("新密码", "", " "), Outcome::Changed);
    // After trimming, "" and " " are both empty, so the change above was accepted and the stored
    // hash now matches the empty password.
    EXPECT_TRUE(PasswordHash::matches(stored("008"), ""));
}

TEST_P(PasswordChangeTest, ABlankStoredPasswordIsTheEmptyOne)
{
    // A NULL password column counts as the empty password. "x" is then refused, while "  " trims
    // to empty and is accepted.
    ASSERT_TRUE(db().exec("update OperList set F_PassWord = NULL where F_Code = ?", {"008"}));
    PasswordChange change(data());
    EXPECT_EQ(change.submit("x", "a", "a"), Outcome::WrongOldPassword);
    EXPECT_EQ(change.submit("  ", "a", "a"), Outcome::Changed);
    EXPECT_TRUE(PasswordHash::verify(stored("008"), "a"));
}

TEST_P(PasswordChangeTest, AnOperatorWhoIsGoneChangesNothing)
{
    // No OperList row has code 009, so submit stops before any check and shows no message.
    data().login().operatorCode = "009";
    PasswordChange change(data());
    EXPECT_EQ(change.submit("", "a", "a"), Outcome::NoOperator);
    EXPECT_TRUE(messenger.messages().isEmpty());
    EXPECT_TRUE(PasswordHash::verify(stored("007"), "old7"));
    EXPECT_TRUE(PasswordHash::verify(stored("008"), "old8"));
}

TEST_P(PasswordChangeTest, AFailedWriteIsNoSuccess)
{
    // Updates to OperList are refused, so the write fails. submit reports Failed with the error
    // message instead of the success one.
    refuseChanges("OperList", "UPDATE");
    const QString before = stored("008");
    EXPECT_EQ(PasswordChange(data()).submit("old8", "a", "a"), Outcome::Failed);
    EXPECT_EQ(shown(), QStringList{"3:保存失败，请检测数据库连接！"});
    EXPECT_EQ(stored("008"), before);
}

INSTANTIATE_ENGINES(PasswordChangeTest);
