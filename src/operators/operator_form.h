#pragma once

#include <QString>

#include <optional>

// The operator editor's fields. A stored password is never read back into it.
struct OperatorForm {
    QString code;                 // "用户编号：", fixed once stored
    QString name;                 // "用户名称："
    QString roleName;             // "所属角色：", a role's name; the role's code is what is stored
    QString description;          // "详细描述："
    bool disabled = false;        // "用户禁用"
    bool ownCustomersOnly = true; // "只看到自己的客户"
    // The password to store. A new operator always gets one (none counts as the empty
    // password); an existing operator keeps his stored hash unless "重设密码" set this.
    std::optional<QString> newPassword;

    bool operator==(const OperatorForm&) const = default;
};
