/*
 * The modal reminder dialog. The constructor builds the UI, the report service and each grid's
 * colours, menu and double-click; open() centres it, calls start() and runs it. start() fills the
 * panels from ReminderSettings and opens the three RecordSets in m_lists through
 * ReminderLists::open, and each grid shows its set through setSourceModel. Each panel change
 * rebuilds only its own list. Print, design and export act on the active tab. done() saves the
 * panels only after start() has set m_started. m_today is fixed at construction, so every rebuild
 * uses one date even across midnight.
 */
#include "stats/reminder_window.h"

#include "data/data_module.h"
#include "data/data_services.h"
#include "data/ini_file.h"
#include "data/login_events.h"
#include "data/messenger.h"
#include "print/gui_report_viewer.h"
#include "print/report.h"
#include "print/report_service.h"
#include "stats/reminder_opener.h"
#include "stats/reminder_settings.h"
#include "ui_reminder_window.h"
#include "widgets/data_grid.h"
#include "widgets/data_grid_export.h"
#include "widgets/key_rules.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>

namespace {

using List = ReminderLists::List;
constexpr List kLists[] = {ReminderLists::Installation, ReminderLists::Repair, ReminderLists::Maintenance};

} // namespace

ReminderWindow::ReminderWindow(DataModule& data, ReminderOpener& opener, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::ReminderWindow>()), m_data(data), m_opener(opener),
      m_today(data.today())
{
    m_ui->setupUi(this);
    // Locks the size that setupUi gave, so the window cannot be resized.
    setFixedSize(size());
    // Esc closes through the window's own close button.
    (new KeyRules(this))->setCancelButton(m_ui->Button3);
    m_report = std::make_unique<Report>();
    m_guiViewer = std::make_unique<GuiReportViewer>(data.messenger(), this);
    // Starts with the on-screen viewer; a later setReportViewer() call rebuilds m_reports around
    // another viewer.
    setReportViewer(*m_guiViewer);
    setUpGrids();
    setUpCommands();
}

ReminderWindow::~ReminderWindow()
{
    // Each list is closed before the members and the dialog's child widgets are destroyed.
    for (RecordSet& records : m_lists)
        records.close();
}

void ReminderWindow::open(DataModule& data, ReminderOpener& opener, QWidget* parent)
{
    ReminderWindow window(data, opener, parent);
    // Centres within the available area: for a 1920x1040 area at 0,0 the centre is (959,519), the
    // 775x492 window's rect centre is (387,245), so the window moves to (572,274).
    if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        window.move(screen->availableGeometry().center() - window.rect().center());
    // start() runs before exec(), so the lists are filled before the dialog first shows, and
    // m_started is set for done().
    window.start();
    window.exec();
}

void ReminderWindow::setReportViewer(ReportViewer& viewer)
{
    m_reports = ReportService::forWindow(m_data, viewer);
}

DataGrid* ReminderWindow::grid(List list) const
{
    switch (list) {
    case ReminderLists::Installation:
        return m_ui->DBGridEh1;
    case ReminderLists::Repair:
        return m_ui->DBGridEh2;
    case ReminderLists::Maintenance:
        return m_ui->DBGridEh3;
    }
    // Only reached for a value outside the three enumerators.
    return nullptr;
}

ReminderLists::List ReminderWindow::activeList() const
{
    // Clamped into 0..2, so an index of -1 (no current tab) reads as Installation.
    return List(qBound(0, m_ui->PageControl1->currentIndex(), ReminderLists::Count - 1));
}

// ---------------------------------------------------------------------------------------------
// set-up

void ReminderWindow::setUpGrids()
{
    for (List list : kLists) {
        DataGrid* view = grid(list);
        view->setEditable(false);
        // Each grid shows its own RecordSet; the rule and the menu below read rows from that same
        // set.
        view->setSourceModel(&m_lists[list]);
        m_lists[list].setObjectName(ReminderLists::info(list).queryName);
        if (ReminderLists::info(list).redWhenDueToday) {
            // Due today: red text on the button face.
            view->setRowColourRule([this, list, view](int row) {
                // A row that is not due gets empty colours, which leave the grid's default
                // drawing.
                if (!ReminderLists::isDueToday(list, m_lists[list].value(row, QStringLiteral("F_num"))))
                    return DataGrid::RowColours{};
                return DataGrid::RowColours{QColor(200, 0, 0), view->palette().color(QPalette::Button)};
            });
        }
        // Only lists with opensOrders get the popup menu and the double-click; the rest stop here.
        if (!ReminderLists::info(list).opensOrders)
            continue;
        // "显示字段列表" and "保存当前设置" (asked, under the list's key), and "定位到此记录", which
        // closes the window after opening the order.
        QMenu* menu = view->useStandardMenu(ReminderLists::info(list).gridKey, m_data.db(), m_data.messenger());
        menu->setObjectName(QStringLiteral("PopupMenu1"));
        const QList<QAction*> standard = menu->actions();
        // N1 and N2 are named by position among the standard actions, and only when there are at
        // least two.
        if (standard.size() >= 2) {
            standard.at(0)->setObjectName(QStringLiteral("N1"));
            standard.at(1)->setObjectName(QStringLiteral("N2"));
        }
        QAction* locate = menu->addAction(QStringLiteral("定位到此记录"));
        locate->setObjectName(QStringLiteral("N3"));
        // activeList() is used because the menu's grid is on the active tab; the window closes
        // whether or not the order was found.
        connect(locate, &QAction::triggered, this, [this] {
            openOrder(activeList());
            close();
        });
        // Unlike the menu's N3, a double-click leaves the window open.
        connect(view, &QAbstractItemView::doubleClicked, this, [this, list] { openOrder(list); });
    }
}

void ReminderWindow::setUpCommands()
{
    Ui::ReminderWindow& ui = *m_ui;
    // The same 1..31 range as ReminderSettings::clampDays, so loaded values are never cut again by
    // the spin edits.
    ui.rseDate->setRange(ReminderSettings::MinDays, ReminderSettings::MaxDays);
    ui.rseDate1->setRange(ReminderSettings::MinDays, ReminderSettings::MaxDays);
    // This setDate runs before the connections below, so it rebuilds nothing; start() sets the
    // opening month later.
    ui.dtpDate2->setDate(m_today);
    connect(ui.rseDate, &QSpinBox::valueChanged, this, [this] { rebuild(ReminderLists::Installation); });
    connect(ui.rseDate1, &QSpinBox::valueChanged, this, [this] { rebuild(ReminderLists::Repair); });
    connect(ui.dtpDate2, &QDateEdit::dateChanged, this, [this] { rebuild(ReminderLists::Maintenance); });
    connect(ui.btnRef, &QPushButton::clicked, this, &ReminderWindow::rebuildAll);
    connect(ui.btnPrint, &QPushButton::clicked, this, &ReminderWindow::print);
    connect(ui.btnSet, &QPushButton::clicked, this, &ReminderWindow::design);
    connect(ui.btnExport, &QPushButton::clicked, this, &ReminderWindow::exportList);
    connect(ui.Button3, &QPushButton::clicked, this, &QWidget::close);
    // A window open while the custom settings change follows the new money format and captions.
    connect(&m_data.events(), &LoginEvents::customSettingsChanged, this, [this] {
        for (List list : kLists) {
            QList<GridColumn> columns = grid(list)->columns();
            ReminderLists::applyLogin(list, m_data.login(), columns);
            grid(list)->setColumns(columns);
        }
    });
}

void ReminderWindow::start()
{
    Ui::ReminderWindow& ui = *m_ui;
    const ReminderSettings settings = ReminderSettings::load(m_data.config());
    const ReminderValues opening = ReminderValues::opening(settings, m_today);
    {
        // The lists are built once below, not once per panel.
        const QSignalBlocker blockDays(ui.rseDate), blockRepairDays(ui.rseDate1), blockMonth(ui.dtpDate2);
        ui.CheckBox1->setChecked(settings.showAtStart);
        ui.rseDate->setValue(opening.installationDays);
        ui.rseDate1->setValue(opening.repairDays);
        ui.dtpDate2->setDate(opening.month);
    }
    rebuildAll();
    ui.btnSet->setVisible(ReminderLists::maySetUpReports(m_data.login()));
    // A layout that cannot be read leaves the grid without columns, as a list that fails to open
    // stays empty; the message says the connection failed.
    bool layoutsRead = true;
    for (List list : kLists) {
        // Each list gets its columns independently; a failed layout leaves only that grid without
        // columns.
        if (const auto columns = ReminderLists::columns(m_data.db(), list, m_data.login()))
            grid(list)->setColumns(*columns);
        else
            layoutsRead = false;
    }
    // One message however many layouts failed.
    if (!layoutsRead)
        m_data.messenger().error(DataServices::openFailureMessage());
    // Set last, so a close during the steps above does not save half-filled panels.
    m_started = true;
}

// ---------------------------------------------------------------------------------------------
// lists

ReminderValues ReminderWindow::values() const
{
    ReminderValues values;
    values.installationDays = m_ui->rseDate->value();
    values.repairDays = m_ui->rseDate1->value();
    values.month = m_ui->dtpDate2->date();
    return values;
}

void ReminderWindow::rebuild(List list)
{
    // A failure has shown its message; the list stays empty and the others keep theirs.
    if (!ReminderLists::open(m_data, list, values(), m_today, m_lists[list]))
        m_lists[list].close();
}

void ReminderWindow::rebuildAll()
{
    for (List list : kLists)
        rebuild(list);
}

void ReminderWindow::openOrder(List list)
{
    const int row = grid(list)->currentRow();
    // With no current row there is nothing to open.
    if (row < 0)
        return;
    // The row's F_ID is passed as read from the set; ReminderLists::openOrder decides what to do
    // with it.
    ReminderLists::openOrder(list, m_opener, m_lists[list].value(row, QStringLiteral("F_ID")));
}

// ---------------------------------------------------------------------------------------------
// print, design, export

void ReminderWindow::print()
{
    const List list = activeList();
    // The request is built from the active tab's RecordSet, whether it holds rows or not.
    m_reports->print(*m_report, ReminderLists::printRequest(list, &m_lists[list]));
}

void ReminderWindow::design()
{
    const List list = activeList();
    m_reports->design(*m_report, ReminderLists::designRequest(list, &m_lists[list]));
}

void ReminderWindow::exportList()
{
    const List list = activeList();
    // Exports what the active grid shows, under the list's export title.
    DataGridExport::exportToExcel(*grid(list), ReminderLists::info(list).exportTitle, m_data.messenger(), this);
}

// ---------------------------------------------------------------------------------------------
// closing

void ReminderWindow::done(int result)
{
    // Every way out keeps the panels for the next time.
    if (m_started)
        saveSettings();
    QDialog::done(result);
}

void ReminderWindow::saveSettings()
{
    ReminderSettings settings;
    settings.showAtStart = m_ui->CheckBox1->isChecked();
    settings.installationDays = m_ui->rseDate->value();
    settings.repairDays = m_ui->rseDate1->value();
    // save() clamps again and its result is not checked, so a failed write goes unreported here.
    settings.save(m_data.config());
}
