/*
 * Shows the code list editor as a modal dialog. A block of checkable tab buttons picks the list, a
 * one-column grid shows the editor's records, and toolbar buttons, shortcuts and keys call the
 * editor. Each action calls the editor first and updateCommands() after it. updateCommands() reads
 * the editor's Commands to enable buttons, tabs and grid editing, and it refreshes the status
 * panels. Grid key presses are filtered so that, while editing, Down on the last row or Insert
 * appends a row. done() handles every way of closing, asking before it discards unsaved edits.
 */
#include "reference/code_list_window.h"

#include "ui_code_list_window.h"

#include "data/data_module.h"
#include "data/grid_column.h"
#include "data/messenger.h"
#include "data/record_set.h"
#include "print/grid_print_column.h"
#include "print/gui_report_viewer.h"
#include "print/report_service.h"
#include "reference/code_list_editor.h"
#include "reference/code_list_tab.h"
#include "widgets/icons.h"
#include "widgets/key_rules.h"
#include "widgets/status_panels.h"
#include "widgets/window_placement.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QShortcut>
#include <QStyle>
#include <QToolButton>

namespace {

const QString kName = QStringLiteral("F_name");
// The list tabs wrap into rows of this many buttons, so that every list is in sight at once.
constexpr int kTabsPerRow = 9;

} // namespace

CodeListWindow::CodeListWindow(DataModule& data, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::CodeListWindow>()), m_data(data),
      m_editor(std::make_unique<CodeListEditor>(data))
{
    Ui::CodeListWindow& ui = *m_ui;
    ui.setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    ui.tbAdd->setIcon(Icons::icon(Icons::Kind::Add));
    ui.tbEdit->setIcon(Icons::icon(Icons::Kind::Edit));
    ui.tbDelete->setIcon(Icons::icon(Icons::Kind::Delete));
    ui.tbSave->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    ui.tbCancel->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    ui.tbPrint->setIcon(Icons::icon(Icons::Kind::Print));
    ui.tbRefresh->setIcon(Icons::icon(Icons::Kind::Refresh));
    ui.tbExit->setIcon(Icons::icon(Icons::Kind::Close));

    setUpTabs();

    DataGrid* grid = ui.DBGridEh1;
    grid->setSourceModel(&m_editor->records());
    grid->setTitleSorting(false);
    grid->horizontalHeader()->setStretchLastSection(true);
    // m_tab starts at 0, so the first tab's column is shown before any read.
    showColumns();

    m_listPanel = StatusPanels::add(ui.StatusBar1, QStringLiteral("pnlList"), QString(), 150);
    m_countPanel = StatusPanels::add(ui.StatusBar1, QStringLiteral("pnlCount"), QString(), 110);
    m_statePanel = StatusPanels::add(ui.StatusBar1, QStringLiteral("pnlState"), QString(), 90);
    StatusPanels::add(ui.StatusBar1, QStringLiteral("pnlCompany"), companyCaption(), 0, 1);

    // The window has these keys before its controls.
    auto* keys = new KeyRules(this);
    keys->setSaveButton(ui.tbSave);
    keys->addKey(Qt::Key_Escape, [this] { pressCancelOrExit(); });
    // Shortcuts rather than window keys, so that a cell being typed into keeps Ctrl+A and Delete
    // for its text; the commands they press are off while editing anyway.
    const QList<QPair<QKeySequence, QToolButton*>> shortcuts = {
        {QKeySequence(Qt::CTRL | Qt::Key_A), ui.tbAdd},
        {QKeySequence(Qt::CTRL | Qt::Key_E), ui.tbEdit},
        {QKeySequence(Qt::Key_Delete), ui.tbDelete},
    };
    for (const auto& [sequence, button] : shortcuts) {
        auto* shortcut = new QShortcut(sequence, this);
        connect(shortcut, &QShortcut::activated, button, [button] {
            // A shortcut clicks its button only while the button is enabled, so Ctrl+A, Ctrl+E and
            // Delete do nothing while editing.
            if (button->isEnabled())
                button->click();
        });
    }
    // Enter in the grid goes to the next column, which with one column is the same one.
    keys->hookGrid(grid, [](int, Qt::KeyboardModifiers) { return true; });
    // Key presses in the grid reach eventFilter() first.
    grid->installEventFilter(this);

    connect(ui.tbAdd, &QToolButton::clicked, this, &CodeListWindow::add);
    connect(ui.tbEdit, &QToolButton::clicked, this, &CodeListWindow::edit);
    connect(ui.tbDelete, &QToolButton::clicked, this, &CodeListWindow::remove);
    connect(ui.tbSave, &QToolButton::clicked, this, &CodeListWindow::save);
    connect(ui.tbCancel, &QToolButton::clicked, this, &CodeListWindow::cancel);
    connect(ui.tbPrint, &QToolButton::clicked, this, &CodeListWindow::print);
    connect(ui.tbRefresh, &QToolButton::clicked, this, &CodeListWindow::refresh);
    connect(ui.tbExit, &QToolButton::clicked, this, &QDialog::reject);
    // A double-click starts editing only while the edit command is enabled, which is Browse state.
    connect(grid, &QAbstractItemView::doubleClicked, this, [this] {
        if (m_ui->tbEdit->isEnabled())
            edit();
    });
    // Any change in the record set's rows, whether from reads or from cached inserts and removals,
    // refreshes the buttons and the count. The tabs and status panels already exist at this point,
    // which matters because updateCommands() uses them.
    connect(&m_editor->records(), &QAbstractItemModel::rowsInserted, this, &CodeListWindow::updateCommands);
    connect(&m_editor->records(), &QAbstractItemModel::rowsRemoved, this, &CodeListWindow::updateCommands);
    connect(&m_editor->records(), &QAbstractItemModel::modelReset, this, &CodeListWindow::updateCommands);

    // The window's own preview viewer. setReportViewer() can point printing elsewhere, and this
    // member keeps the default viewer alive.
    m_guiViewer = std::make_unique<GuiReportViewer>(data.messenger(), this);
    setReportViewer(*m_guiViewer);

    // A failed open has already been reported, and the window still opens with an empty list.
    m_editor->open();
    showColumns();
    updateCommands();
}

CodeListWindow::~CodeListWindow() = default;

void CodeListWindow::openMaintenance(DataModule& data, QWidget* parent)
{
    // exec() blocks until the dialog closes, so a stack object is enough; it is destroyed on
    // return.
    CodeListWindow window(data, parent);
    WindowPlacement::place(&window, WindowPlacement::Editor, parent);
    window.exec();
}

void CodeListWindow::setReportViewer(ReportViewer& viewer)
{
    // Replaces m_reports, so print() uses the viewer that was set last.
    m_reports = ReportService::forWindow(m_data, viewer);
}

void CodeListWindow::setUpTabs()
{
    auto* layout = new QGridLayout;
    layout->setSpacing(2);
    m_ui->layTabs->addLayout(layout);
    m_tabs = new QButtonGroup(this);
    // In this group, ids equal indices into CodeListTab::all(), and only one tab is checked at a
    // time.
    m_tabs->setExclusive(true);
    const QList<CodeListTab>& tabs = CodeListTab::all();
    for (int i = 0; i < tabs.size(); ++i) {
        auto* button = new QToolButton(this);
        button->setObjectName(tabs.at(i).objectName);
        button->setText(tabs.at(i).caption);
        button->setCheckable(true);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button->setFocusPolicy(Qt::NoFocus);
        m_tabs->addButton(button, i);
        // With nine tabs per row, tab 10 goes to row 1, column 1.
        layout->addWidget(button, i / kTabsPerRow, i % kTabsPerRow);
    }
    // Tab 0 matches the editor's starting tab.
    m_tabs->button(0)->setChecked(true);
    connect(m_tabs, &QButtonGroup::idClicked, this, &CodeListWindow::showTab);
}

void CodeListWindow::showTab(int index)
{
    if (index == m_editor->currentTab())
        return;
    if (!m_editor->selectTab(index)) {
        // Refused while editing; a failed read has been reported and shows an empty list.
        if (m_editor->currentTab() != index) {
            // The exclusive group already moved the check mark to the clicked button, so this puts
            // it back on the tab still shown.
            m_tabs->button(m_editor->currentTab())->setChecked(true);
            return;
        }
    }
    // Reached both after success and after a failed read of the new tab, because both leave the
    // new tab current.
    showColumns();
    updateCommands();
}

void CodeListWindow::showColumns()
{
    GridColumn column;
    column.fieldName = kName;
    column.title = m_editor->tab().columnTitle();
    // print() uses the column's current grid width, which starts at this value.
    column.width = 300;
    m_ui->DBGridEh1->setColumns({column});
}

void CodeListWindow::updateCommands()
{
    Ui::CodeListWindow& ui = *m_ui;
    const CodeListEditor::Commands c = m_editor->commands();
    ui.tbAdd->setEnabled(c.add);
    ui.tbEdit->setEnabled(c.edit);
    ui.tbDelete->setEnabled(c.remove);
    ui.tbSave->setEnabled(c.save);
    ui.tbCancel->setEnabled(c.cancel);
    ui.tbPrint->setEnabled(c.print);
    ui.tbRefresh->setEnabled(c.refresh);
    ui.tbExit->setEnabled(c.exit);
    // Tabs are disabled while editing, so switching lists cannot lose cached edits.
    for (QAbstractButton* tab : m_tabs->buttons())
        tab->setEnabled(c.tabs);
    ui.DBGridEh1->setEditable(c.gridEditable);

    m_listPanel->setText(QStringLiteral("当前列表：") + m_editor->tab().columnTitle());
    // The count includes rows appended but not yet saved.
    m_countPanel->setText(QStringLiteral("记录数：%1").arg(m_editor->records().rowCount()));
    m_statePanel->setText(c.gridEditable ? QStringLiteral("编辑状态") : QStringLiteral("浏览状态"));
}

void CodeListWindow::add()
{
    const int row = m_editor->add();
    updateCommands();
    // A negative row means no list is open; the buttons were refreshed anyway.
    if (row < 0)
        return;
    DataGrid* grid = m_ui->DBGridEh1;
    const QModelIndex cell = grid->model()->index(row, grid->positionOf(kName));
    grid->setFocus();
    grid->setCurrentIndex(cell);
    // Typing starts at once in the new row's name cell.
    grid->edit(cell);
}

void CodeListWindow::edit()
{
    if (m_editor->edit())
        m_ui->DBGridEh1->setFocus();
    updateCommands();
}

void CodeListWindow::save()
{
    // Commits the cell still being typed into, because otherwise its text would not be part of the
    // saved edits.
    m_ui->DBGridEh1->commitEdit();
    // The result is not checked: the editor reports failures itself and stays in Editing.
    m_editor->save();
    updateCommands();
    m_ui->DBGridEh1->setFocus();
}

void CodeListWindow::cancel()
{
    // The cell being typed into goes with the rest.
    m_ui->DBGridEh1->commitEdit();
    m_editor->cancel();
    updateCommands();
    m_ui->DBGridEh1->setFocus();
}

void CodeListWindow::remove()
{
    m_editor->remove();
    updateCommands();
}

void CodeListWindow::refresh()
{
    m_editor->refresh();
    updateCommands();
}

void CodeListWindow::print()
{
    DataGrid* grid = m_ui->DBGridEh1;
    // position is the grid column and fieldIndex is the record set column. They differ because the
    // grid shows only F_name of the four fields read.
    const int position = grid->positionOf(kName);
    GridPrintColumn column;
    column.column = m_editor->records().fieldIndex(kName);
    column.title = grid->gridColumn(position).title;
    column.widthPixels = grid->columnWidth(position);
    m_reports->printGrid(m_editor->records(), {column}, CodeListEditor::printTitle(), QString(), QString());
}

bool CodeListWindow::eventFilter(QObject* watched, QEvent* event)
{
    // While editing, Down on the last row and Insert add a row, as "新增" did for the first.
    if (watched == m_ui->DBGridEh1 && event->type() == QEvent::KeyPress &&
        m_editor->state() == CodeListEditor::State::Editing) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const int rows = m_editor->records().rowCount();
        // On an empty list rows - 1 is -1, so Down counts as being at the end.
        const bool atEnd = key->key() == Qt::Key_Down && m_ui->DBGridEh1->currentRow() >= rows - 1;
        // Only applies without modifiers, so Shift+Down and similar keys keep their usual grid
        // behaviour.
        if (key->modifiers() == Qt::NoModifier && (atEnd || key->key() == Qt::Key_Insert)) {
            m_ui->DBGridEh1->commitEdit();
            add();
            // The key is consumed so the grid does not also handle it.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CodeListWindow::pressCancelOrExit()
{
    // While editing, exit is disabled, so Esc cancels and never closes the window.
    if (m_ui->tbCancel->isEnabled())
        cancel();
    else if (m_ui->tbExit->isEnabled())
        reject();
}

void CodeListWindow::done(int result)
{
    // Closed by its title bar while editing: what was not saved is dropped, after asking.
    m_ui->DBGridEh1->commitEdit();
    if (m_editor->state() == CodeListEditor::State::Editing) {
        // If the user declines, the dialog stays open and keeps its edits.
        if (m_editor->hasPendingChanges() && !m_data.messenger().ask(CodeListEditor::closeQuestion()))
            return;
        // Also reached when editing without changes, so the editor ends in Browse state.
        m_editor->cancel();
    }
    QDialog::done(result);
}
