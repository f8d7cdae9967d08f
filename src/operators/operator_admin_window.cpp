/*
 * Dialog showing OperatorAdmin's operator and role lists on two tabs, with buttons, shortcuts and
 * a context menu for adding, editing and deleting. Each action works on the current tab's list and
 * looks its row up in m_operators or m_roles by the selected item's index. It then hands the row
 * to OperatorRoleEditor or OperatorAdmin and reloads both lists. The cached rows and the list
 * items stay in step because fillOperators and fillRoles build both from the same read.
 */
#include "operators/operator_admin_window.h"

#include "ui_operator_admin_window.h"

#include <algorithm>

#include "data/data_module.h"
#include "operators/operator_role_editor.h"
#include "widgets/icons.h"
#include "widgets/key_rules.h"
#include "widgets/window_placement.h"

#include <QHeaderView>
#include <QMenu>
#include <QShortcut>
#include <QStyle>
#include <QTreeWidget>

namespace {

// The row icons: 0 in use, 1 disabled.
QIcon rowIcon(const QWidget* window, bool disabled)
{
    // Apply icon for a row in use, cancel icon for a disabled one.
    return window->style()->standardIcon(disabled ? QStyle::SP_DialogCancelButton
                                                  : QStyle::SP_DialogApplyButton);
}

void keepSelection(QTreeWidget* list, int row)
{
    // An empty list has no row to select, and clamping to a top of -1 would be undefined.
    if (list->topLevelItemCount() == 0)
        return;
    // A remembered row of -1 (nothing selected) picks the first item; with 5 items left after a
    // delete, a remembered row 7 becomes 4, the last.
    list->setCurrentItem(list->topLevelItem(std::clamp(row, 0, list->topLevelItemCount() - 1)));
}

} // namespace

OperatorAdminWindow::OperatorAdminWindow(DataModule& data, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::OperatorAdminWindow>()), m_data(data), m_admin(data)
{
    Ui::OperatorAdminWindow& ui = *m_ui;
    ui.setupUi(this);
    // No title-bar buttons: "关闭" closes the window.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    ui.lblHint->setText(OperatorAdmin::hint());
    ui.PageControl1->setDocumentMode(true);
    ui.PageControl1->setCurrentIndex(0);
    for (QTreeWidget* list : {ui.ListView1, ui.ListView2}) {
        list->header()->setSectionResizeMode(QHeaderView::Interactive);
        list->header()->setStretchLastSection(true);
        // Fixed widths for 序, 编号 and the name column; the last column stretches to fill the rest.
        list->setColumnWidth(0, 60);
        list->setColumnWidth(1, 80);
        list->setColumnWidth(2, 120);
    }
    // Only the operator list has a fourth fixed column, 角色, before its stretching description.
    ui.ListView1->setColumnWidth(3, 120);
    ui.btnAdd->setIcon(Icons::icon(Icons::Kind::Add));
    ui.btnEdit->setIcon(Icons::icon(Icons::Kind::Edit));
    ui.btnDelete->setIcon(Icons::icon(Icons::Kind::Delete));
    ui.btnClose->setIcon(Icons::icon(Icons::Kind::Close));

    // Parented to the window, so it is deleted with it; 关闭 is its cancel button.
    auto* keys = new KeyRules(this);
    keys->setCancelButton(ui.btnClose);

    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("PopupMenu1"));
    QAction* addEntry = m_menu->addAction(Icons::icon(Icons::Kind::Add), QStringLiteral("新增"));
    QAction* editEntry = m_menu->addAction(Icons::icon(Icons::Kind::Edit), QStringLiteral("修改"));
    m_deleteEntry = m_menu->addAction(Icons::icon(Icons::Kind::Delete), QStringLiteral("删除"));
    // The shortcuts belong to the menu's actions, so the keys and the entries run the same slots.
    addEntry->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    editEntry->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    m_deleteEntry->setShortcut(QKeySequence(Qt::Key_Delete));
    // Keys work wherever the focus is in the window, as the menu's entries do.
    for (QAction* entry : {addEntry, editEntry, m_deleteEntry})
        addAction(entry);
    connect(addEntry, &QAction::triggered, this, &OperatorAdminWindow::add);
    connect(editEntry, &QAction::triggered, this, &OperatorAdminWindow::edit);
    connect(m_deleteEntry, &QAction::triggered, this, &OperatorAdminWindow::remove);

    // Only the system operator deletes; for anybody else neither button, key nor menu does.
    const bool mayDelete = m_admin.canDelete();
    ui.btnDelete->setVisible(mayDelete);
    // Disabling the shared action also turns off its Delete shortcut, while the button is hidden
    // outright.
    m_deleteEntry->setEnabled(mayDelete);

    connect(ui.btnAdd, &QPushButton::clicked, this, &OperatorAdminWindow::add);
    connect(ui.btnEdit, &QPushButton::clicked, this, &OperatorAdminWindow::edit);
    connect(ui.btnDelete, &QPushButton::clicked, this, &OperatorAdminWindow::remove);
    // Closing is a reject; openAdministration does not use exec's result.
    connect(ui.btnClose, &QPushButton::clicked, this, &QDialog::reject);
    for (QTreeWidget* list : {ui.ListView1, ui.ListView2}) {
        connect(list, &QTreeWidget::itemDoubleClicked, this, &OperatorAdminWindow::edit);
        // Each list passes itself, so the menu opens where that list was clicked.
        connect(list, &QWidget::customContextMenuRequested, this,
                [this, list](const QPoint& at) { showMenu(list, at); });
    }

    // Puts each list on its first row, if it has any.
    reload();
    keepSelection(ui.ListView1, 0);
    keepSelection(ui.ListView2, 0);
}

OperatorAdminWindow::~OperatorAdminWindow() = default;

void OperatorAdminWindow::openAdministration(DataModule& data, QWidget* parent)
{
    // Modal and on the stack: exec returns when the window closes, and the window is destroyed
    // then.
    OperatorAdminWindow window(data, parent);
    // Placed before exec so it first shows in position.
    WindowPlacement::place(&window, WindowPlacement::Editor, parent);
    window.exec();
}

void OperatorAdminWindow::reload()
{
    fillOperators();
    fillRoles();
}

void OperatorAdminWindow::fillOperators()
{
    QTreeWidget* list = m_ui->ListView1;
    // Taken before clear(), which drops the current item, so the same position is selected again
    // after refilling.
    const int row = list->currentIndex().row();
    list->clear();
    // After a failed read, which OperatorAdmin has reported, the list shows empty.
    m_operators = m_admin.operators().value_or(QList<OperatorAdmin::OperatorRow>());
    for (int i = 0; i < m_operators.size(); ++i) {
        const OperatorAdmin::OperatorRow& o = m_operators.at(i);
        auto* item =
            new QTreeWidgetItem(list, {QString::number(i + 1), o.code, o.name, o.roleName, o.description});
        item->setIcon(0, rowIcon(this, o.disabled));
    }
    keepSelection(list, row);
}

void OperatorAdminWindow::fillRoles()
{
    QTreeWidget* list = m_ui->ListView2;
    const int row = list->currentIndex().row();
    list->clear();
    m_roles = m_admin.roles().value_or(QList<OperatorAdmin::RoleRow>());
    for (int i = 0; i < m_roles.size(); ++i) {
        const OperatorAdmin::RoleRow& r = m_roles.at(i);
        auto* item = new QTreeWidgetItem(list, {QString::number(i + 1), r.code, r.name, r.description});
        item->setIcon(0, rowIcon(this, r.disabled));
    }
    keepSelection(list, row);
}

bool OperatorAdminWindow::onRoleTab() const
{
    // Tab 1 holds the roles, tab 0 the operators.
    return m_ui->PageControl1->currentIndex() == 1;
}

QTreeWidget* OperatorAdminWindow::currentList() const
{
    return onRoleTab() ? m_ui->ListView2 : m_ui->ListView1;
}

int OperatorAdminWindow::selectedRow() const
{
    const QList<QTreeWidgetItem*> selected = currentList()->selectedItems();
    // -1 when nothing is selected; otherwise the item's top-level index, which is also its index
    // in the cached rows.
    return selected.isEmpty() ? -1 : currentList()->indexOfTopLevelItem(selected.first());
}

void OperatorAdminWindow::add()
{
    // An empty code with AdminMode::New opens the editor for a new record.
    if (onRoleTab())
        OperatorRoleEditor::editRole(m_data, QString(), AdminMode::New, this);
    else
        OperatorRoleEditor::editOperator(m_data, QString(), AdminMode::New, this);
    // Reloaded whatever the editor did, since its result is not kept.
    reload();
}

void OperatorAdminWindow::edit()
{
    const int row = selectedRow();
    // With nothing selected, no editor opens and nothing reloads.
    if (row < 0)
        return;
    if (onRoleTab()) {
        OperatorRoleEditor::editRole(m_data, m_roles.at(row).code, AdminMode::Edit, this);
    } else {
        // For the system operator mayEdit warns and refuses, so no editor opens and nothing
        // reloads.
        if (!m_admin.mayEdit(m_operators.at(row)))
            return;
        OperatorRoleEditor::editOperator(m_data, m_operators.at(row).code, AdminMode::Edit, this);
    }
    reload();
}

void OperatorAdminWindow::remove()
{
    // Checked before looking at the selection, so nobody but the system operator gets as far as a
    // question.
    if (!m_admin.canDelete())
        return;
    const int row = selectedRow();
    if (row < 0)
        return;
    // The tab decides which list the row index refers to.
    if (onRoleTab())
        m_admin.removeRole(m_roles.at(row));
    else
        m_admin.removeOperator(m_operators.at(row));
    // Done or failed, the list shows what is stored.
    reload();
}

void OperatorAdminWindow::showMenu(QTreeWidget* list, const QPoint& at)
{
    // The click point is relative to the list's viewport, so it is mapped from there to screen
    // coordinates; exec blocks until an entry is chosen or the menu closes.
    m_menu->exec(list->viewport()->mapToGlobal(at));
}
