/*
 * Tests the operator and role administration layer without any window. OperatorAdmin lists rows
 * and guards deletes, OperatorStore and RoleStore check and write the editor forms, and
 * LoginService with Permissions shows what a saved role grants at login. Every test starts from
 * the same fixture: two roles and two operators beside the system operator 731, logged in as 731.
 * Results are read back straight from the OperList, PartList and PartLimit tables. Prompts and
 * refusals are checked through the messenger, whose answers are set before any call that asks.
 */
#include "operators/operators_test.h"

#include "data/login_state.h"
#include "data/password_hash.h"
#include "operators/login_service.h"
#include "operators/operator_admin.h"
#include "operators/operator_store.h"
#include "operators/permissions.h"
#include "operators/role_store.h"

using Outcome = AdminSaveResult::Outcome;
using Field = AdminSaveResult::Field;

// Two roles (R1 店员 with 201 and 202, R2 仓库 disabled with 210) and two operators in them.
class OperatorAdminTest : public OperatorsTest {
protected:
    void SetUp() override
    {
        // Stops when the base set-up skipped the engine or failed fatally, so no rows are added
        // without a usable database.
        DataModuleTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // R1 is enabled and has two links. R2 is disabled, which later tests use to show that a
        // disabled role is not offered to new operators but still works for the operators already
        // in it.
        addRole("R1", "店员", false, {"201", "202"});
        addRole("R2", "仓库", true, {"210"});
        addOperator("007", "张三", "R1");
        addOperator("008", "李四", "R2");
        // Logging in as 731 gives the tests delete rights. OnlyTheSystemOperatorDeletes logs in
        // again under other codes.
        loginAs("731");
    }
    // Counts rows under an optional where clause with positional values. The table name and the
    // clause are spliced into the SQL text, while the values are bound. With the default clause
    // the whole table is counted; rows("OperList") is 3 after SetUp (731, 007 and 008).
    qint64 rows(const QString& table, const QString& where = "1 = 1", const QVariantList& values = {})
    {
        return db()
            .scalar(QString("select count(*) from %1 where %2").arg(table, where), values)
            ->toLongLong();
    }
    // Builds a fresh OperatorAdmin for each lookup, so the row reflects the database at that
    // moment. A failed query counts as an empty list. A missing code records a non-fatal failure
    // and returns a default row, so the test goes on with an empty code.
    OperatorAdmin::OperatorRow operatorRow(const QString& code)
    {
        for (const auto& row :
             OperatorAdmin(data()).operators().value_or(QList<OperatorAdmin::OperatorRow>{})) {
            if (row.code == code)
                return row;
        }
        ADD_FAILURE() << "no operator " << code.toStdString();
        return {};
    }
    OperatorAdmin::RoleRow roleRow(const QString& code)
    {
        // Same lookup as operatorRow, over the role list.
        for (const auto& row : OperatorAdmin(data()).roles().value_or(QList<OperatorAdmin::RoleRow>{})) {
            if (row.code == code)
                return row;
        }
        ADD_FAILURE() << "no role " << code.toStdString();
        return {};
    }
    OperatorForm newOperator(const QString& code, const QString& name, const QString& role)
    {
        // Starting from newForm keeps its defaults (own customers only ticked, not disabled, no
        // password). The role is given by its display name, as the editor's combo shows it, and
        // the store turns that into the role code.
        OperatorForm form = OperatorStore::newForm();
        form.code = code;
        form.name = name;
        form.roleName = role;
        return form;
    }
};

TEST_P(OperatorAdminTest, ListsShowEveryOperatorWithHisRoleAndEveryRole)
{
    // 009 gets a role code that no role has, then is disabled and given a note. The listing shows
    // an unknown role as an empty role name and shows the disabled flag.
    addOperator("009", "王五", "gone");
    ASSERT_TRUE(
        db().exec("update OperList set F_Flag = ?, F_Mem = ? where F_Code = ?", {true, "夜班", "009"}));
    OperatorAdmin admin(data());
    QStringList operators;
    const auto operatorRows = admin.operators();
    ASSERT_TRUE(operatorRows);
    for (const auto& row : *operatorRows)
        operators << QStringList{row.code, row.name, row.roleName, row.description,
                                 row.disabled ? "禁用" : ""}
                         .join('|');
    // The comparison is exact, so the order matters: 731 first, then the added operators in the
    // order they were added. The role list includes the disabled R2.
    EXPECT_EQ(operators, (QStringList{"731|系统管理员||系统超级用户|", "007|张三|店员||", "008|李四|仓库||",
                                      "009|王五||夜班|禁用"}));
    QStringList roles;
    const auto roleRows = admin.roles();
    ASSERT_TRUE(roleRows);
    for (const auto& row : *roleRows)
        roles << QStringList{row.code, row.name, row.disabled ? "禁用" : ""}.join('|');
    EXPECT_EQ(roles, (QStringList{"R1|店员|", "R2|仓库|禁用"}));
}

TEST_P(OperatorAdminTest, TheSystemOperatorCannotBeEditedOrDeleted)
{
    OperatorAdmin admin(data());
    OperatorAdmin::OperatorRow system = operatorRow("731");
    // 731 logged in may delete in general, yet 731 itself can be neither edited nor removed.
    EXPECT_TRUE(admin.canDelete());
    EXPECT_FALSE(admin.mayEdit(system));
    EXPECT_FALSE(admin.removeOperator(system));
    // The padded code is still refused, so the guard compares the trimmed code. Each refusal shows
    // its own warning and the row stays.
    system.code = " 731 ";
    EXPECT_FALSE(admin.removeOperator(system));
    EXPECT_EQ(shown(),
              (QStringList{"2:此用户为系统专用用户，不能被编辑！", "2:此用户为系统专用用户，不能被删除！",
                           "2:此用户为系统专用用户，不能被删除！"}));
    EXPECT_EQ(rows("OperList", "F_Code = ?", {"731"}), 1);
    EXPECT_TRUE(admin.mayEdit(operatorRow("007")));
}

TEST_P(OperatorAdminTest, OnlyTheSystemOperatorDeletes)
{
    // None of these codes equals 731 after trimming: one has an extra digit, one is empty and one
    // has an inner space. For each, canDelete is false and both removes refuse before asking
    // anything, even though the default answer is Yes.
    for (const char* code : {"007", " 7310", "", "7 31"}) {
        loginAs(QString::fromUtf8(code));
        OperatorAdmin admin(data());
        EXPECT_FALSE(admin.canDelete()) << code;
        messenger.setDefaultAnswer(Messenger::Yes);
        EXPECT_FALSE(admin.removeOperator(operatorRow("008"))) << code;
        EXPECT_FALSE(admin.removeRole(roleRow("R1"))) << code;
    }
    EXPECT_TRUE(messenger.messages().isEmpty()) << "not even a question";
    EXPECT_EQ(rows("OperList"), 3);
    EXPECT_EQ(rows("PartList"), 2);

    // The padded login is accepted as the system operator, so the login code is trimmed too.
    loginAs(" 731 ");
    OperatorAdmin admin(data());
    // No keeps the row and Yes removes it. The same question is therefore shown twice.
    messenger.answer(Messenger::No);
    EXPECT_FALSE(admin.removeOperator(operatorRow("008")));
    messenger.answer(Messenger::Yes);
    EXPECT_TRUE(admin.removeOperator(operatorRow("008")));
    EXPECT_EQ(shown(), QStringList(2, "1:真的要删除当前用户李四吗？"));
    EXPECT_EQ(rows("OperList", "F_Code = ?", {"008"}), 0);
    EXPECT_EQ(rows("OperList"), 2);
    EXPECT_EQ(links("R2"), QStringList{"210"}) << "his role stays as it was";
}

TEST_P(OperatorAdminTest, ARoleGoesWithItsLinksOrNotAtAll)
{
    OperatorAdmin admin(data());
    // With deletes on PartLimit refused, the role delete fails after its confirmation. The role
    // row and both links survive and no transaction is left open, so the role and its links are
    // removed together or not at all.
    refuseChanges("PartLimit", "DELETE");
    messenger.setDefaultAnswer(Messenger::Yes);
    EXPECT_FALSE(admin.removeRole(roleRow("R1")));
    EXPECT_EQ(shown(), (QStringList{"1:真的要删除当前角色店员吗？", "3:操作失败，请检查数据连接... "}));
    EXPECT_EQ(rows("PartList", "F_Code = ?", {"R1"}), 1);
    EXPECT_EQ(links("R1"), (QStringList{"201", "202"}));
    EXPECT_FALSE(db().inTransaction());

    // Once deletes are allowed again, the same admin object removes R1 and only R1's links.
    allowChanges("PartLimit", "DELETE");
    EXPECT_TRUE(admin.removeRole(roleRow("R1")));
    EXPECT_EQ(rows("PartList", "F_Code = ?", {"R1"}), 0);
    EXPECT_TRUE(links("R1").isEmpty());
    EXPECT_EQ(links("R2"), QStringList{"210"});
    // Operators in a deleted role keep its code in F_PartCode.
    EXPECT_EQ(column("OperList", "F_PartCode", "007").toString(), "R1") << "his operators keep the code";
}

TEST_P(OperatorAdminTest, OperatorSaveChecksRunInOrder)
{
    OperatorStore store(data());
    // Each case breaks one check while passing the ones before it, so the message and focus show
    // the order. First comes an empty trimmed code, then a blank role, then a duplicate code (also
    // when padded, and against 731). Last, in Edit mode, comes a code no longer in the table,
    // which has no field to focus.
    const struct {
        AdminMode mode;
        OperatorForm form;
        const char* message;
        Field focus;
    } cases[] = {
        {AdminMode::New, newOperator("  ", "", " "), "0:操作员编号不能为空！", Field::Code},
        {AdminMode::New, newOperator("010", "赵六", "  "), "0:角色类型不能为空，请选择角色！", Field::Role},
        {AdminMode::New, newOperator("007", "张三二", "店员"), "0:操作员编号重复!", Field::Code},
        {AdminMode::New, newOperator(" 008 ", "李四二", "店员"), "0:操作员编号重复!", Field::Code},
        {AdminMode::New, newOperator("731", "管理员", "店员"), "0:操作员编号重复!", Field::Code},
        {AdminMode::Edit, newOperator("999", "无人", "店员"), "3:此操作员已被删除，不能保存！", Field::None},
    };
    for (const auto& c : cases) {
        messenger.clear();
        OperatorForm form = c.form;
        const AdminSaveResult result = store.save(c.mode, form);
        EXPECT_NE(result.outcome, Outcome::Saved) << c.message;
        EXPECT_EQ(result.focus, c.focus) << c.message;
        EXPECT_EQ(shown(), QStringList{QString::fromUtf8(c.message)});
        // save takes the form by reference and rewrites it on success (see the trimmed code
        // below), but a refusal must leave it as typed.
        EXPECT_EQ(form, c.form) << "the editor keeps its input";
    }
    EXPECT_EQ(rows("OperList"), 3);

    // Saving an operator under his own code is no duplicate.
    messenger.clear();
    // Editing 007 under his own code passes the duplicate check, and a successful save shows no
    // message.
    OperatorForm own = *store.load("007");
    own.name = "张三丰";
    EXPECT_EQ(store.save(AdminMode::Edit, own).outcome, Outcome::Saved);
    EXPECT_EQ(column("OperList", "F_Name", "007").toString(), "张三丰");
    EXPECT_TRUE(messenger.messages().isEmpty());
}

TEST_P(OperatorAdminTest, NewOperatorsAreStoredTrimmedWithTheirRolesCodeAndPassword)
{
    OperatorStore store(data());
    // A fresh form ticks own-customers-only, is not disabled and holds no new password.
    const OperatorForm fresh = OperatorStore::newForm();
    EXPECT_TRUE(fresh.ownCustomersOnly);
    EXPECT_FALSE(fresh.disabled);
    EXPECT_FALSE(fresh.newPassword);

    OperatorForm form = newOperator(" 010 ", " 赵六 ", "店员");
    form.description = "  收银  ";
    form.newPassword = " 六六 ";
    form.disabled = true;
    form.ownCustomersOnly = false;
    // The save trims the code, name, description and typed password. It stores R1 for the role
    // name 店员 and writes the own-customers tick to F_xtFlag. The stored hash verifies against the
    // trimmed password without containing it.
    const AdminSaveResult result = store.save(AdminMode::New, form);
    ASSERT_EQ(result.outcome, Outcome::Saved);
    EXPECT_EQ(result.code, "010");
    EXPECT_EQ(column("OperList", "F_Name", "010").toString(), "赵六");
    EXPECT_EQ(column("OperList", "F_Mem", "010").toString(), "收银");
    EXPECT_EQ(column("OperList", "F_PartCode", "010").toString(), "R1");
    EXPECT_TRUE(column("OperList", "F_Flag", "010").toBool());
    EXPECT_FALSE(column("OperList", "F_xtFlag", "010").toBool());
    const QString hash = column("OperList", "F_PassWord", "010").toString();
    EXPECT_TRUE(PasswordHash::verify(hash, "六六"));
    EXPECT_FALSE(hash.contains("六六"));
    // On success the form gets the trimmed code back and its newPassword cleared.
    EXPECT_EQ(form.code, "010");
    EXPECT_FALSE(form.newPassword) << "the password is gone from the editor once stored";

    // Without a password typed a new operator has the empty one.
    OperatorForm second = newOperator("011", "钱七", "店员");
    ASSERT_EQ(store.save(AdminMode::New, second).outcome, Outcome::Saved);
    // When newPassword is unset, a new operator's hash verifies against the empty string.
    EXPECT_TRUE(PasswordHash::verify(column("OperList", "F_PassWord", "011").toString(), ""));
}

TEST_P(OperatorAdminTest, EditingKeepsTheStoredPasswordUnlessItIsReset)
{
    OperatorStore store(data());
    const QString before = column("OperList", "F_PassWord", "007").toString();
    auto form = store.load("007");
    ASSERT_TRUE(form);
    // The loaded form never carries the stored hash, so a save without a new password leaves
    // F_PassWord unchanged. Setting newPassword replaces it.
    EXPECT_FALSE(form->newPassword) << "no stored password is ever read back";
    EXPECT_EQ(form->roleName, "店员");
    form->description = "组长";
    ASSERT_EQ(store.save(AdminMode::Edit, *form).outcome, Outcome::Saved);
    EXPECT_EQ(column("OperList", "F_PassWord", "007").toString(), before);
    EXPECT_EQ(column("OperList", "F_Mem", "007").toString(), "组长");

    form->newPassword = "新的";
    ASSERT_EQ(store.save(AdminMode::Edit, *form).outcome, Outcome::Saved);
    EXPECT_TRUE(PasswordHash::verify(column("OperList", "F_PassWord", "007").toString(), "新的"));
}

// Two administrators opened the same operator or role; the later save of the first to open is
// refused instead of undoing the other's change.
TEST_P(OperatorAdminTest, AnOperatorOrRoleChangedElsewhereSinceItWasLoadedIsNotOverwritten)
{
    OperatorStore operators(data());
    // Both forms are loaded before either saves. theirs then saves twice, so mine is stale, and
    // its save fails instead of overwriting theirs. The flag and description from theirs stay.
    auto mine = operators.load("007");
    auto theirs = operators.load("007");
    ASSERT_TRUE(mine && theirs);
    theirs->disabled = true;
    ASSERT_EQ(operators.save(AdminMode::Edit, *theirs).outcome, Outcome::Saved);
    theirs->description = "again";
    ASSERT_EQ(operators.save(AdminMode::Edit, *theirs).outcome, Outcome::Saved);
    mine->description = "组长";
    EXPECT_EQ(operators.save(AdminMode::Edit, *mine).outcome, Outcome::Failed);
    EXPECT_TRUE(column("OperList", "F_Flag", "007").toBool());
    EXPECT_EQ(column("OperList", "F_Mem", "007").toString(), "again");

    RoleStore roles(data());
    auto myRole = roles.load("R1");
    auto theirRole = roles.load("R1");
    ASSERT_TRUE(myRole && theirRole);
    // Changing only a role's links counts as a change. myRole's later rename is refused, and R1
    // keeps the single link theirRole saved.
    theirRole->grantedCodes = {"201"};
    ASSERT_EQ(roles.save(AdminMode::Edit, *theirRole).outcome, Outcome::Saved);
    myRole->name = "店长";
    EXPECT_EQ(roles.save(AdminMode::Edit, *myRole).outcome, Outcome::Failed);
    EXPECT_EQ(column("PartList", "F_Name", "R1").toString(), "店员");
    EXPECT_EQ(rows("PartLimit", "F_PartCode = ?", {"R1"}), 1);

    EXPECT_EQ(shown(), (QStringList{"3:该记录已被其他用户修改，请重新打开后再保存！",
                                    "3:该记录已被其他用户修改，请重新打开后再保存！"}));
}

TEST_P(OperatorAdminTest, ADisabledRoleIsNotOfferedButItsOperatorsKeepIt)
{
    OperatorStore store(data());
    // roleNames leaves out the disabled R2.
    EXPECT_EQ(store.roleNames(), QStringList{"店员"});

    // An operator already in the disabled role keeps it through an edit of his own data.
    auto form = store.load("008");
    ASSERT_TRUE(form);
    EXPECT_EQ(form->roleName, "仓库");
    form->name = "李四四";
    ASSERT_EQ(store.save(AdminMode::Edit, *form).outcome, Outcome::Saved);
    EXPECT_EQ(column("OperList", "F_PartCode", "008").toString(), "R2");

    // ...and keeps its permissions at login.
    LoginService login(data(), LoginService::Mode::ChangeOperator);
    // Logged in with the password the fixture gives him, 008 gets exactly R2's item even though R2
    // is disabled.
    ASSERT_EQ(login.submit("008", "pw008"), LoginService::Outcome::Accepted);
    EXPECT_EQ(Permissions::forLogin(data().login()).visibleActions(), QStringList{"Action210"});
}

TEST_P(OperatorAdminTest, AFailedOperatorSaveChangesNothing)
{
    OperatorStore store(data());
    // With updates on OperList refused, a save that changes the name and the password fails with
    // the database message. The name stays and no transaction is left open.
    refuseChanges("OperList", "UPDATE");
    auto form = store.load("007");
    ASSERT_TRUE(form);
    form->name = "改名";
    form->newPassword = "x";
    EXPECT_EQ(store.save(AdminMode::Edit, *form).outcome, Outcome::Failed);
    EXPECT_EQ(shown(), QStringList{"3:保存失败，请检测数据库连接！"});
    EXPECT_EQ(column("OperList", "F_Name", "007").toString(), "张三");
    EXPECT_FALSE(db().inTransaction());
}

TEST_P(OperatorAdminTest, RoleSaveChecksRunInOrder)
{
    RoleStore store(data());
    // The brace-initialised RoleForm takes the code first, the name second and the granted codes
    // last. The cases fail in this order: an empty code, a duplicate code after trimming, a
    // duplicate name after trimming, an Edit that gives R2 the name R1 already uses, and finally
    // an Edit of a code no longer stored.
    const struct {
        AdminMode mode;
        RoleForm form;
        const char* message;
        Field focus;
    } cases[] = {
        {AdminMode::New, {" ", "", "", false, {}}, "0:角色编号不能为空！", Field::Code},
        {AdminMode::New, {" R1 ", "新角色", "", false, {}}, "0:角色编号重复!", Field::Code},
        {AdminMode::New, {"R3", " 店员 ", "", false, {}}, "0:角色名称重复!", Field::Name},
        {AdminMode::Edit, {"R2", "店员", "", false, {}}, "0:角色名称重复!", Field::Name},
        {AdminMode::Edit, {"R9", "无", "", false, {}}, "3:此角色已被删除，不能保存！", Field::None},
    };
    for (const auto& c : cases) {
        messenger.clear();
        RoleForm form = c.form;
        const AdminSaveResult result = store.save(c.mode, form);
        EXPECT_NE(result.outcome, Outcome::Saved) << c.message;
        EXPECT_EQ(result.focus, c.focus) << c.message;
        EXPECT_EQ(shown(), QStringList{QString::fromUtf8(c.message)});
    }
    // None of the refused saves touched the roles or R2's links.
    EXPECT_EQ(rows("PartList"), 2);
    EXPECT_EQ(links("R2"), QStringList{"210"});

    // A role saved under its own code and name is no duplicate.
    messenger.clear();
    // Saving R1 unchanged under its own code and name passes both duplicate checks.
    RoleForm own = *store.load("R1");
    EXPECT_EQ(store.save(AdminMode::Edit, own).outcome, Outcome::Saved);
    EXPECT_TRUE(messenger.messages().isEmpty());
}

TEST_P(OperatorAdminTest, ARoleIsSavedWithItsCompleteSetOfLinks)
{
    // An item no longer offered is neither listed nor kept.
    ASSERT_TRUE(db().exec("update Limits set F_Flag = ? where F_Code = ?", {false, "202"}));
    RoleStore store(data());
    const auto items = store.permissionItems();
    ASSERT_TRUE(items);
    // Switching off item 202 in Limits drops it from the list, so 40 items remain out of 41 (see
    // the window test). 201 sits at index 7 and 203 follows it directly. R1 loads with 201 only,
    // so saving R1 drops its 202 link too.
    ASSERT_EQ(items->size(), 40);
    EXPECT_EQ(items->first(), (RoleStore::PermissionItem{"101", "公司信息"}));
    EXPECT_EQ(items->at(7), (RoleStore::PermissionItem{"201", "新增"}));
    EXPECT_EQ(items->at(8).code, "203");

    auto r1 = store.load("R1");
    ASSERT_TRUE(r1);
    EXPECT_EQ(r1->grantedCodes, QStringList{"201"});
    // The repeated 301 is stored once, and the links come back as 301, 201.
    r1->grantedCodes = {"301", "201", "301"};
    r1->disabled = true;
    r1->description = " 前台 ";
    ASSERT_EQ(store.save(AdminMode::Edit, *r1).outcome, Outcome::Saved);
    EXPECT_EQ(links("R1"), (QStringList{"301", "201"}));
    EXPECT_TRUE(column("PartList", "F_Flag", "R1").toBool());
    EXPECT_EQ(column("PartList", "F_Mem", "R1").toString(), "前台");

    // An empty set of ticks deletes every link of the role.
    r1->grantedCodes.clear();
    ASSERT_EQ(store.save(AdminMode::Edit, *r1).outcome, Outcome::Saved);
    EXPECT_TRUE(links("R1").isEmpty()) << "no ticks, no links";

    // A new role has its code and name trimmed, gets exactly its ticks as links, and leaves R2's
    // links alone.
    RoleForm fresh{" R3 ", " 经理 ", "", false, {"101", "103"}};
    const AdminSaveResult result = store.save(AdminMode::New, fresh);
    ASSERT_EQ(result.outcome, Outcome::Saved);
    EXPECT_EQ(result.code, "R3");
    EXPECT_EQ(column("PartList", "F_Name", "R3").toString(), "经理");
    EXPECT_EQ(links("R3"), (QStringList{"101", "103"}));
    EXPECT_EQ(links("R2"), QStringList{"210"});
}

TEST_P(OperatorAdminTest, ARoleAndItsLinksAreWrittenTogetherOrNotAtAll)
{
    RoleStore store(data());
    // With inserts into PartLimit refused, the new role R3 is not created at all. Renaming R1 and
    // replacing its links then fails as well, keeping both the old name and the old links.
    refuseChanges("PartLimit", "INSERT");
    RoleForm form{"R3", "经理", "", false, {"101"}};
    EXPECT_EQ(store.save(AdminMode::New, form).outcome, Outcome::Failed);
    EXPECT_EQ(shown(), QStringList{"3:保存失败，请检测数据库连接！"});
    EXPECT_EQ(rows("PartList", "F_Code = ?", {"R3"}), 0);

    auto r1 = store.load("R1");
    r1->grantedCodes = {"101"};
    r1->name = "柜台";
    EXPECT_EQ(store.save(AdminMode::Edit, *r1).outcome, Outcome::Failed);
    EXPECT_EQ(links("R1"), (QStringList{"201", "202"}));
    EXPECT_EQ(column("PartList", "F_Name", "R1").toString(), "店员");
}

TEST_P(OperatorAdminTest, AnOperatorSeesOnlyWhatHisNewRoleGrants)
{
    RoleStore roles(data());
    // A role with three items, and a new operator in it with a password.
    RoleForm role{"R5", "送货", "", false, {"201", "305", "402"}};
    ASSERT_EQ(roles.save(AdminMode::New, role).outcome, Outcome::Saved);
    OperatorStore operators(data());
    OperatorForm form = newOperator("020", "孙八", "送货");
    form.newPassword = "八";
    ASSERT_EQ(operators.save(AdminMode::New, form).outcome, Outcome::Saved);

    LoginService login(data(), LoginService::Mode::ChangeOperator);
    // The padded password is accepted, so login trims it as the save did.
    ASSERT_EQ(login.submit("020", " 八 "), LoginService::Outcome::Accepted);
    const Permissions::Gating gating = Permissions::forLogin(data().login());
    // Only the three granted actions are visible. Menu visibility follows from them: mnuOutput
    // shows and mnuFile does not.
    EXPECT_EQ(gating.visibleActions(), (QStringList{"Action201", "Action305", "Action402"}));
    EXPECT_FALSE(gating.menuVisible("mnuFile"));
    EXPECT_TRUE(gating.menuVisible("mnuOutput"));
}

INSTANTIATE_ENGINES(OperatorAdminTest);
