#pragma once

#include "operators/operator_admin.h"

#include <QDialog>

#include <memory>

class DataModule;
class QMenu;
class QTreeWidget;

namespace Ui {
class OperatorAdminWindow;
}

// The operator window ("操作员管理", TFrmOperGl): the operators and the roles, each opened in
// the operator and role editor for a change; only the system operator deletes.
//
//   OperatorAdminWindow::openAdministration(m_data, this);
class OperatorAdminWindow : public QDialog {
    Q_OBJECT
public:
    explicit OperatorAdminWindow(DataModule& data, QWidget* parent = nullptr);
    ~OperatorAdminWindow() override;

    // The main window's "用户权限": shows the window modally over `parent`.
    static void openAdministration(DataModule& data, QWidget* parent = nullptr);

    // Reads both lists again, keeping the selected rows where they still are.
    void reload();

private:
    bool onRoleTab() const;
    QTreeWidget* currentList() const;
    // The selected row of the current list, or -1.
    int selectedRow() const;
    void add();
    void edit();
    void remove();
    void showMenu(QTreeWidget* list, const QPoint& at);
    void fillOperators();
    void fillRoles();

    std::unique_ptr<Ui::OperatorAdminWindow> m_ui;
    DataModule& m_data;
    OperatorAdmin m_admin;
    QList<OperatorAdmin::OperatorRow> m_operators;
    QList<OperatorAdmin::RoleRow> m_roles;
    QMenu* m_menu = nullptr;
    QAction* m_deleteEntry = nullptr;
};
