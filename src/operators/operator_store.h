#pragma once

#include "operators/admin_save.h"
#include "operators/operator_form.h"

#include <QStringList>

#include <optional>

class DataModule;

// Reads and writes one operator for the operator editor ("用户权限", TFrmLimitGl in operator
// mode). The editor shows editorHint() and the tab " 操 作 员 " with "用户编号：", "用户名称：",
// "初始密码：" (a password box, empty), "所属角色：" (roleNames(), editable so that a stored
// role that is no longer offered still shows), "详细描述：" (several lines), "只看到自己的
// 客户", the check box "用户禁用", "保存" and "退出". In edit mode the code box is disabled and
// tinted #AAE6F7, and the password box stays disabled until "重设密码" is pressed, which sets
// OperatorForm::newPassword from it; no stored password is ever shown.
//
// "保存" calls save(); on Saved an edit-mode editor closes, a new-mode one shows newForm() for the
// next operator. The operator window reloads its list either way.
class OperatorStore {
public:
    explicit OperatorStore(DataModule& data);

    // A new operator: nothing filled in, "只看到自己的客户" ticked, "用户禁用" not.
    static OperatorForm newForm();
    // The operator with this code, his role by name, no password. Nothing after
    // OperatorAdmin::selectRowMessage() (kind 3) when there is no such operator or the read failed.
    std::optional<OperatorForm> load(const QString& code);
    // The names of the roles an operator can be given: every role not marked "角色禁用", in the
    // order they were created, blank names left out.
    QStringList roleNames();

    // Checks, in this order, each failure told with its message (kind 0) and the control to focus:
    //   1. a blank code: codeMissingMessage(), focus Code;
    //   2. a blank role: roleMissingMessage(), focus Role;
    //   3. a code that another operator has (any operator in new mode): duplicateCodeMessage(),
    //      focus Code (codes compare trimmed and without regard to letter case).
    // Then writes in one transaction: code, name and description trimmed; the role's code found
    // by the role's name (an empty code when no role has that name, which grants nothing); the two
    // marks; and the hash of newPassword if there is one. An operator deleted meanwhile is
    // goneMessage() (kind 3); any other failure saveFailedMessage() (kind 3). On Saved `form` holds
    // what was stored and no new password.
    AdminSaveResult save(AdminMode mode, OperatorForm& form);

    static QString caption() { return QStringLiteral("用户权限"); }
    static QString disabledCaption() { return QStringLiteral("用户禁用"); }
    static QString ownCustomersCaption() { return QStringLiteral("只看到自己的客户"); }
    static QString resetPasswordCaption() { return QStringLiteral("重设密码"); }
    static QString editorHint()
    {
        return QStringLiteral("角色指的是权限级别，对于增加的操作员，必须选择角色才可以给他分配操作权限");
    }
    static QString codeMissingMessage() { return QStringLiteral("操作员编号不能为空！"); }
    static QString roleMissingMessage() { return QStringLiteral("角色类型不能为空，请选择角色！"); }
    static QString duplicateCodeMessage() { return QStringLiteral("操作员编号重复!"); }
    static QString goneMessage() { return QStringLiteral("此操作员已被删除，不能保存！"); }
    static QString saveFailedMessage() { return AdminSave::saveFailedMessage(); }

private:
    // Inserts the operator (id 0) or updates the row with the id, in one transaction.
    AdminWrite write(const OperatorForm& form, qint64 id);

    DataModule& m_data;
};
