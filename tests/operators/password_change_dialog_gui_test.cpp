/*
 * Drives the password-change dialog with real key presses against a database holding two operators
 * of the same name, both with password "old", with 007 logged in. Each case types the old, new and
 * repeated passwords, clicks OK, and then checks four things: the single message shown, whether
 * the dialog closed, what each operator's stored hash now matches, and, when a case is refused
 * with an Info message, that both new-password boxes were emptied. A second test checks that
 * Escape rejects the dialog.
 */
#include "support/data_module_test.h"
#include "support/typing.h"

#include "data/password_hash.h"
#include "operators/password_change_dialog.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

class PasswordChangeDialogTest : public DataModuleTest {
protected:
    void SetUp() override
    {
        DataModuleTest::SetUp();
        // A skipped engine or a failed base setup leaves no usable database, so no rows are added.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Two operators of one name: only the logged-in one's password may change.
        for (const char* code : {"006", "007"}) {
            ASSERT_TRUE(db().insert("OperList", {{"F_Code", code},
                                                 {"F_Name", "张三"},
                                                 {"F_PassWord", PasswordHash::hash("old")},
                                                 {"F_PartCode", "R1"},
                                                 {"F_Flag", false},
                                                 {"F_xtFlag", false}}));
        }
        data().login().operatorCode = "007";
        data().login().operatorName = "张三";
    }
    QString storedHash(const char* code)
    {
        return db().scalar("select F_PassWord from OperList where F_Code = ?", {code})->toString();
    }
};

TEST_P(PasswordChangeDialogTest, ChecksTheOldPasswordThenTheRepeatedOne)
{
    // The cases follow the checks in turn. "Old" fails against "old", so the old-password check is
    // case-sensitive. "neu" differs from "new". " new pw " and "new pw" both end up as "new pw",
    // so surrounding spaces are dropped before comparing and storing. Two empty boxes store an
    // empty password.
    const struct {
        const char* old;
        const char* fresh;
        const char* again;
        const char* message;
        Messenger::Kind kind;
        bool closes;
        const char* stored; // the password the logged-in operator has afterwards
    } cases[] = {
        {"Old", "new", "new", "旧口令输入错误，不能更改！", Messenger::Warning, false, "old"},
        {"old", "new", "neu", "新口令错误，不能更改！", Messenger::Info, false, "old"},
        {"old", " new pw ", "new pw", "更改口令成功！", Messenger::Info, true, "new pw"},
        {"old", "", "", "更改口令成功！", Messenger::Info, true, ""},
    };
    for (const auto& c : cases) {
        // Resets every operator to "old", so each case starts from the same stored password
        // whatever the previous case wrote.
        ASSERT_TRUE(db().exec("update OperList set F_PassWord = ?", {PasswordHash::hash("old")}));
        messenger.clear();
        PasswordChangeDialog dialog(data());
        dialog.show();
        // The dialog must be the active window for the typed keys to reach the focused box.
        QApplication::setActiveWindow(&dialog);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        EXPECT_EQ(dialog.objectName(), "TfrmModPass");
        EXPECT_EQ(dialog.windowTitle(), "更改当前用户密码");
        EXPECT_EQ(Typing::child<QLabel>(&dialog, "lblOperator")->text(), "当前操作员：张三 ");
        auto* fresh = Typing::child<QLineEdit>(&dialog, "edtNew");
        auto* again = Typing::child<QLineEdit>(&dialog, "edtAgain");
        EXPECT_EQ(fresh->echoMode(), QLineEdit::Password);
        // Enter moves from box to box.
        Typing::child<QLineEdit>(&dialog, "edtOld")->setFocus();
        Typing::typeIntoFocus(&dialog, QString(c.old) + "\n" + c.fresh + "\n" + c.again);
        Typing::child<QPushButton>(&dialog, "btnOK")->click();

        ASSERT_EQ(messenger.messages().size(), 1) << c.message;
        EXPECT_EQ(messenger.messages()[0].text, c.message);
        EXPECT_EQ(messenger.messages()[0].kind, c.kind) << c.message;
        EXPECT_EQ(dialog.isVisible(), !c.closes) << c.message;
        EXPECT_TRUE(PasswordHash::matches(storedHash("007"), c.stored)) << c.message;
        EXPECT_TRUE(PasswordHash::matches(storedHash("006"), "old")) << "the namesake keeps his password";
        // Only the mismatch case stays open with an Info message, and then the two new-password
        // boxes must both be empty.
        if (c.kind == Messenger::Info && !c.closes) {
            EXPECT_TRUE(fresh->text().isEmpty() && again->text().isEmpty()) << "both boxes emptied";
        }
    }
}

TEST_P(PasswordChangeDialogTest, EscCancels)
{
    PasswordChangeDialog dialog(data());
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    // Escape pressed in a box with nothing typed closes the dialog with a Rejected result.
    QTest::keyClick(Typing::child<QLineEdit>(&dialog, "edtOld"), Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

INSTANTIATE_ENGINES(PasswordChangeDialogTest);
