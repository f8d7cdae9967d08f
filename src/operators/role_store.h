#pragma once

#include "operators/admin_save.h"
#include "operators/role_form.h"

#include <QList>

#include <optional>

class DataModule;

// Reads and writes one role and its permission links for the role editor ("角色权限",
// TFrmLimitGl in role mode). The editor shows OperatorStore::editorHint(), the tab " 角    色 "
// with "角色编号：", "角色名称：", "详细描述：" (several lines) and the check box "角色禁用", and
// the tab " 权限设置 " with permissionItems() as a check list in four columns (filled top to
// bottom) and the buttons "全选" (tick all) and "清除" (untick all); then "保存" and "退出". In
// edit mode the code box is disabled and tinted #AAE6F7.
//
// "保存" calls save(); on Saved an edit-mode editor closes, a new-mode one clears its fields and
// ticks for the next role. The operator window reloads its role list either way.
class RoleStore {
public:
    // One line of the check list: the permission code and the text shown for it.
    struct PermissionItem {
        QString code;
        QString name;
        bool operator==(const PermissionItem&) const = default;
    };

    explicit RoleStore(DataModule& data);

    // The items a role can be granted (Limits marked as offered), by code. Nothing after a
    // reported failure.
    std::optional<QList<PermissionItem>> permissionItems();
    // The role with this code and the codes of its offered items that it holds. Nothing after
    // OperatorAdmin::selectRowMessage() (kind 3) when there is no such role or the read failed.
    std::optional<RoleForm> load(const QString& code);

    // Checks, in this order, each failure told with its message (kind 0) and the control to focus:
    //   1. a blank code: codeMissingMessage(), focus Code;
    //   2. a code that another role has (any role in new mode): duplicateCodeMessage(), focus Code;
    //   3. a name that another role has: duplicateNameMessage(), focus Name (operators are given
    //      their role by its name, so two roles of one name would mix up their permissions).
    // Then writes in one transaction the role (code, name and description trimmed, the mark) and
    // its complete set of links: the old ones are removed and one is written per granted code, in
    // order, so a role saved with nothing ticked has no links. A role deleted meanwhile is
    // goneMessage() (kind 3); any other failure AdminSave::saveFailedMessage() (kind 3).
    AdminSaveResult save(AdminMode mode, RoleForm& form);

    static QString caption() { return QStringLiteral("角色权限"); }
    static QString disabledCaption() { return QStringLiteral("角色禁用"); }
    static QString codeMissingMessage() { return QStringLiteral("角色编号不能为空！"); }
    static QString duplicateCodeMessage() { return QStringLiteral("角色编号重复!"); }
    static QString duplicateNameMessage() { return QStringLiteral("角色名称重复!"); }
    static QString goneMessage() { return QStringLiteral("此角色已被删除，不能保存！"); }

private:
    // Inserts the role (id 0) or updates the row with the id, and replaces its links.
    AdminWrite write(const RoleForm& form, qint64 id);

    DataModule& m_data;
};
