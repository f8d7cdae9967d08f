#pragma once

#include <QList>
#include <QString>

#include <optional>

class DataModule;

// What the operator window ("操作员管理", TFrmOperGl) does, without the window: its two lists
// and the rules for changing and deleting their rows.
//
// The window shows hint() above two tabs, " 用户列表 " (operators()) and " 角色列表 " (roles()),
// each a read-only list with whole-row selection; a row's icon shows its disabled mark. Columns:
// operators "序" (row number from 1), "编号", "用户名称", "角色", "用户描述"; roles "序", "编号",
// "角色名称", "角色描述". Buttons "新增" (Ctrl+A), "修改" (Ctrl+E, double-click), "删除" (Delete),
// "关闭", and a context menu with the first three.
//   "新增"  opens the operator or role editor (OperatorStore, RoleStore) for a new record;
//   "修改"  needs a selected row; for an operator first mayEdit(row), which refuses "731";
//   "删除"  shown only while canDelete(); the Delete key and the menu entry do nothing
//           otherwise; removeOperator() / removeRole() ask and delete.
// After an editor saves, and after every delete (done or failed), the window reloads the list.
class OperatorAdmin {
public:
    struct OperatorRow {
        qint64 id = 0;
        QString code;
        QString name;
        QString roleName; // empty when the role code names no role
        QString description;
        bool disabled = false; // "用户禁用"
    };
    struct RoleRow {
        qint64 id = 0;
        QString code;
        QString name;
        QString description;
        bool disabled = false; // "角色禁用"
    };

    explicit OperatorAdmin(DataModule& data);

    // Every operator with the name of his role, in the order they were created. Nothing after a
    // reported failure.
    std::optional<QList<OperatorRow>> operators();
    // Every role, disabled ones included, in the order they were created.
    std::optional<QList<RoleRow>> roles();

    // Only the system operator "731" deletes operators and roles.
    bool canDelete() const;
    // False, after editSystemOperatorMessage() (kind 2), for the system operator "731".
    bool mayEdit(const OperatorRow& row);
    // Asks deleteOperatorQuestion() and, unless declined, deletes the operator's row and nothing
    // else. Refuses "731" with deleteSystemOperatorMessage() (kind 2), and does nothing at all
    // unless canDelete(). True when a row was deleted.
    bool removeOperator(const OperatorRow& row);
    // Asks deleteRoleQuestion() and, unless declined, deletes the role and its permission links
    // in one transaction. Operators in the role keep its code. Does nothing unless canDelete().
    bool removeRole(const RoleRow& row);

    static QString caption() { return QStringLiteral("操作员管理"); }
    static QString hint()
    {
        return QStringLiteral(
            "增加用户权限时，应该先增加角色(指的是同一类权限的用户)，然后在选择用户所属的角色，就可以了");
    }
    static QString editSystemOperatorMessage()
    {
        return QStringLiteral("此用户为系统专用用户，不能被编辑！");
    }
    static QString deleteSystemOperatorMessage()
    {
        return QStringLiteral("此用户为系统专用用户，不能被删除！");
    }
    static QString deleteOperatorQuestion(const QString& name)
    {
        return QStringLiteral("真的要删除当前用户") + name + QStringLiteral("吗？");
    }
    static QString deleteRoleQuestion(const QString& name)
    {
        return QStringLiteral("真的要删除当前角色") + name + QStringLiteral("吗？");
    }
    // Shown when "修改" finds no row to open.
    static QString selectRowMessage() { return QStringLiteral("请选择要修改的行！"); }

private:
    DataModule& m_data;
};
