#pragma once

#include "operators/admin_save.h"
#include "operators/role_store.h"

#include <QDialog>

#include <memory>

class DataModule;
class QCheckBox;
class QLineEdit;
class QWidget;
struct OperatorForm;
struct RoleForm;

namespace Ui {
class OperatorRoleEditor;
}

// The operator and role editor (TFrmLimitGl): one operator ("用户权限") or one role with its
// permission items ("角色权限"). A new-mode editor stays open after a save for the next record;
// an edit-mode one closes. No stored password is ever shown: an operator's password is only set
// anew, through "重设密码".
//
//   OperatorRoleEditor::editOperator(m_data, code, AdminMode::Edit, this);
//   OperatorRoleEditor::editRole(m_data, QString(), AdminMode::New, this);
class OperatorRoleEditor : public QDialog {
    Q_OBJECT
public:
    enum class Kind { Operator, Role };

    OperatorRoleEditor(DataModule& data, Kind kind, QWidget* parent = nullptr);
    ~OperatorRoleEditor() override;

    // Show the editor modally for the record with the code (edit) or a new one; the code last
    // saved, empty when nothing was saved.
    static QString editOperator(DataModule& data, const QString& code, AdminMode mode, QWidget* parent);
    static QString editRole(DataModule& data, const QString& code, AdminMode mode, QWidget* parent);

    // Loads the record for editing or clears the fields for a new one; false (after a message)
    // when the record cannot be read.
    bool start(const QString& code, AdminMode mode);
    QString savedCode() const { return m_savedCode; }

    // The light blue of a code box that cannot change.
    static QString fixedCodeColour() { return QStringLiteral("#AAE6F7"); }

private:
    static QString run(DataModule& data, Kind kind, const QString& code, AdminMode mode, QWidget* parent);
    void setUpPermissions();
    void save();
    void saveOperator();
    void saveRole();
    void showOperator(const OperatorForm& form);
    void showRole(const RoleForm& form);
    OperatorForm operatorForm() const;
    RoleForm roleForm() const;
    void resetPassword();
    void tickAll(bool ticked);
    void focusField(AdminSaveResult::Field field);
    QLineEdit* codeBox() const;

    std::unique_ptr<Ui::OperatorRoleEditor> m_ui;
    DataModule& m_data;
    Kind m_kind;
    AdminMode m_mode = AdminMode::New;
    QList<RoleStore::PermissionItem> m_items;
    QList<QCheckBox*> m_ticks;
    // The new password is taken from its box only once "重设密码" opened it (always when new).
    bool m_passwordOpen = true;
    QString m_savedCode;
    // Of the operator or role as loaded: a save after another workstation's is refused.
    qint64 m_rowVersion = 0;
};
