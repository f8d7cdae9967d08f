/*
 * Drives the operator administration window and the operator/role editor through real widgets
 * found by object name, using clicks, key presses and typed text. Each test checks both the
 * widgets and the tables beneath them. The fixture mirrors the one without windows, with
 * descriptions added and 008 disabled, logged in as 731. The fixture owns the window and the
 * editor, shows each one and waits until it is active before sending keys, and destroys both
 * before the data module. A modal editor opened from the window is handled by a callback
 * registered before the click that opens it.
 */
#include "operators/operators_test.h"

#include "support/modal_driver.h"
#include "support/typing.h"

#include "data/password_hash.h"
#include "operators/operator_admin_window.h"
#include "operators/operator_role_editor.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <functional>
#include <memory>

namespace {

// Joins each top-level row's column texts with '|', so a whole list compares as strings. A
// five-column row reads as 2|007|张三|店员|描述, where the first cell is the row number.
QStringList rowsOf(QTreeWidget* list)
{
    QStringList rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QStringList cells;
        for (int c = 0; c < list->columnCount(); ++c)
            cells << list->topLevelItem(i)->text(c);
        rows << cells.join('|');
    }
    return rows;
}

} // namespace

// Roles R1 店员 (201, 202) and R2 仓库 (disabled, 210); operators 007 张三 in R1 and 008 李四 in
// R2 beside the system operator 731.
class OperatorWindowsTest : public OperatorsTest {
protected:
    void SetUp() override
    {
        DataModuleTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The trailing arguments add descriptions, and for operators a flag that is set for 008,
        // whose icon the listing test expects to differ.
        addRole("R1", "店员", false, {"201", "202"}, "说明");
        addRole("R2", "仓库", true, {"210"}, "说明");
        addOperator("007", "张三", "R1", false, "描述");
        addOperator("008", "李四", "R2", true, "描述");
        loginAs("731");
    }
    void TearDown() override
    {
        // Both windows are destroyed before the base tear-down, so no widget outlives the data it
        // was built on.
        admin.reset();
        editor.reset();
        DataModuleTest::TearDown();
    }
    void openAdmin()
    {
        admin = std::make_unique<OperatorAdminWindow>(data());
        admin->show();
        QApplication::setActiveWindow(admin.get());
        // An ASSERT in a helper only leaves the helper, and the calling test goes on.
        ASSERT_TRUE(QTest::qWaitForWindowActive(admin.get()));
    }
    QTreeWidget* list(const char* name) { return Typing::child<QTreeWidget>(admin.get(), name); }
    void select(const char* listName, int row)
    {
        // The role list sits on the second tab of PageControl1, so that tab is shown first. The
        // list gets focus before its current item is set, so the key presses that follow act on
        // that row.
        if (QString(listName) == "ListView2")
            Typing::child<QTabWidget>(admin.get(), "PageControl1")->setCurrentIndex(1);
        list(listName)->setFocus();
        list(listName)->setCurrentItem(list(listName)->topLevelItem(row));
    }

    void openEditor(OperatorRoleEditor::Kind kind, const QString& code, AdminMode mode)
    {
        editor = std::make_unique<OperatorRoleEditor>(data(), kind);
        // start must succeed before the editor is shown; in Edit mode it loads the given code.
        ASSERT_TRUE(editor->start(code, mode));
        editor->show();
        QApplication::setActiveWindow(editor.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(editor.get()));
    }
    template <typename T> T* field(const char* name) { return Typing::child<T>(editor.get(), name); }
    void type(const char* name, const QString& text) { Typing::retype(field<QLineEdit>(name), text); }
    // Saving goes through the Ctrl+S shortcut, which needs the editor active.
    void save() { QTest::keyClick(editor.get(), Qt::Key_S, Qt::ControlModifier); }

    std::unique_ptr<OperatorAdminWindow> admin;
    std::unique_ptr<OperatorRoleEditor> editor;
};

TEST_P(OperatorWindowsTest, ListsOperatorsAndRolesWithTheirDisabledMarks)
{
    openAdmin();
    EXPECT_EQ(admin->objectName(), "TFrmOperGl");
    EXPECT_EQ(admin->windowTitle(), "操作员管理");
    // The window offers no close button.
    EXPECT_FALSE(admin->windowFlags() & Qt::WindowCloseButtonHint);
    const QStringList operators = rowsOf(list("ListView1"));
    ASSERT_EQ(operators.size(), 3);
    // 731's row is checked only by its row number and code.
    EXPECT_TRUE(operators[0].startsWith("1|731|"));
    EXPECT_EQ(operators.mid(1), (QStringList{"2|007|张三|店员|描述", "3|008|李四|仓库|描述"}));
    EXPECT_EQ(rowsOf(list("ListView2")), (QStringList{"1|R1|店员|说明", "2|R2|仓库|说明"}));
    const auto icon = [](QTreeWidget* l, int row) {
        return l->topLevelItem(row)->icon(0).pixmap(16).toImage();
    };
    // 731 and 007 share an icon, while the disabled 008 and R2 each get a different one.
    EXPECT_EQ(icon(list("ListView1"), 0), icon(list("ListView1"), 1));
    EXPECT_NE(icon(list("ListView1"), 1), icon(list("ListView1"), 2)) << "008 is disabled";
    EXPECT_NE(icon(list("ListView2"), 0), icon(list("ListView2"), 1)) << "R2 is disabled";
    // The delete button shows because 731 is logged in.
    EXPECT_TRUE(Typing::child<QPushButton>(admin.get(), "btnDelete")->isVisible());
}

TEST_P(OperatorWindowsTest, TheSystemOperatorIsNeitherEditedNorDeleted)
{
    openAdmin();
    const auto click = [this](const char* name) { Typing::child<QPushButton>(admin.get(), name)->click(); };
    const struct {
        const char* how;
        std::function<void()> press;
        QString message;
    } cases[] = {
        {"修改", [&] { click("btnEdit"); }, "此用户为系统专用用户，不能被编辑！"},
        {"Ctrl+E", [this] { QTest::keyClick(list("ListView1"), Qt::Key_E, Qt::ControlModifier); },
         "此用户为系统专用用户，不能被编辑！"},
        {"double-click",
         [this] {
             QTreeWidget* l = list("ListView1");
             const QPoint at = l->visualItemRect(l->topLevelItem(0)).center();
             QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, at);
             QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, at);
         },
         "此用户为系统专用用户，不能被编辑！"},
        {"删除", [&] { click("btnDelete"); }, "此用户为系统专用用户，不能被删除！"},
        {"Delete", [this] { QTest::keyClick(list("ListView1"), Qt::Key_Delete); },
         "此用户为系统专用用户，不能被删除！"},
    };
    // Each way of editing or deleting row 0, the system operator, gives exactly one warning and
    // changes nothing.
    for (const auto& c : cases) {
        messenger.clear();
        select("ListView1", 0);
        c.press();
        ASSERT_EQ(messenger.messages().size(), 1) << c.how;
        EXPECT_EQ(messenger.messages()[0].kind, Messenger::Warning) << c.how;
        EXPECT_EQ(messenger.messages()[0].text, c.message) << c.how;
    }
    EXPECT_EQ(list("ListView1")->topLevelItemCount(), 3);
}

TEST_P(OperatorWindowsTest, OnlyTheSystemOperatorDeletes)
{
    // Logged in as 007, the delete button is hidden.
    loginAs("007");
    openAdmin();
    EXPECT_FALSE(Typing::child<QPushButton>(admin.get(), "btnDelete")->isVisible());
    auto* menu = Typing::child<QMenu>(admin.get(), "PopupMenu1");
    QAction* menuDelete = nullptr;
    // Keeps the last menu entry whose text is 删除.
    for (QAction* entry : menu->actions())
        menuDelete = entry->text() == "删除" ? entry : menuDelete;
    ASSERT_NE(menuDelete, nullptr);
    // Both the Delete key and the menu entry, on the second row of each list, do nothing and ask
    // nothing.
    for (const char* listName : {"ListView1", "ListView2"}) {
        select(listName, 1);
        QTest::keyClick(list(listName), Qt::Key_Delete);
        menuDelete->trigger();
    }
    EXPECT_TRUE(messenger.messages().isEmpty()) << "not even a question";
    EXPECT_EQ(list("ListView1")->topLevelItemCount(), 3);
    EXPECT_EQ(list("ListView2")->topLevelItemCount(), 2);
}

TEST_P(OperatorWindowsTest, DeletesAnOperatorOrARoleWithItsLinksAfterAsking)
{
    openAdmin();
    select("ListView1", 1);
    // No keeps 007. Then Yes, given through the Delete key, removes him and reloads the list.
    messenger.answer(Messenger::No);
    Typing::child<QPushButton>(admin.get(), "btnDelete")->click();
    EXPECT_EQ(messenger.lastText(), "真的要删除当前用户张三吗？");
    EXPECT_EQ(list("ListView1")->topLevelItemCount(), 3);
    messenger.answer(Messenger::Yes);
    QTest::keyClick(list("ListView1"), Qt::Key_Delete);
    EXPECT_EQ(list("ListView1")->topLevelItemCount(), 2);
    EXPECT_FALSE(column("OperList", "F_ID", "007").isValid());

    // Deleting R1 reloads the role list, renumbers R2 as row 1, and removes only R1's links.
    select("ListView2", 0);
    messenger.answer(Messenger::Yes);
    Typing::child<QPushButton>(admin.get(), "btnDelete")->click();
    EXPECT_EQ(messenger.lastText(), "真的要删除当前角色店员吗？");
    EXPECT_EQ(rowsOf(list("ListView2")), QStringList{"1|R2|仓库|说明"});
    EXPECT_TRUE(links("R1").isEmpty());
    EXPECT_EQ(links("R2"), QStringList{"210"});
}

TEST_P(OperatorWindowsTest, EditingAnOperatorOpensTheEditorAndReloadsTheList)
{
    openAdmin();
    select("ListView1", 1);
    // The driver must stay alive until the dialog's modal loop returns, which is why it is kept in
    // a named local. The callback runs inside that loop, renames 007 and saves.
    const auto driver = whenModalOpens([this](QWidget* dialog) {
        EXPECT_EQ(dialog->objectName(), "TFrmLimitGl");
        EXPECT_EQ(dialog->windowTitle(), "用户权限");
        auto* name = Typing::child<QLineEdit>(dialog, "edtName");
        EXPECT_EQ(name->text(), "张三");
        Typing::retype(name, "张三丰");
        Typing::child<QPushButton>(dialog, "btnSave")->click();
        EXPECT_FALSE(dialog->isVisible()) << "an edited operator closes on save";
    });
    Typing::child<QPushButton>(admin.get(), "btnEdit")->click();
    // Back in the window the list has been reloaded with the new name.
    EXPECT_EQ(rowsOf(list("ListView1"))[1], "2|007|张三丰|店员|描述");
}

TEST_P(OperatorWindowsTest, ANewOperatorIsCheckedInOrderAndTheEditorStaysForTheNext)
{
    openEditor(OperatorRoleEditor::Kind::Operator, {}, AdminMode::New);
    EXPECT_EQ(editor->windowTitle(), "用户权限");
    // A new operator's editor ticks only-own-customers, leaves the disabled box clear, and offers
    // R1 only.
    EXPECT_EQ(field<QCheckBox>("cbFlag")->text(), "用户禁用");
    EXPECT_TRUE(field<QCheckBox>("cbXtFlag")->isChecked());
    EXPECT_FALSE(field<QCheckBox>("cbFlag")->isChecked());
    auto* roles = field<QComboBox>("cbbPart");
    QStringList offered;
    for (int i = 0; i < roles->count(); ++i)
        offered << roles->itemText(i);
    EXPECT_EQ(offered, QStringList{"店员"}) << "the disabled role is not offered";

    const struct {
        const char* code;
        const char* role;
        const char* message;
        const char* focus;
    } refusals[] = {
        {"  ", "店员", "操作员编号不能为空！", "edtCode"},
        {"009", " ", "角色类型不能为空，请选择角色！", "cbbPart"},
        {" 007 ", "店员", "操作员编号重复!", "edtCode"},
    };
    // Each refusal shows one Info message and puts focus on the field named. An editable combo box
    // gives focus to its inner line edit, so the parent's name is accepted too.
    for (const auto& r : refusals) {
        messenger.clear();
        type("edtCode", r.code);
        roles->setEditText(r.role);
        save();
        ASSERT_EQ(messenger.messages().size(), 1) << r.message;
        EXPECT_EQ(messenger.messages()[0].kind, Messenger::Info);
        EXPECT_EQ(messenger.messages()[0].text, r.message);
        QWidget* focus = QApplication::focusWidget();
        EXPECT_TRUE(focus &&
                    (focus->objectName() == r.focus || focus->parentWidget()->objectName() == r.focus))
            << r.message;
    }
    // None of the refused attempts stored 009.
    EXPECT_FALSE(column("OperList", "F_ID", "009").isValid());

    messenger.clear();
    type("edtCode", " 009 ");
    type("edtName", " 王五 ");
    type("edtPass", " secret ");
    // Choosing by index picks a listed role, where the refusals typed text into the combo.
    roles->setCurrentIndex(0);
    field<QCheckBox>("cbXtFlag")->setChecked(false);
    save();
    EXPECT_TRUE(messenger.messages().isEmpty()) << messenger.lastText().toStdString();
    EXPECT_EQ(column("OperList", "F_Name", "009").toString(), "王五");
    EXPECT_EQ(column("OperList", "F_PartCode", "009").toString(), "R1");
    EXPECT_FALSE(column("OperList", "F_xtFlag", "009").toBool());
    // Code, name and password were typed padded, and each is stored trimmed.
    EXPECT_TRUE(PasswordHash::matches(column("OperList", "F_PassWord", "009").toString(), "secret"));
    // Cleared for the next operator, "只看到自己的客户" ticked again.
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(field<QLineEdit>("edtCode")->text(), "");
    EXPECT_EQ(field<QLineEdit>("edtPass")->text(), "");
    EXPECT_TRUE(field<QCheckBox>("cbXtFlag")->isChecked());
}

TEST_P(OperatorWindowsTest, AnEditedOperatorKeepsHisPasswordUnlessItIsReset)
{
    const QString hash = column("OperList", "F_PassWord", "007").toString();
    openEditor(OperatorRoleEditor::Kind::Operator, "007", AdminMode::Edit);
    auto* code = field<QLineEdit>("edtCode");
    // In Edit mode the code box is locked. The password box is locked and empty until it is reset.
    EXPECT_FALSE(code->isEnabled());
    const QImage shown = code->grab().toImage();
    EXPECT_EQ(shown.pixelColor(shown.width() / 2, shown.height() / 2).name(), "#aae6f7")
        << "tinted light blue";
    EXPECT_FALSE(field<QLineEdit>("edtPass")->isEnabled());
    EXPECT_EQ(field<QLineEdit>("edtPass")->text(), "") << "no stored password is ever shown";
    EXPECT_EQ(field<QComboBox>("cbbPart")->currentText(), "店员");
    save();
    // Saving under the operator's own code closes the editor. savedCode reports 007 and the hash
    // stays.
    EXPECT_FALSE(editor->isVisible()) << "saved under its own code";
    EXPECT_EQ(editor->savedCode(), "007");
    EXPECT_EQ(column("OperList", "F_PassWord", "007").toString(), hash);

    openEditor(OperatorRoleEditor::Kind::Operator, "007", AdminMode::Edit);
    // The reset button unlocks the password box and moves focus to it, so typing goes there
    // directly.
    field<QPushButton>("btnResetPass")->click();
    EXPECT_TRUE(field<QLineEdit>("edtPass")->hasFocus());
    Typing::typeText(field<QLineEdit>("edtPass"), "新密码");
    save();
    EXPECT_TRUE(messenger.texts().isEmpty()) << messenger.texts().join(QChar(10)).toStdString();
    EXPECT_TRUE(PasswordHash::matches(column("OperList", "F_PassWord", "007").toString(), "新密码"));
}

// Another workstation saved the operator or role after this editor loaded it.
TEST_P(OperatorWindowsTest, ASaveAfterAnotherWorkstationsIsRefusedAndKeepsTheInput)
{
    const struct {
        OperatorRoleEditor::Kind kind;
        const char* code;
        const char* table;
        const char* nameBox;
    } cases[] = {{OperatorRoleEditor::Kind::Operator, "007", "OperList", "edtName"},
                 {OperatorRoleEditor::Kind::Role, "R1", "PartList", "edtPartName"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        messenger.clear();
        openEditor(c.kind, c.code, AdminMode::Edit);
        // Bumping F_rowVersion in the table after the editor loaded the row makes its remembered
        // version stale.
        ASSERT_TRUE(db().exec(QStringLiteral("update %1 set F_rowVersion = F_rowVersion + 1 where F_Code = ?")
                                  .arg(c.table),
                              {c.code}));
        type(c.nameBox, "改名");
        save();
        // The refused save keeps the editor open with the typed name, and the table keeps the old
        // one.
        EXPECT_EQ(messenger.texts(), QStringList{"该记录已被其他用户修改，请重新打开后再保存！"});
        EXPECT_TRUE(editor->isVisible());
        EXPECT_EQ(field<QLineEdit>(c.nameBox)->text(), "改名");
        EXPECT_NE(column(c.table, "F_Name", c.code).toString(), "改名");
    }
}

TEST_P(OperatorWindowsTest, ARoleHoldsExactlyTheItemsTicked)
{
    openEditor(OperatorRoleEditor::Kind::Role, {}, AdminMode::New);
    // The role editor hides the first tab and shows the other two.
    EXPECT_EQ(editor->windowTitle(), "角色权限");
    EXPECT_EQ(field<QCheckBox>("cbFlag")->text(), "角色禁用");
    auto* pages = field<QTabWidget>("PageControl1");
    EXPECT_FALSE(pages->isTabVisible(0));
    EXPECT_TRUE(pages->isTabVisible(1));
    EXPECT_TRUE(pages->isTabVisible(2));

    // Four columns filled top to bottom: 41 items make columns of 11.
    auto* ticks = field<QWidget>("pnlTicks");
    auto* layout = qobject_cast<QGridLayout*>(ticks->layout());
    ASSERT_NE(layout, nullptr);
    const auto cell = [&](const char* name) {
        int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
        layout->getItemPosition(layout->indexOf(field<QCheckBox>(name)), &row, &column, &rowSpan,
                                &columnSpan);
        return QPoint(column, row);
    };
    // With 41 items in 4 columns of 11, item index i goes to column i / 11 and row i % 11. 204 is
    // index 10 at (0, 10), 205 is index 11 at (1, 0), and 504 is index 40 at (3, 7), the last
    // cell.
    EXPECT_EQ(cell("chkLimit101"), QPoint(0, 0));
    EXPECT_EQ(cell("chkLimit204"), QPoint(0, 10));
    EXPECT_EQ(cell("chkLimit205"), QPoint(1, 0));
    EXPECT_EQ(cell("chkLimit504"), QPoint(3, 7));
    EXPECT_EQ(field<QCheckBox>("chkLimit103")->text(), "用户权限");

    // btnAll ticks every item and btnClear clears them all.
    field<QPushButton>("btnAll")->click();
    EXPECT_TRUE(field<QCheckBox>("chkLimit504")->isChecked());
    field<QPushButton>("btnClear")->click();
    EXPECT_FALSE(field<QCheckBox>("chkLimit101")->isChecked());

    // A duplicate code is refused first, then a duplicate name.
    type("edtPartCode", "R1");
    save();
    EXPECT_EQ(messenger.lastText(), "角色编号重复!");
    type("edtPartCode", "R3");
    type("edtPartName", "店员");
    save();
    EXPECT_EQ(messenger.lastText(), "角色名称重复!");
    type("edtPartName", "收银");
    for (const char* item : {"chkLimit102", "chkLimit201", "chkLimit401"})
        field<QCheckBox>(item)->setChecked(true);
    save();
    // Exactly the three ticked items become links, and the editor is cleared for another new role.
    EXPECT_EQ(links("R3"), (QStringList{"102", "201", "401"}));
    EXPECT_FALSE(field<QCheckBox>("chkLimit102")->isChecked()) << "cleared for the next role";

    // Saved again with nothing ticked, the role holds nothing.
    openEditor(OperatorRoleEditor::Kind::Role, "R3", AdminMode::Edit);
    EXPECT_TRUE(field<QCheckBox>("chkLimit201")->isChecked());
    EXPECT_FALSE(field<QLineEdit>("edtPartCode")->isEnabled());
    field<QPushButton>("btnClear")->click();
    save();
    EXPECT_TRUE(links("R3").isEmpty());
}

INSTANTIATE_ENGINES(OperatorWindowsTest);
