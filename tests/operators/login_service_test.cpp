/*
 * Tests LoginService, the part of the login with no window, against a test database. It covers how
 * a submitted code and password are checked, how failures are counted, and what a successful login
 * loads. Each test creates a service for one mode, calls submit, and then reads the Outcome, the
 * messages caught by messenger and the shared state in data().login(). addOperator and setKeyValue
 * prepare rows. loginAs731 first logs in the built-in operator 731 with an empty password, so that
 * a test can see a failed attempt leave him in place.
 */
#include "support/data_module_test.h"

#include "data/ini_file.h"
#include "data/data_module.h"
#include "data/login_events.h"
#include "support/scripted_messenger.h"
#include "operators/login_service.h"
#include "data/password_hash.h"

#include <QDir>
#include <QTemporaryDir>

#include <memory>

using Mode = LoginService::Mode;
using Outcome = LoginService::Outcome;

class LoginServiceTest : public DataModuleTest {
protected:
    void SetUp() override
    {
        DataModuleTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // 007 with the password abc, role R1, limited to his own orders.
        addOperator("007", "张三", PasswordHash::hash("abc"), "R1", true);
    }

    // The password is a QVariant so that a test can store a hash, raw text or NULL; a failed
    // insert prints the database error.
    void addOperator(const QString& code, const QString& name, const QVariant& password,
                     const QString& role = {}, bool ownOrdersOnly = false)
    {
        ASSERT_TRUE(db().insert("OperList", {{"F_Code", code},
                                             {"F_Name", name},
                                             {"F_PassWord", password},
                                             {"F_PartCode", role},
                                             {"F_Flag", false},
                                             {"F_xtFlag", ownOrdersOnly}}))
            << db().lastError().toStdString();
    }

    // row counts from 1 in F_ID order: the subquery picks the F_ID at offset row - 1, so
    // setKeyValue(12, ...) changes the twelfth row.
    void setKeyValue(int row, const QString& value)
    {
        ASSERT_TRUE(db().exec("update KeyValue set F_Value = ? where F_ID = "
                              "(select F_ID from KeyValue order by F_ID limit 1 offset ?)",
                              {value, row - 1}));
    }

    // Someone logged in before, so that a failed change can be seen to keep him.
    void loginAs731()
    {
        // Clearing messenger makes later message counts start from zero.
        LoginService first(data(), Mode::FirstLogin);
        ASSERT_EQ(first.submit("731", ""), Outcome::Accepted);
        messenger.clear();
    }

};

TEST_P(LoginServiceTest, PasswordsCompareTrimmedAndCaseSensitive)
{
    // Three stored forms of no password: the hash of an empty one, raw blanks, and NULL.
    addOperator("100", "空密码", PasswordHash::emptyPasswordHash());
    addOperator("101", "空白存储", QStringLiteral("  "));
    addOperator("102", "无密码", QVariant());
    // Typed passwords are trimmed before the comparison, so "   " counts as empty and " abc "
    // matches abc, but case matters and 731's own code is not its password. Stored blanks (101)
    // and NULL (102) both accept an empty or blank entry.
    const struct {
        const char* code;
        const char* typed;
        Outcome outcome;
    } cases[] = {
        {"731", "", Outcome::Accepted},         {"731", "   ", Outcome::Accepted},
        {"731", "731", Outcome::WrongPassword}, {"100", " ", Outcome::Accepted},
        {"007", " abc ", Outcome::Accepted},    {"007", "ABC", Outcome::WrongPassword},
        {"007", "", Outcome::WrongPassword},    {"101", "", Outcome::Accepted},
        {"101", "x", Outcome::WrongPassword},   {"102", "  ", Outcome::Accepted},
        {" 007 ", "abc", Outcome::Accepted}, // a stray blank around the code is forgiven
    };
    for (const auto& c : cases) {
        // A fresh service for each case, so failures from earlier cases are never counted.
        LoginService service(data(), Mode::FirstLogin);
        EXPECT_EQ(service.submit(QString::fromUtf8(c.code), QString::fromUtf8(c.typed)), c.outcome)
            << c.code << " / '" << c.typed << "'";
    }
}

TEST_P(LoginServiceTest, FourthWrongPasswordEndsTheAttempt)
{
    const struct {
        Mode mode;
        const char* finalMessage;
    } cases[] = {{Mode::FirstLogin, "非法操作员!"}, {Mode::ChangeOperator, "更换操作员失败!"}};
    for (const auto& c : cases) {
        // Logging in 731 first in each case makes him the one who must stay in after the refusal.
        loginAs731();
        LoginService service(data(), c.mode);
        for (int attempt = 1; attempt <= 3; ++attempt) {
            EXPECT_EQ(service.submit("007", "wrong"), Outcome::WrongPassword) << attempt;
            EXPECT_EQ(messenger.lastText(), "用户名或密码不正确，请重新输入！");
            EXPECT_EQ(messenger.messages().last().kind, Messenger::Info);
        }
        // The fourth wrong try is refused outright instead of being told to try again.
        EXPECT_EQ(service.submit("007", "wrong"), Outcome::Refused);
        EXPECT_EQ(messenger.count(), 4);
        EXPECT_EQ(messenger.lastText(), QString::fromUtf8(c.finalMessage));
        EXPECT_EQ(messenger.messages().last().kind, Messenger::Error);
        // The previous operator stays logged in, and stays the remembered one.
        EXPECT_EQ(data().login().operatorCode, "731");
        EXPECT_EQ(data().login().operatorName, "系统管理员");
        // The ini file on disk still remembers 731.
        EXPECT_EQ(IniFile(config.path()).value("Config", "CurOperCode"), "731");
    }
}

TEST_P(LoginServiceTest, ThreeFailuresStillAllowTheRightPassword)
{
    LoginService service(data(), Mode::ChangeOperator);
    for (int attempt = 1; attempt <= 3; ++attempt)
        ASSERT_EQ(service.submit("007", "wrong"), Outcome::WrongPassword);
    // Three failures do not block a fourth try that has the right password.
    EXPECT_EQ(service.submit("007", "abc"), Outcome::Accepted);
    EXPECT_EQ(data().login().operatorCode, "007");
}

TEST_P(LoginServiceTest, MissingOrUnknownCodeIsToldAndNotCounted)
{
    loginAs731();
    // Codes that contain quotes must be taken literally and match no operator, 731 included.
    const struct {
        const char* code;
        Outcome outcome;
        const char* message;
    } cases[] = {
        {"", Outcome::NoCode, "请选择用户！"},
        {"   ", Outcome::NoCode, "请选择用户！"},
        {"999", Outcome::UnknownOperator, "此操作员并不存在，请重新选择操作员！"},
        {"7'31", Outcome::UnknownOperator, "此操作员并不存在，请重新选择操作员！"},
        {"731' or '1'='1", Outcome::UnknownOperator, "此操作员并不存在，请重新选择操作员！"},
    };
    // One service for all the cases, so failures() at the end covers every one of them.
    LoginService service(data(), Mode::ChangeOperator);
    for (const auto& c : cases) {
        messenger.clear();
        EXPECT_EQ(service.submit(QString::fromUtf8(c.code), ""), c.outcome) << c.code;
        ASSERT_EQ(messenger.count(), 1) << c.code;
        EXPECT_EQ(messenger.lastText(), QString::fromUtf8(c.message));
        EXPECT_EQ(messenger.messages().last().kind, Messenger::Info);
    }
    EXPECT_EQ(service.failures(), 0);
    EXPECT_EQ(data().login().operatorCode, "731");
}

TEST_P(LoginServiceTest, ADisabledOperatorCannotLogIn)
{
    loginAs731();
    // F_Flag set to true marks 007 as disabled.
    ASSERT_TRUE(db().exec("update OperList set F_Flag = ? where F_Code = ?", {true, "007"}));
    LoginService service(data(), Mode::FirstLogin);
    // Right or wrong password alike, a disabled operator gets the same refusal each time, even on
    // the fourth try.
    for (const char* password : {"abc", "wrong", "abc", "abc"}) {
        EXPECT_EQ(service.submit(" 007", QString::fromUtf8(password)), Outcome::DisabledOperator) << password;
        EXPECT_EQ(messenger.lastText(), "此操作员已被禁用，请与管理员联系！");
        EXPECT_EQ(messenger.messages().last().kind, Messenger::Error);
    }
    EXPECT_EQ(service.failures(), 0) << "counted like an unknown operator, so it never ends the program";
    EXPECT_EQ(data().login().operatorCode, "731");

    // The system operator cannot be locked out by the mark.
    ASSERT_TRUE(db().exec("update OperList set F_Flag = ? where F_Code = ?", {true, "731"}));
    // 731 still gets in although he is marked.
    EXPECT_EQ(service.submit("731", ""), Outcome::Accepted);
}

// The name was found, then reading the password failed: the failed read must not count as an
// empty password (the system operator's, here) and let anyone in.
TEST_P(LoginServiceTest, AFailedPasswordReadRefusesTheLogin)
{
    loginAs731();
    // Renaming the column makes the password read fail after the operator row has been found.
    ASSERT_TRUE(db().exec("ALTER TABLE OperList RENAME COLUMN F_PassWord TO F_PassWordGone"));
    LoginService service(data(), Mode::FirstLogin);
    for (const char* code : {"731", "007"}) {
        // The operator with an empty password and the one with a password both get ReadFailed.
        EXPECT_EQ(service.submit(code, ""), Outcome::ReadFailed) << code;
        EXPECT_EQ(messenger.messages().last().kind, Messenger::Error);
    }
    EXPECT_EQ(service.failures(), 0);
    EXPECT_EQ(data().login().operatorCode, "731"); // unchanged: nobody logged in
}

TEST_P(LoginServiceTest, LoginLoadsTheOperatorAndSettings)
{
    config.setValue("config", "CurImeName", "中文 - 微软拼音");
    // Row 1 holds the first custom label. Rows 12 to 15 hold the price, quantity and money
    // decimals and the reminder months.
    setKeyValue(1, "保修卡号");
    // Per the expectations below: price 3 gives ",0.00#", two fixed decimals and one optional;
    // quantity 0 gives "0."; money " 4 " is trimmed and gives ",0.00##"; the months are 6.
    setKeyValue(12, "3");
    setKeyValue(13, "0");
    setKeyValue(14, " 4 ");
    setKeyValue(15, "6");
    // A seventeenth row, beyond the sixteen values that are read.
    ASSERT_TRUE(db().insert("KeyValue", {{"F_Value", "seventeenth"}}));
    // Role R1's commands; R2's 501 must not leak in.
    for (const char* code : {"201", "305"})
        ASSERT_TRUE(db().insert("PartLimit", {{"F_PartCode", "R1"}, {"F_LmtCode", code}}));
    ASSERT_TRUE(db().insert("PartLimit", {{"F_PartCode", "R2"}, {"F_LmtCode", "501"}}));

    int notified = 0;
    // Counts the signal, which the login must emit exactly once.
    QObject::connect(&data().events(), &LoginEvents::customSettingsChanged, [&] { ++notified; });
    LoginService service(data(), Mode::FirstLogin);
    // Before any login, no code is remembered.
    EXPECT_EQ(service.rememberedCode(), QString());
    ASSERT_EQ(service.submit("007", "abc"), Outcome::Accepted);
    EXPECT_EQ(messenger.count(), 0);
    EXPECT_EQ(notified, 1) << "open windows follow the settings the login read";

    const LoginState& s = data().login();
    EXPECT_EQ(s.operatorCode, "007");
    EXPECT_EQ(s.operatorName, "张三");
    EXPECT_EQ(s.roleCode, "R1");
    EXPECT_EQ(s.grantedCommands, (QSet<QString>{"201", "305"})) << "the role's commands, read once";
    EXPECT_TRUE(s.mayUse("305"));
    EXPECT_FALSE(s.mayUse("501"));
    // ownOrdersOnly comes from F_xtFlag, which SetUp sets to true.
    EXPECT_TRUE(s.ownOrdersOnly);
    ASSERT_EQ(s.customValues.size(), 16) << "rows after the 16th are ignored";
    EXPECT_EQ(s.customValues.first(), "保修卡号");
    EXPECT_EQ(s.priceFormat, ",0.00#");
    EXPECT_EQ(s.quantityFormat, "0.");
    EXPECT_EQ(s.moneyFormat, ",0.00##");
    EXPECT_EQ(s.reminderMonths, 6);
    EXPECT_EQ(s.imeName, "中文 - 微软拼音");
    // Section and key names match without regard to case.
    EXPECT_EQ(IniFile(config.path()).value("CONFIG", "curopercode"), "007");
    // A new service reads back the code that was remembered.
    EXPECT_EQ(LoginService(data(), Mode::ChangeOperator).rememberedCode(), "007");
}

TEST_P(LoginServiceTest, GarbledSettingsRowsFallBackToTheDefaults)
{
    // Words, empty text, fractions, negatives, 13 and hex all fall back to the defaults: two price
    // and money decimals, quantity "0.##", and one month.
    for (const char* bad : {"abc", "", "2.5", "-1", "13", "0x3"}) {
        for (int row = 12; row <= 15; ++row)
            setKeyValue(row, QString::fromUtf8(bad));
        LoginService service(data(), Mode::FirstLogin);
        ASSERT_EQ(service.submit("731", ""), Outcome::Accepted) << bad;
        const LoginState& s = data().login();
        EXPECT_EQ(s.priceFormat, ",0.00") << bad;
        EXPECT_EQ(s.quantityFormat, "0.##") << bad;
        EXPECT_EQ(s.moneyFormat, ",0.00") << bad;
        EXPECT_EQ(s.reminderMonths, 1) << bad;
    }
    // Beyond what the settings window offers: 9 decimals, and a period of no months that
    // would never come round.
    setKeyValue(12, "9");
    // Nine decimals and zero months fall back just like the garbled rows.
    setKeyValue(15, "0");
    LoginService service(data(), Mode::FirstLogin);
    ASSERT_EQ(service.submit("731", ""), Outcome::Accepted);
    EXPECT_EQ(data().login().priceFormat, ",0.00");
    EXPECT_EQ(data().login().reminderMonths, 1);
    // The fallback shows no message.
    EXPECT_EQ(messenger.count(), 0);
}

INSTANTIATE_ENGINES(LoginServiceTest);
