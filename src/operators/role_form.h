#pragma once

#include <QString>
#include <QStringList>

// The role editor's fields and its ticked permission items.
struct RoleForm {
    QString code;          // "角色编号：", fixed once stored
    QString name;          // "角色名称："
    QString description;   // "详细描述："
    bool disabled = false; // "角色禁用"
    // Permission codes ("101") of the ticked items, in the check list's order.
    QStringList grantedCodes;

    bool operator==(const RoleForm&) const = default;
};
