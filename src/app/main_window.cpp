/*
 * Runs the program's main window: an order list pane, a details pane with the current order's
 * goods lines, return visits, repairs and parts, a status bar with operator and clock, and the
 * menu and tool-bar commands. The list pane owns the order record set, and the details pane is
 * built on that set to follow its current row. Two EditorOpener adaptors give the order and repair
 * editors their record sets and reload hooks. Commands check a login permission code or an
 * OrderRules refusal before they open an editor, delete rows or print. Set-up runs in a fixed
 * order: the constructor builds the widgets, the first show starts the clock and lists the orders,
 * and closing asks first and may offer a backup.
 */
#include "app/main_window.h"

#include "app/about_dialog.h"
#include "app/backup_offer.h"
#include "app/desktop_tools.h"
#include "app/help_files.h"
#include "app/order_details_pane.h"
#include "app/startup.h"
#include "app/version.h"
#include "data/data_module.h"
#include "data/custom_settings.h"
#include "data/database.h"
#include "data/ini_file.h"
#include "data/login_events.h"
#include "data/messenger.h"
#include "data/sql_value.h"
#include "maintenance/data_backup.h"
#include "maintenance/data_backup_window.h"
#include "maintenance/data_clearing_window.h"
#include "maintenance/excel_import_window.h"
#include "goods/goods_catalogue_window.h"
#include "operators/apply_permissions.h"
#include "operators/login_dialog.h"
#include "operators/operator_admin_window.h"
#include "operators/password_change_dialog.h"
#include "print/gui_report_viewer.h"
#include "print/main_form_reports.h"
#include "print/report.h"
#include "print/report_manager_dialog.h"
#include "print/report_service.h"
#include "records/customer_query_dialog.h"
#include "records/editor_opener.h"
#include "records/order_deletion.h"
#include "records/order_editor.h"
#include "records/order_rules.h"
#include "records/repair_editor.h"
#include "records/repair_manager_window.h"
#include "records/repair_parts.h"
#include "records/return_visit_editor.h"
#include "records/return_visit_store.h"
#include "reference/code_list_window.h"
#include "reference/code_tree_window.h"
#include "stats/customer_chart_window.h"
#include "stats/stat_window.h"
#include "reference/company_info_dialog.h"
#include "reference/custom_settings_dialog.h"
#include "stats/reminder_settings.h"
#include "stats/reminder_window.h"
#include "ui_main_window.h"
#include "widgets/data_grid.h"
#include "widgets/data_grid_export.h"
#include "widgets/data_grid_services.h"
#include "widgets/icons.h"
#include "widgets/key_rules.h"
#include "widgets/sort_dialog.h"
#include "widgets/status_panels.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>

namespace {

using Icon = Icons::Kind;

// Layout key for the order list grid; Action206 saves that grid's column layout under it.
const QString kListKey = QStringLiteral("clientmain");
// Shown in the window title and in the exit question.
const QString kProductName = QStringLiteral("Corvalin");
// Text of the right-hand, stretching status panel.
const QString kProductLine = QStringLiteral("Corvalin 家电安装送货维修管理系统");

} // namespace

// The order editor works on the order list and the current order's goods lines.
class MainWindow::OrderOpener final : public EditorOpener {
public:
    // Holds a reference to the window, so it must not outlive it; the window owns it through
    // m_orderOpener.
    explicit OrderOpener(MainWindow& window) : m_window(window) {}

    RecordSet* records() override { return &m_window.orders(); }
    RecordSet* lines() override { return &m_window.goodsLines(); }
    // Pinning lines means loading every detail of the given order code into the details pane, not
    // only its goods lines.
    void pinLines(const QString& code) override { m_window.loadDetailsFor(code); }
    void relinkLines() override { m_window.relinkDetails(); }
    // Reruns the whole list query rather than one row, then moves to the saved key; if the key is
    // not found, the row the query leaves stays current.
    void reload(const QString& keyField, const QVariant& key) override
    {
        m_window.runListQuery();
        m_window.orders().locate(keyField, key);
    }
    // Uses the same permission number as Action305, which prints the same dispatch slip.
    bool mayPrint() const override { return m_window.allowed(QStringLiteral("305")); }
    void print() override { m_window.printForm(int(MainFormReports::Form::DispatchSlip)); }

private:
    MainWindow& m_window;
};

// The repair editor works on the current order's repairs and the current repair's parts.
class MainWindow::RepairOpener final : public EditorOpener {
public:
    explicit RepairOpener(MainWindow& window) : m_window(window) {}

    RecordSet* records() override { return &m_window.repairs(); }
    RecordSet* lines() override { return &m_window.parts(); }
    // Reaches the window's private details pane directly, as a nested class may, because the
    // window has no forwarding method for parts.
    void pinLines(const QString& code) override { m_window.m_details->loadPartsFor(code); }
    void relinkLines() override { m_window.m_details->relinkParts(); }
    // Requeries only the repairs of the current order and leaves the order list alone.
    void reload(const QString& keyField, const QVariant& key) override
    {
        RecordSet& repairs = m_window.repairs();
        // A failed requery reports the open failure and does not try to move the current row.
        if (!repairs.requery())
            m_window.m_data.messenger().error(DataServices::openFailureMessage());
        else if (!repairs.locate(keyField, key) && repairs.fetchAll())
            repairs.setCurrentRow(repairs.rowCount() - 1);
    }
    bool mayPrint() const override { return m_window.allowed(QStringLiteral("306")); }
    void print() override { m_window.printForm(int(MainFormReports::Form::RepairSlip)); }

private:
    MainWindow& m_window;
};

// Keeps a reference to the data module, which must outlive the window.
MainWindow::MainWindow(DataModule& data, QWidget* parent)
    : QMainWindow(parent), m_ui(std::make_unique<Ui::MainWindow>()), m_data(data)
{
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("TFrmMain"));
    setWindowTitle(QStringLiteral("%1 v%2(企业版)").arg(kProductName, QLatin1String(kCorvalinVersion)));

    // Program start, URL opening and program lookup are held as function objects, and the
    // calculator, text editor, help and import commands call only through them.
    m_startProgram = [](const QString& program, const QStringList& arguments) {
        return DesktopTools::start(program, arguments);
    };
    m_openUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    m_findProgram = DesktopTools::pathFinder();

    // The report and its viewer must exist before setReportViewer builds m_reports, which
    // printForm and the report manager use.
    m_report = std::make_unique<Report>();
    m_guiViewer = std::make_unique<GuiReportViewer>(data.messenger(), this);
    setReportViewer(*m_guiViewer);

    // The window starts maximised; without a window manager to do it, it still fills the screen.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());

    // The left pane keeps its width of 210 when the window grows; the right side takes all the
    // extra space.
    m_ui->splitMain->setStretchFactor(0, 0);
    m_ui->splitMain->setStretchFactor(1, 1);
    m_ui->splitMain->setSizes({210, 1000});
    // List and details share extra height 3:2, starting at 420 and 260 pixels.
    m_ui->splitList->setStretchFactor(0, 3);
    m_ui->splitList->setStretchFactor(1, 2);
    m_ui->splitList->setSizes({420, 260});
    // Must run before the list pane is built, since that pane takes m_countPanel; built earlier,
    // it would get the panel pointer before it is set.
    setUpStatusBar();

    // Creates the list pane first, because the details pane is built on the list's order record
    // set.
    m_list = std::make_unique<OrderListPane>(*m_ui, data, m_countPanel);
    m_list->setAdvancedSearch([this]() { return CustomerQueryDialog::ask(m_data, this); });
    m_details = std::make_unique<OrderDetailsPane>(*m_ui, data, m_list->orders());
    // A list without a current order has no details.
    connect(m_list.get(), &OrderListPane::listed, this, [this] {
        // Only the case with no current row needs this call; the details pane is given the list's
        // record set to track.
        if (m_list->orders().currentRow() < 0)
            m_details->follow();
    });
    // Created after both panes, because every opener method hands out their record sets.
    m_orderOpener = std::make_unique<OrderOpener>(*this);
    m_repairOpener = std::make_unique<RepairOpener>(*this);

    // DBGridEh1 is the order list; the other three are the detail grids, which get the detail
    // popup menu later.
    for (DataGrid* grid : {m_ui->DBGridEh1, m_ui->DBGridEh2, m_ui->DBGridEh3, m_ui->DBGridEh4}) {
        grid->setContextMenuPolicy(Qt::CustomContextMenu);
        grid->setAlternatingRowColors(false);
        // The lists are read-only: Tab leaves them for the next control (the detail buttons)
        // instead of walking their cells.
        grid->setTabKeyNavigation(false);
    }
    // Enter moves on through the filter strip, as Tab does; the lists keep it.
    auto* keys = new KeyRules(this);
    for (QWidget* list : std::initializer_list<QWidget*>{m_ui->DBGridEh1, m_ui->DBGridEh2, m_ui->DBGridEh3,
                                                          m_ui->DBGridEh4, m_ui->vleList, m_ui->tvTree})
        keys->leaveEnterTo(list);

    // Icons, shortcuts and popup menus come first; connectCommands then wires every action.
    setUpMenusAndToolBar();
    connectCommands();
}

MainWindow::~MainWindow() = default;

// Builds a new report service around the given viewer and stores it in m_reports, so any later
// print goes to that viewer.
void MainWindow::setReportViewer(ReportViewer& viewer)
{
    m_reports = ReportService::forWindow(m_data, viewer);
}

// Replaces the dialog that the list pane's advanced search opens.
void MainWindow::setAdvancedSearch(AdvancedSearch search)
{
    m_list->setAdvancedSearch(std::move(search));
}

// Also used as the question text by closeEvent.
QString MainWindow::exitQuestion()
{
    return QStringLiteral("真的要退出“%1”软件吗？").arg(kProductName);
}

MainListFilter MainWindow::currentFilter() const
{
    return m_list->currentFilter();
}

void MainWindow::runListQuery()
{
    m_list->runListQuery();
}

void MainWindow::runPendingListQuery()
{
    m_list->runPendingListQuery();
}

void MainWindow::fillValueList(int listType)
{
    m_list->fillValueList(listType);
}

// The list and details panes own every record set; these accessors and forwarders let editors,
// openers and report sources reach them through the window.
RecordSet& MainWindow::orders()
{
    return m_list->orders();
}

qint64 MainWindow::orderCount() const
{
    return m_list->orderCount();
}

RecordSet& MainWindow::goodsLines()
{
    return m_details->goodsLines();
}

RecordSet& MainWindow::visits()
{
    return m_details->visits();
}

RecordSet& MainWindow::repairs()
{
    return m_details->repairs();
}

RecordSet& MainWindow::parts()
{
    return m_details->parts();
}

void MainWindow::loadDetailsFor(const QString& orderCode)
{
    m_details->loadDetailsFor(orderCode);
}

void MainWindow::relinkDetails()
{
    m_details->relinkDetails();
}

QString MainWindow::customerInfo() const
{
    return m_details->customerInfo();
}

// A valid m_today takes the place of the data module's date; a default, invalid QDate means the
// data module's date is used.
QDate MainWindow::today() const
{
    return m_today.isValid() ? m_today : m_data.today();
}

// ---------------------------------------------------------------------------------------------
// set-up

void MainWindow::setUpStatusBar()
{
    // Caption, operator, count, clock, product name (right-aligned).
    QStatusBar* bar = m_ui->StatusBar1;
    // The caption, operator, count and clock panels have fixed widths of 70, 110, 140 and 170; the
    // product panel takes width 0 with stretch 1 and so fills the rest.
    StatusPanels::add(bar, QStringLiteral("pnlUserCaption"), QStringLiteral(" 当前用户"), 70);
    m_operatorPanel = StatusPanels::add(bar, QStringLiteral("pnlOperator"), QStringLiteral(" "), 110);
    // The list pane receives this panel and keeps its count text up to date.
    m_countPanel = StatusPanels::add(bar, QStringLiteral("pnlCount"), QStringLiteral("客户总数：0"), 140);
    m_clockPanel = StatusPanels::add(bar, QStringLiteral("pnlClock"), QString(), 170);
    QLabel* product = StatusPanels::add(bar, QStringLiteral("pnlProduct"), kProductLine + QLatin1Char(' '), 0, 1);
    product->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    bar->setSizeGripEnabled(true);

    // Ticks once a second, but the timer is started only after a login or on first show, not here.
    m_clock = new QTimer(this);
    m_clock->setObjectName(QStringLiteral("Timer1"));
    m_clock->setInterval(1000);
    connect(m_clock, &QTimer::timeout, this, &MainWindow::tick);
    // Fills the clock panel at once, so it is not blank until the timer starts.
    tick();
}

void MainWindow::setUpMenusAndToolBar()
{
    Ui::MainWindow& ui = *m_ui;
    // Pairs each action with its picture; the tool-bar and menu versions of a command, such as
    // ToolButton1 and N43, share one picture.
    const QList<QPair<QAction*, Icon>> icons = {
        {ui.ToolButton1, Icon::Relogin}, {ui.N43, Icon::Relogin},        {ui.Action201, Icon::Add},
        {ui.Action202, Icon::Edit},      {ui.Action207, Icon::Dispatch}, {ui.Action208, Icon::Complete},
        {ui.Action203, Icon::Delete},    {ui.Action209, Icon::Repair},   {ui.Action210, Icon::Goods},
        {ui.Action402, Icon::Reminder},  {ui.Action204, Icon::Sort},     {ui.tbRefresh, Icon::Refresh},
        {ui.ToolButton10, Icon::Close},  {ui.N5, Icon::Close},           {ui.Action301, Icon::Export},
        {ui.Action302, Icon::Print},     {ui.Action303, Icon::Print},    {ui.Action304, Icon::Print},
        {ui.Action305, Icon::Print},     {ui.Action306, Icon::Print},    {ui.Action401, Icon::Statistics},
        {ui.N24, Icon::Calculator},      {ui.N25, Icon::Notepad},        {ui.nHelp, Icon::Help},
        {ui.nGuanYu, Icon::About},       {ui.Action502, Icon::Database}, {ui.Action503, Icon::Database},
        {ui.Action504, Icon::Database},  {ui.Action104, Icon::Settings}, {ui.Action601, Icon::Add},
        {ui.Action602, Icon::Edit},      {ui.Action603, Icon::Delete},   {ui.Action604, Icon::Sort},
        {ui.Action205, Icon::Settings},  {ui.Action206, Icon::Settings},
    };
    // Each action named in the table gets its icon; actions left out of the table stay without
    // one.
    for (const auto& [action, kind] : icons)
        action->setIcon(Icons::icon(kind));
    ui.BitBtn1->setIcon(Icons::icon(Icon::Find));
    ui.SpeedButton2->setIcon(Icons::icon(Icon::Find));
    ui.Button4->setIcon(Icons::icon(Icon::Refresh));

    // Menus show only their text; the tool bar carries the pictures.
    for (QAction* action : findChildren<QAction*>())
        action->setIconVisibleInMenu(false);

    ui.Action201->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    ui.Action202->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    ui.Action203->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    // Delete acts where the focus is: in a detail grid on that tab's row (its 删除 command, with
    // that command's checks and question), elsewhere on the order.
    auto* deleteKey = new QShortcut(QKeySequence(Qt::Key_Delete), this);
    // Runs when Delete is pressed anywhere in the window, and picks the command from where the
    // focus is at that moment.
    connect(deleteKey, &QShortcut::activated, this, [this] {
        QWidget* focus = QApplication::focusWidget();
        bool inDetails = false;
        for (QWidget* grid : {m_ui->DBGridEh2, m_ui->DBGridEh3, m_ui->DBGridEh4})
            inDetails = inDetails || (focus && (grid == focus || grid->isAncestorOf(focus)));
        QAction* command = inDetails ? m_ui->Action603 : m_ui->Action203;
        // A command the login may not use is hidden, and its key does nothing either.
        if (command->isVisible() && command->isEnabled())
            command->trigger();
    });
    // F3 clicks the find button of the filter strip.
    ui.BitBtn1->setShortcut(QKeySequence(Qt::Key_F3));
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Escape closes through closeEvent, so the exit question still comes first.
    connect(escape, &QShortcut::activated, this, &QWidget::close);

    // "打印设置" on the tool bar: the list grid's field chooser and layout save.
    m_printSetup = new QToolButton(this);
    m_printSetup->setObjectName(QStringLiteral("tbPrintSet"));
    m_printSetup->setText(QStringLiteral("打印设置"));
    m_printSetup->setIcon(Icons::icon(Icon::PrintSetup));
    m_printSetup->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_printSetup->setPopupMode(QToolButton::InstantPopup);
    auto* printMenu = new QMenu(m_printSetup);
    printMenu->setObjectName(QStringLiteral("PopupMenuPrintSet"));
    printMenu->addAction(ui.Action205);
    printMenu->addAction(ui.Action206);
    m_printSetup->setMenu(printMenu);
    // The wrapping action is named so updatePrintSetupButton can find it later and hide the whole
    // button.
    ui.ToolBar1->insertWidget(ui.Action201, m_printSetup)->setObjectName(QStringLiteral("tbPrintSetAction"));
    ui.ToolBar1->insertSeparator(ui.Action201);

    // The popup menus reuse the window's actions, so a command hidden for the login is missing
    // from the popup too.
    m_listMenu = new QMenu(this);
    m_listMenu->setObjectName(QStringLiteral("PopupMenu1"));
    m_listMenu->addActions({ui.Action201, ui.Action202, ui.Action207, ui.Action208, ui.Action203});
    m_listMenu->addSeparator();
    m_listMenu->addActions({ui.Action204, ui.Action205, ui.Action206});
    m_listMenu->addSeparator();
    m_listMenu->addActions({ui.Action303, ui.Action304, ui.Action305});

    m_detailMenu = new QMenu(this);
    m_detailMenu->setObjectName(QStringLiteral("PopupMenu2"));
    m_detailMenu->addActions({ui.Action601, ui.Action602, ui.Action603});
    m_detailMenu->addSeparator();
    m_detailMenu->addActions({ui.Action604, ui.Action605, ui.Action606});

    // The detail buttons run the same commands, with the same checks, as the detail popup menu.
    ui.btnDetailAdd->setDefaultAction(ui.Action601);
    ui.btnDetailEdit->setDefaultAction(ui.Action602);
    ui.btnDetailDelete->setDefaultAction(ui.Action603);
}

void MainWindow::connectCommands()
{
    Ui::MainWindow& ui = *m_ui;
    // Connections use the window as context, so they end when the window is destroyed; slot may be
    // a lambda or a member function.
    auto on = [this](QAction* action, auto slot) { connect(action, &QAction::triggered, this, slot); };

    // Statistics: the customer chart, and one window for every member of the statistics family.
    on(ui.Action401, [this] { CustomerChartWindow::open(m_data, this); });
    for (QAction* action :
         {ui.Action403, ui.Action404, ui.Action405, ui.Action406, ui.Action407, ui.Action408, ui.Action409,
          ui.Action410, ui.Action411, ui.Action412, ui.Action413, ui.Action414})
        on(action, [this, action] { StatWindow::open(m_data, action->objectName(), this); });
    // Printed forms: nothing at all for an empty list.
    on(ui.Action303, [this] { printForm(int(MainFormReports::Form::RecordSheet)); });
    on(ui.Action304, [this] { printForm(int(MainFormReports::Form::OrderList)); });
    on(ui.Action305, [this] { printForm(int(MainFormReports::Form::DispatchSlip)); });
    on(ui.Action306, [this] { printForm(int(MainFormReports::Form::RepairSlip)); });
    // The report manager opens even for an empty list, unlike the printed forms below.
    on(ui.Action302, &MainWindow::openReportManager);
    // The repairs of the current order may have changed there.
    on(ui.Action209, [this] {
        RepairManagerWindow::open(m_data, this);
        relinkDetails();
    });

    on(ui.Action102, [this] { PasswordChangeDialog::changePassword(m_data, this); });
    on(ui.Action103, [this] { OperatorAdminWindow::openAdministration(m_data, this); });
    on(ui.Action104, [this] { CodeListWindow::openMaintenance(m_data, this); });
    on(ui.Action210, [this] { GoodsCatalogueWindow::open(m_data, this); });
    on(ui.Action101, [this] { CompanyInfoDialog::open(m_data, this); });
    on(ui.Action107, [this] { CustomSettingsDialog::open(m_data, this); });
    on(ui.Action402, &MainWindow::openReminders);
    // Column formats and custom titles are redone whenever the custom settings change, not only at
    // first show.
    connect(&m_data.events(), &LoginEvents::customSettingsChanged, this, &MainWindow::applyCustomSettings);
    // true opens the goods-type tree, false the purchase-place tree; only the latter reloads the
    // list pane's tree afterwards.
    on(ui.Action105, [this] { openCodeTree(true); });
    on(ui.Action106, [this] { openCodeTree(false); });
    // A new order needs no refusal check: it does not depend on the current row.
    on(ui.Action201, [this] { openOrderEditor(int(OrderEditMode::New)); });
    on(ui.Action202, &MainWindow::editOrder);
    on(ui.Action207, &MainWindow::dispatchOrder);
    on(ui.Action208, &MainWindow::completeOrder);
    on(ui.Action203, &MainWindow::deleteOrder);
    // The list commands act on DBGridEh1; 604 to 606 act on whichever detail grid is active.
    on(ui.Action204, [this] { sortGrid(m_ui->DBGridEh1); });
    on(ui.Action205, [this] { m_ui->DBGridEh1->chooseFields(); });
    on(ui.Action206, [this] { saveLayout(m_ui->DBGridEh1, kListKey); });
    on(ui.Action301, &MainWindow::exportList);
    on(ui.Action501, &MainWindow::openDataClearing);
    on(ui.Action502, &MainWindow::openDataBackup);
    on(ui.Action503, &MainWindow::compactDatabase);
    on(ui.Action505, [this] { openExcelImport(QStringLiteral("t_goods")); });
    on(ui.Action506, [this] { openExcelImport(QStringLiteral("t_client")); });
    on(ui.Action504, [this] { Startup::chooseDatabaseFolder(this, m_data.config(), m_data.home()); });
    on(ui.Action601, &MainWindow::detailAdd);
    on(ui.Action602, &MainWindow::detailEdit);
    on(ui.Action603, &MainWindow::detailDelete);
    on(ui.Action604, [this] { sortGrid(m_details->activeGrid()); });
    on(ui.Action605, [this] { m_details->activeGrid()->chooseFields(); });
    on(ui.Action606, [this] { saveLayout(m_details->activeGrid(), m_details->activeLayoutKey()); });

    // The tool-bar relogin requeries the list even if the login is cancelled; the menu relogin
    // does not.
    on(ui.ToolButton1, &MainWindow::reloginFromToolBar);
    on(ui.N43, &MainWindow::reloginFromMenu);
    on(ui.tbRefresh, &MainWindow::runListQuery);
    on(ui.ToolButton10, &QWidget::close);
    on(ui.N5, &QWidget::close);

    // The three view items show or hide the tool bar, the detail tabs and the status bar.
    connect(ui.nshitu1, &QAction::toggled, ui.ToolBar1, &QWidget::setVisible);
    connect(ui.nshitu2, &QAction::toggled, ui.PageControl2, &QWidget::setVisible);
    connect(ui.nshitu3, &QAction::toggled, ui.StatusBar1, &QWidget::setVisible);
    on(ui.N24, &MainWindow::startCalculator);
    on(ui.N25, &MainWindow::startTextEditor);
    on(ui.nHelp, [this] { openHelpFile(HelpFiles::helpPage()); });
    on(ui.nWenti, [this] { openHelpFile(HelpFiles::questions()); });
    on(ui.nWenJian, [this] { openHelpFile(HelpFiles::readme()); });
    on(ui.nGongNeng, [this] { openHelpFile(HelpFiles::whatsNew()); });
    on(ui.nGuanYu, &MainWindow::showAbout);
    // The program has no web site of its own; its help page says where updates come from.
    on(ui.nWangZhan, [this] { openHelpFile(HelpFiles::helpPage()); });

    // Grids.
    connect(ui.DBGridEh1, &QAbstractItemView::doubleClicked, this, [this] {
        // A double click edits only when permission 202 (that of Action202) allows it, and then
        // still goes through editOrder's refusal check.
        if (allowed(QStringLiteral("202")))
            editOrder();
    });
    connect(ui.DBGridEh3, &QAbstractItemView::doubleClicked, this, &MainWindow::detailEdit);
    connect(ui.DBGridEh4, &QAbstractItemView::doubleClicked, this, &MainWindow::detailEdit);
    // The request's position is in viewport coordinates, so the viewport maps it to the screen.
    connect(ui.DBGridEh1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { m_listMenu->exec(m_ui->DBGridEh1->viewport()->mapToGlobal(at)); });
    for (DataGrid* grid : {ui.DBGridEh2, ui.DBGridEh3, ui.DBGridEh4}) {
        connect(grid, &QWidget::customContextMenuRequested, this,
                [this, grid](const QPoint& at) { m_detailMenu->exec(grid->viewport()->mapToGlobal(at)); });
    }
}

// Run after a successful relogin: permissions decide which commands are shown, then the status bar
// shows the new operator.
void MainWindow::applyLogin()
{
    applyPermissions(this, m_data);
    updatePrintSetupButton();
    m_operatorPanel->setText(QLatin1Char(' ') + m_data.login().operatorName);
    tick();
    m_clock->start();
}

void MainWindow::updatePrintSetupButton()
{
    // The print setup button only holds field choice (205) and layout save (206), so it is hidden
    // when neither is allowed.
    const bool any = allowed(QStringLiteral("205")) || allowed(QStringLiteral("206"));
    if (QAction* holder = m_ui->ToolBar1->findChild<QAction*>(QStringLiteral("tbPrintSetAction")))
        holder->setVisible(any);
}

void MainWindow::tick()
{
    m_clockPanel->setText(QLatin1Char(' ') +
                          QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
}

// Show events come again after the window was hidden; m_shown keeps firstShow to a single run.
void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!m_shown)
        firstShow();
}

// m_ibak is read from key ibak of section config, default 0; closeEvent uses it to decide whether
// a backup is due.
void MainWindow::firstShow()
{
    m_operatorPanel->setText(QLatin1Char(' ') + m_data.login().operatorName);
    tick();
    m_clock->start();
    m_ibak = m_data.config().intValue(QStringLiteral("config"), QStringLiteral("ibak"), 0);
    // Detail grid layouts load before the list is filled, and m_shown is set before listing
    // starts.
    m_details->loadLayouts();
    m_shown = true;
    // Lists the orders as well.
    m_list->start(today());
    m_ui->DBGridEh1->setFocus();
    // Runs after listing, so the list grid's columns exist when their formats and titles are set.
    applyCustomSettings();
    // Once the window is on screen, not from inside its showing.
    if (ReminderSettings::showsAtStart(m_data.config()))
        QTimer::singleShot(0, this, &MainWindow::openReminders);
}

void MainWindow::openReminders()
{
    ReminderWindow::open(m_data, *this, this);
}

// Looks the order up by its F_ID field and reports whether it was found.
bool MainWindow::locateOrder(qint64 id)
{
    return orders().locate(QStringLiteral("F_ID"), id);
}

// Reads whether the edit command is shown, which the login's permissions decide.
bool MainWindow::mayEditOrders() const
{
    return m_ui->Action202->isVisible();
}

void MainWindow::editCurrentOrder()
{
    editOrder();
}

// Price columns get format 1 on the list, goods lines get 1, and repairs and parts get 2.
void MainWindow::applyCustomSettings()
{
    const LoginState& login = m_data.login();
    DataGridServices::setColumnFormat(*m_ui->DBGridEh1, login, QStringLiteral("f_fwprice"), 1);
    DataGridServices::setGridFormats(*m_ui->DBGridEh2, login, 1);
    DataGridServices::setGridFormats(*m_ui->DBGridEh3, login, 2);
    DataGridServices::setGridFormats(*m_ui->DBGridEh4, login, 2);
    // Custom columns take the shop's names; a name left blank gives back the layout's title.
    DataGrid& list = *m_ui->DBGridEh1;
    for (int position = 0; position < list.gridColumnCount(); ++position) {
        GridColumn column = list.gridColumn(position);
        // Field names are lower-cased, so custom fields are matched whatever case the layout uses.
        const QString field = column.fieldName.toLower();
        if (!CustomSettings::isCustomField(field))
            continue;
        // The first title seen for a field is kept in m_customTitles: a column first titled A that
        // the shop names B shows B; once the name is blanked it shows A again, not B.
        const QString fixed = m_customTitles.value(field, column.title);
        m_customTitles.insert(field, fixed);
        const QString caption = CustomSettings::fieldCaption(login.customValues, field);
        column.title = caption.isEmpty() ? fixed : caption;
        list.setGridColumn(position, column);
    }
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Set by an earlier accepted close or by a restore, so the window then closes with no
    // questions.
    if (m_closing) {
        event->accept();
        return;
    }
    if (!m_data.messenger().ask(exitQuestion())) {
        event->ignore();
        return;
    }
    // The details no longer follow the list while the window goes.
    m_details->stopFollowing();
    // Offered only when BackupOffer finds one due from m_ibak and today, and only if the user
    // agrees.
    if (BackupOffer::isDue(m_ibak, today()) && m_data.messenger().ask(BackupOffer::question()))
        DataBackup(m_data).automaticBackup(today());
    m_clock->stop();
    m_closing = true;
    event->accept();
}

// ---------------------------------------------------------------------------------------------
// commands

bool MainWindow::allowed(const QString& code) const
{
    // Every permission check in the window goes through the login's codes.
    return m_data.login().mayUse(code);
}

QString MainWindow::currentStatus() const
{
    // Empty list or no current row gives whatever the list pane returns for a missing value, as a
    // string.
    return m_list->current(QStringLiteral("F_status")).toString();
}

void MainWindow::refuse(const QString& message)
{
    m_data.messenger().error(message);
}

// Modes pass as int and are cast back to each editor's enum.
void MainWindow::openOrderEditor(int mode)
{
    OrderEditor::open(m_data, OrderEditMode(mode), *m_orderOpener, this);
}

void MainWindow::openRepairEditor(int mode)
{
    RepairEditor::Place place;
    // The repair editor gets the current order's code and the customer text the details pane
    // shows.
    place.orderCode = m_list->current(QStringLiteral("F_code")).toString();
    place.customerInfo = customerInfo();
    RepairEditor::open(m_data, RepairEditMode(mode), *m_repairOpener, place, this);
}

void MainWindow::openVisitEditor(int mode)
{
    ReturnVisitEditor::openEditor(m_data, ReturnVisitEditor::Mode(mode), visits(),
                                  m_list->current(QStringLiteral("F_code")).toString(), customerInfo(), this);
}

void MainWindow::editOrder()
{
    // OrderRules gives an empty string when the command may go ahead; otherwise the text is shown
    // and no editor opens.
    const QString refusal = OrderRules::refuseEdit(m_list->listEmpty(), currentStatus());
    if (!refusal.isEmpty())
        return refuse(refusal);
    openOrderEditor(int(OrderEditMode::Edit));
}

void MainWindow::dispatchOrder()
{
    const QString refusal = OrderRules::refuseDispatch(m_list->listEmpty(), currentStatus());
    if (!refusal.isEmpty())
        return refuse(refusal);
    openOrderEditor(int(OrderEditMode::Dispatch));
}

void MainWindow::completeOrder()
{
    // Completion is judged on the F_FWemp value, not on the status.
    const QString refusal =
        OrderRules::refuseComplete(m_list->listEmpty(), m_list->current(QStringLiteral("F_FWemp")).toString());
    if (!refusal.isEmpty())
        return refuse(refusal);
    openOrderEditor(int(OrderEditMode::Complete));
}

void MainWindow::deleteOrder()
{
    RecordSet& list = orders();
    // With no rows or no current row the command does nothing, without a message.
    if (m_list->listEmpty() || list.currentRow() < 0)
        return;
    const QString client = list.current(QStringLiteral("F_client")).toString();
    if (!m_data.messenger().ask(OrderRules::deleteOrderQuestion(client)))
        return;
    // Id and row are read before the list is requeried, which resets the current row.
    const qint64 id = list.current(QStringLiteral("F_ID")).toLongLong();
    const int row = list.currentRow();
    // No statement of ours may still be reading while the rows go.
    m_details->closeAll();
    QString error;
    const bool deleted = OrderDeletion::deleteOrder(m_data.db(), id, &error);
    if (!deleted)
        refuse(OrderRules::deleteFailedMessage());
    // The list is requeried even after a failed delete, but the old row is restored only after a
    // success.
    runListQuery();
    if (deleted && list.rowCountLoaded() > 0)
        list.setCurrentRow(qMin(row, list.rowCountLoaded() - 1));
}

void MainWindow::detailAdd()
{
    using Tab = OrderDetailsPane::Tab;
    // The active tab decides both the refusal rule and the editor; goods lines are added and
    // edited in the order editor.
    const Tab tab = m_details->activeTab();
    const QString refusal =
        OrderRules::refuseDetailAdd(OrderRules::DetailTab(tab), m_list->listEmpty(), currentStatus());
    if (!refusal.isEmpty())
        return refuse(refusal);
    if (tab == Tab::Visits)
        openVisitEditor(int(ReturnVisitEditor::Mode::New));
    else if (tab == Tab::Repairs)
        openRepairEditor(int(RepairEditMode::New));
    else
        openOrderEditor(int(OrderEditMode::Edit));
}

void MainWindow::detailEdit()
{
    using Tab = OrderDetailsPane::Tab;
    const Tab tab = m_details->activeTab();
    RecordSet& records = m_details->activeRecords();
    // A closed record set counts as empty, the same as one with no rows.
    const bool tabEmpty = !records.isOpen() || records.rowCount() == 0;
    const QString refusal = OrderRules::refuseDetailEdit(OrderRules::DetailTab(tab), tabEmpty, currentStatus());
    if (!refusal.isEmpty())
        return refuse(refusal);
    if (tab == Tab::Visits)
        openVisitEditor(int(ReturnVisitEditor::Mode::Edit));
    else if (tab == Tab::Repairs)
        openRepairEditor(int(RepairEditMode::Edit));
    else
        openOrderEditor(int(OrderEditMode::Edit));
}

void MainWindow::detailDelete()
{
    using Tab = OrderDetailsPane::Tab;
    const Tab tab = m_details->activeTab();
    RecordSet& records = m_details->activeRecords();
    // Delete also needs a current row, which edit does not check.
    const bool tabEmpty = !records.isOpen() || records.rowCount() == 0 || records.currentRow() < 0;
    const QString refusal =
        OrderRules::refuseDetailDelete(OrderRules::DetailTab(tab), tabEmpty, currentStatus());
    if (!refusal.isEmpty())
        return refuse(refusal);
    if (!m_data.messenger().ask(OrderRules::deleteDetailQuestion(OrderRules::DetailTab(tab))))
        return;
    // Read before the question is asked? No: read after the user agrees, from the active tab's
    // current row.
    const qint64 id = records.current(QStringLiteral("F_ID")).toLongLong();
    Database& db = m_data.db();
    QString error;
    switch (tab) {
    case Tab::Goods:
        switch (OrderDeletion::deleteGoodsLine(db, id, &error)) {
        case OrderDeletion::LineDeletion::Deleted:
            break;
        case OrderDeletion::LineDeletion::OrderCompleted:
            // A goods line of an order already completed gets the same text as refusing a delete
            // on a served order.
            refuse(OrderRules::refuseDetailDelete(OrderRules::DetailTab::Goods, false, OrderRules::served()));
            break;
        case OrderDeletion::LineDeletion::Failed:
            refuse(DataServices::deleteFailureMessage());
            break;
        }
        break;
    case Tab::Visits:
        if (!ReturnVisitStore::remove(db, id, &error))
            refuse(DataServices::deleteFailureMessage());
        break;
    case Tab::Repairs:
        if (!OrderDeletion::deleteRepair(db, id, &error))
            refuse(DataServices::failureMessage());
        break;
    }
    // The details are refreshed after every outcome, success or failure.
    m_details->follow();
}

void MainWindow::sortGrid(DataGrid* grid)
{
    // Sorting needs a grid bound to an open record set; otherwise the command does nothing.
    if (grid && grid->recordSet() && grid->recordSet()->isOpen())
        SortDialog::sortGrid(*grid, this);
}

void MainWindow::saveLayout(DataGrid* grid, const QString& key)
{
    // The grid may be null when no detail grid is active; then nothing is saved.
    if (grid)
        DataGridServices::confirmAndSaveLayout(*grid, m_data.db(), m_data.messenger(), key);
}

void MainWindow::exportList()
{
    // With a closed order set the export does nothing and shows no message.
    if (!orders().isOpen())
        return;
    DataGridExport::exportToExcel(*m_ui->DBGridEh1, listExportTitle(), m_data.messenger(), this);
}

void MainWindow::compactDatabase()
{
    // Compaction needs the file to itself: nothing of ours may be reading.
    orders().close();
    m_details->closeAll();
    // The list is requeried whatever the result, so the grids open again after the attempt.
    if (m_data.db().compact())
        m_data.messenger().info(QStringLiteral("压缩数据库成功！"));
    else
        m_data.messenger().error(QStringLiteral("压缩数据库失败！"));
    runListQuery();
}

// Closes every record set the window holds, details first; resumeDatabase reopens them by
// requerying the list.
void MainWindow::releaseDatabase()
{
    m_details->closeAll();
    m_list->orders().close();
}

void MainWindow::resumeDatabase()
{
    runListQuery();
}

void MainWindow::openDataBackup()
{
    // run reports whether the program should end, as after a restore.
    const bool endProgram = DataBackupWindow::run(m_data, *this, this);
    // The window may have changed the rule the close of the program follows.
    m_ibak = m_data.config().intValue(QStringLiteral("config"), QStringLiteral("ibak"), 0);
    if (endProgram) {
        // Restored, and the user starts the program again: no questions on the way out.
        m_closing = true;
        close();
    }
}

void MainWindow::openDataClearing()
{
    // The list is requeried only when the clearing window reports success.
    if (DataClearingWindow::run(m_data, this))
        runListQuery();
}

void MainWindow::openExcelImport(const QString& table)
{
    // Only a customer import requeries the order list; a goods import leaves it as it is.
    if (ExcelImportWindow::run(m_data, table, this, m_openUrl) && table == QLatin1String("t_client"))
        runListQuery();
}

void MainWindow::reloginFromToolBar()
{
    if (LoginDialog::run(m_data, LoginService::Mode::ChangeOperator, this))
        applyLogin();
    runListQuery();
}

void MainWindow::reloginFromMenu()
{
    // The list keeps its rows until the next query.
    if (LoginDialog::run(m_data, LoginService::Mode::ChangeOperator, this))
        applyLogin();
}

void MainWindow::openCodeTree(bool goodsTypes)
{
    // The code tree window runs to its end before the tree below is reloaded.
    CodeTreeWindow::openMaintenance(m_data, goodsTypes ? TreeKind::GoodsType : TreeKind::PurchasePlace, this);
    if (!goodsTypes)
        m_list->reloadTree();
}

void MainWindow::startCalculator()
{
    // Takes the first candidate that m_findProgram finds; none found gives an information message,
    // and a failed start gives a warning naming the program.
    const QString program = DesktopTools::firstInstalled(DesktopTools::calculatorCandidates(), m_findProgram);
    if (program.isEmpty())
        return m_data.messenger().info(DesktopTools::noCalculatorMessage());
    if (!m_startProgram(program, {}))
        m_data.messenger().warning(QStringLiteral("无法启动计算器“%1”。").arg(program));
}

void MainWindow::startTextEditor()
{
    const QString program = DesktopTools::firstInstalled(DesktopTools::textEditorCandidates(), m_findProgram);
    if (program.isEmpty())
        return m_data.messenger().info(DesktopTools::noTextEditorMessage());
    QStringList arguments;
    // xdg-open needs a file to open, so it is given the notes file; other editors start with no
    // arguments.
    if (QFileInfo(program).fileName() == QLatin1String("xdg-open")) {
        // The desktop opens files, not editors: a notes file in the program home.
        const QString notes = QDir(m_data.home()).filePath(QStringLiteral("便笺.txt"));
        QFile file(notes);
        // A missing file is created empty; an existing one is neither opened nor changed.
        if (!file.exists() && !file.open(QIODevice::WriteOnly))
            return m_data.messenger().warning(QStringLiteral("无法创建文件“%1”。").arg(notes));
        file.close();
        arguments << notes;
    }
    if (!m_startProgram(program, arguments))
        m_data.messenger().warning(QStringLiteral("无法启动文本编辑程序“%1”。").arg(program));
}

void MainWindow::openHelpFile(const QString& relativeName)
{
    // Looks in the program home and the delivered folder; an empty path means the file was found
    // in neither.
    const QString path = HelpFiles::locate(relativeName, {m_data.home(), m_data.deliveredFolder()});
    if (path.isEmpty())
        return m_data.messenger().info(HelpFiles::missingMessage(relativeName));
    if (!m_openUrl(QUrl::fromLocalFile(path)))
        m_data.messenger().warning(QStringLiteral("无法打开文件“%1”。").arg(path));
}

void MainWindow::printForm(int form)
{
    // Every printed form needs a non-empty list, and then prints from the four record sets of the
    // current order.
    if (m_list->listEmpty())
        return;
    const MainFormReports::Sources sources{&orders(), &goodsLines(), &visits(), &repairs()};
    m_reports->print(*m_report, MainFormReports::request(MainFormReports::Form(form), sources));
}

void MainWindow::openReportManager()
{
    // The manager works on the same report object and sources that printForm uses.
    const MainFormReports::Sources sources{&orders(), &goodsLines(), &visits(), &repairs()};
    ReportManagerDialog manager(*m_reports, *m_report, sources, this);
    manager.exec();
}

void MainWindow::showAbout()
{
    // The about dialog shows the build's version string.
    AboutDialog about(QLatin1String(kCorvalinVersion), this);
    about.exec();
}
