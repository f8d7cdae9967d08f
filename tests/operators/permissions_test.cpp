/*
 * Tests how granted permission codes turn into visible actions and menus. Permissions::compute is
 * checked with a plain predicate standing for the grants. The database tests check two things:
 * that the command list equals the seeded Limits rows, and that a login's grants come from its own
 * role's PartLimit rows. The cases expect actions in command-list order, not grant order, and a
 * menu to show exactly when one of its commands is visible.
 */
#include "support/data_module_test.h"

#include "data/ini_file.h"
#include "data/data_module.h"
#include "support/scripted_messenger.h"
#include "operators/permissions.h"

#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// Names of the menus the gating marks visible, in the gating's own order.
QStringList visibleMenus(const Permissions::Gating& gating)
{
    QStringList names;
    for (const auto& m : gating.menus) {
        if (m.visible)
            names << m.objectName;
    }
    return names;
}

// Every command's action name, in the order Permissions::commands() lists them. The superuser
// cases expect this full list.
QStringList allActions()
{
    QStringList names;
    for (const auto& c : Permissions::commands())
        names << c.actionName;
    return names;
}

const QStringList kAllMenus = {"mnuFile", "mnuEdit", "mnuOutput", "mnuStat", "mnuData"};

} // namespace

TEST(Permissions, MenusShowByTheirGatedCommands)
{
    QStringList allCodes;
    for (const auto& c : Permissions::commands())
        allCodes << c.code;
    // Keeps the codes starting 1 to 4. The expected menus show these leave mnuData hidden, while
    // "504" alone shows it.
    const QStringList allButData = allCodes.filter(QRegularExpression("^[1-4]"));
    const QStringList allButDataActions = allActions().filter(QRegularExpression("^Action[1-4]"));
    // "999" is no command and is ignored. Grants 414 and 107 come back as Action107 then
    // Action414. Operator 731, with or without surrounding spaces, sees every action and menu with
    // no grants at all.
    const struct {
        const char* operatorCode;
        QStringList granted;
        QStringList actions;
        QStringList menus;
    } cases[] = {
        {"007", {"305"}, {"Action305"}, {"mnuOutput"}},
        {"007", allButData, allButDataActions, {"mnuFile", "mnuEdit", "mnuOutput", "mnuStat"}},
        {"007", {"504"}, {"Action504"}, {"mnuData"}},
        {"007", {"414", "107", "999"}, {"Action107", "Action414"}, {"mnuFile", "mnuStat"}},
        {"007", {}, {}, {}},
        {"731", {}, allActions(), kAllMenus},
        {" 731 ", {}, allActions(), kAllMenus},
    };
    for (const auto& c : cases) {
        const auto gating = Permissions::compute(
            c.operatorCode, [&](const QString& code) { return c.granted.contains(code); });
        // The gating always lists all 41 commands, hidden ones included; only visibleActions()
        // filters them.
        ASSERT_EQ(gating.actions.size(), 41);
        EXPECT_EQ(gating.visibleActions(), c.actions)
            << c.operatorCode << " " << c.granted.join(',').toStdString();
        EXPECT_EQ(visibleMenus(gating), c.menus)
            << c.operatorCode << " " << c.granted.join(',').toStdString();
    }
}

// Same checks as above, now reading commands, roles and grants from a seeded database.
class PermissionsTest : public DataModuleTest {};

// The role editor offers the seeded permission items; they must be the commands gated here.
TEST_P(PermissionsTest, CommandsAreTheSeededPermissionItems)
{
    // Both lists are built in code order, so equality also checks that commands() is sorted by
    // code.
    auto query = db().exec("select F_Code, F_Name from Limits order by F_Code");
    ASSERT_TRUE(query);
    QStringList seeded;
    while (query->next())
        seeded << query->value(0).toString() + ' ' + query->value(1).toString();
    QStringList gated;
    for (const auto& c : Permissions::commands()) {
        gated << c.code + ' ' + c.caption;
        EXPECT_EQ(c.actionName, "Action" + c.code);
        EXPECT_TRUE(kAllMenus.contains(c.menuName)) << c.code.toStdString();
    }
    EXPECT_EQ(gated, seeded);
}

TEST_P(PermissionsTest, LoginGatingReadsTheRolesPartLimitRows)
{
    for (const char* code : {"305", "501"})
        ASSERT_TRUE(
            db().insert("PartLimit", {{"F_PartCode", "R1"}, {"F_LmtCode", QString::fromLatin1(code)}}));
    ASSERT_TRUE(db().insert("PartLimit", {{"F_PartCode", "R2"}, {"F_LmtCode", "101"}}));

    LoginState& login = data().login();
    login.operatorCode = "007";
    login.roleCode = "R1";
    // value_or turns a failed read into no grants at all.
    login.grantedCommands = Permissions::readGrants(db(), login.roleCode).value_or(QSet<QString>());
    auto gating = Permissions::forLogin(login);
    EXPECT_EQ(gating.visibleActions(), QStringList({"Action305", "Action501"}));
    EXPECT_EQ(visibleMenus(gating), QStringList({"mnuOutput", "mnuData"}));
    EXPECT_TRUE(login.mayUse("305"));
    // R2's row for 101 must not leak into R1's grants.
    EXPECT_FALSE(login.mayUse("101")) << "another role's grant";

    // A role with no rows gives an empty set, not a failed read.
    const auto none = Permissions::readGrants(db(), "R9");
    ASSERT_TRUE(none.has_value());
    EXPECT_TRUE(none->isEmpty());
    login.roleCode = "R9";
    login.grantedCommands = *none;
    EXPECT_TRUE(Permissions::forLogin(login).visibleActions().isEmpty());

    // The superuser needs no rows at all.
    ASSERT_TRUE(db().exec("delete from PartLimit"));
    // With no PartLimit rows and no role, operator 731 still sees every action and menu, and
    // nothing is reported to the messenger.
    login.operatorCode = "731";
    login.roleCode = "";
    login.grantedCommands.clear();
    gating = Permissions::forLogin(login);
    EXPECT_EQ(gating.visibleActions(), allActions());
    EXPECT_EQ(visibleMenus(gating), kAllMenus);
    EXPECT_EQ(messenger.count(), 0);
}

INSTANTIATE_ENGINES(PermissionsTest);
