/*
 * Drives the operator login dialog with real key presses and mouse clicks against a test database
 * that holds one operator, 007, with the password abc. open shows the dialog and waits until it is
 * the active window, because the focus checks depend on that. The tests check the dialog's fixed
 * look and that the name follows the code once the code field is left. They check that Enter moves
 * through the fields before pressing OK, that the fourth wrong password closes the dialog as
 * cancelled, that an unknown code sends focus back to the code field, and that only Cancel or Esc
 * close it.
 */
#include "support/data_module_test.h"
#include "support/typing.h"

#include "data/data_module.h"
#include "data/database.h"
#include "data/password_hash.h"
#include "operators/login_dialog.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

using Mode = LoginService::Mode;
using Typing::child;

class LoginDialogTest : public DataModuleTest {
protected:
    void SetUp() override
    {
        // Adds nothing when the base fixture skipped this engine or failed to set up.
        DataModuleTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // One ordinary operator: enabled (F_Flag false), role R1, and a password stored only as
        // its hash.
        ASSERT_TRUE(db().insert("OperList", {{"F_Code", "007"},
                                             {"F_Name", "张三"},
                                             {"F_PassWord", PasswordHash::hash("abc")},
                                             {"F_PartCode", "R1"},
                                             {"F_Flag", false},
                                             {"F_xtFlag", false}}));
    }

    // Shown and active, as the modal window is for the user.
    std::unique_ptr<LoginDialog> open(Mode mode)
    {
        // The dialog works through the shared data module, so a successful login shows up in
        // data().login().
        auto dialog = std::make_unique<LoginDialog>(data(), mode);
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        // Focus checks and key clicks rely on the window being active, so the wait must succeed
        // first.
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        return dialog;
    }
};

TEST_P(LoginDialogTest, ShowsTheRememberedOperatorAndWaitsForHisPassword)
{
    // The remembered code is read when the dialog opens; it fills the code and the name and puts
    // focus on the password.
    config.setValue("Config", "CurOperCode", "007");
    auto dialog = open(Mode::FirstLogin);
    EXPECT_EQ(dialog->objectName(), "TfrmOperLogin");
    EXPECT_EQ(dialog->windowTitle(), "登录窗口");
    EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize()) << "fixed size";
    // The title bar has no close button.
    EXPECT_FALSE(dialog->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(child<QLabel>(dialog.get(), "lblHint")->text(),
              "请输入正确的操作员编号及密码，系统超级用户编号“731”，系统初始密码为空：");
    auto* name = child<QLineEdit>(dialog.get(), "edtOperName");
    EXPECT_TRUE(name->isReadOnly());
    EXPECT_EQ(child<QLineEdit>(dialog.get(), "edtPassWord")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(child<QLineEdit>(dialog.get(), "edtOperCode")->text(), "007");
    EXPECT_EQ(name->text(), "张三");
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "edtPassWord");
}

TEST_P(LoginDialogTest, KeyboardOnlyLogin)
{
    auto dialog = open(Mode::FirstLogin);
    auto* code = child<QLineEdit>(dialog.get(), "edtOperCode");
    auto* name = child<QLineEdit>(dialog.get(), "edtOperName");
    ASSERT_EQ(QApplication::focusWidget(), code);
    EXPECT_TRUE(name->text().isEmpty());

    // Typing alone does not look up the name; Return leaves the code field, and only then does the
    // name appear.
    QTest::keyClicks(code, "007");
    EXPECT_TRUE(name->text().isEmpty()) << "the name follows when the field is left";
    QTest::keyClick(code, Qt::Key_Return);
    EXPECT_EQ(name->text(), "张三");
    QWidget* focused = QApplication::focusWidget();
    ASSERT_EQ(focused->objectName(), "edtPassWord");
    QTest::keyClicks(focused, "abc");
    // Keypad Enter carries KeypadModifier; in a field it moves focus on, just as Return does.
    QTest::keyClick(focused, Qt::Key_Enter, Qt::KeypadModifier);
    focused = QApplication::focusWidget();
    ASSERT_EQ(focused->objectName(), "btnOk");
    EXPECT_TRUE(dialog->isVisible()) << "Enter in a field moves on, it does not press OK";
    QTest::keyClick(focused, Qt::Key_Return);

    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_FALSE(dialog->isVisible());
    // Accepting stores the operator in the shared login state.
    EXPECT_EQ(data().login().operatorCode, "007");
    EXPECT_EQ(data().login().operatorName, "张三");
    EXPECT_EQ(messenger.count(), 0);
}

TEST_P(LoginDialogTest, FourthWrongPasswordClosesTheWindowAsCancelled)
{
    const struct {
        Mode mode;
        const char* finalMessage;
    } cases[] = {{Mode::FirstLogin, "非法操作员!"}, {Mode::ChangeOperator, "更换操作员失败!"}};
    for (const auto& c : cases) {
        messenger.clear();
        auto dialog = open(c.mode);
        auto* code = child<QLineEdit>(dialog.get(), "edtOperCode");
        auto* password = child<QLineEdit>(dialog.get(), "edtPassWord");
        auto* ok = child<QPushButton>(dialog.get(), "btnOk");
        QTest::keyClicks(code, "007");
        QTest::keyClick(code, Qt::Key_Return);
        QTest::keyClicks(password, "wrong");
        // Each of the first three wrong tries shows the same notice and leaves the dialog open
        // with its fields untouched.
        for (int attempt = 1; attempt <= 3; ++attempt) {
            QTest::mouseClick(ok, Qt::LeftButton);
            ASSERT_TRUE(dialog->isVisible()) << attempt;
            EXPECT_EQ(messenger.lastText(), "用户名或密码不正确，请重新输入！");
            EXPECT_EQ(password->text(), "wrong") << "the fields stay as they are";
            EXPECT_EQ(code->text(), "007");
        }
        QTest::mouseClick(ok, Qt::LeftButton);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(dialog->result(), QDialog::Rejected);
        // Three notices plus the final error.
        EXPECT_EQ(messenger.count(), 4);
        EXPECT_EQ(messenger.lastText(), QString::fromUtf8(c.finalMessage));
        EXPECT_EQ(messenger.messages().last().kind, Messenger::Error);
        // A refused login leaves nobody logged in, as nobody was before.
        EXPECT_TRUE(data().login().operatorCode.isEmpty());
    }
}

TEST_P(LoginDialogTest, UnknownCodeLeavesTheNameEmptyAndReturnsToTheCode)
{
    config.setValue("Config", "CurOperCode", "007");
    auto dialog = open(Mode::ChangeOperator);
    auto* code = child<QLineEdit>(dialog.get(), "edtOperCode");
    auto* name = child<QLineEdit>(dialog.get(), "edtOperName");
    // Focusing and selecting everything first makes the typing replace the remembered 007.
    code->setFocus();
    code->selectAll();
    QTest::keyClicks(code, "999");
    // Tab leaves the field, which triggers the name lookup; an unknown code leaves the name empty.
    QTest::keyClick(code, Qt::Key_Tab);
    EXPECT_TRUE(name->text().isEmpty());
    QTest::mouseClick(child<QPushButton>(dialog.get(), "btnOk"), Qt::LeftButton);
    EXPECT_EQ(messenger.texts(), QStringList{"此操作员并不存在，请重新选择操作员！"});
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), code);
    // An unknown code is not counted as a failed attempt.
    EXPECT_EQ(dialog->failures(), 0);
}

TEST_P(LoginDialogTest, ClosesOnlyThroughCancelOrEsc)
{
    for (const bool escape : {false, true}) {
        auto dialog = open(Mode::FirstLogin);
        // close() returns false, which is the path the title bar and Alt+F4 take.
        EXPECT_FALSE(dialog->close()) << "title bar and Alt+F4 are swallowed";
        EXPECT_TRUE(dialog->isVisible());
        if (escape)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        else
            QTest::mouseClick(child<QPushButton>(dialog.get(), "btnCancel"), Qt::LeftButton);
        EXPECT_FALSE(dialog->isVisible()) << escape;
        EXPECT_EQ(dialog->result(), QDialog::Rejected);
    }
    // Neither way of closing shows a message or logs anyone in.
    EXPECT_EQ(messenger.count(), 0);
    EXPECT_TRUE(data().login().operatorCode.isEmpty());
}

// Runs each test once for every engine listed by INSTANTIATE_ENGINES.
INSTANTIATE_ENGINES(LoginDialogTest);
