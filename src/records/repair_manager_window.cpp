/*
 * Runs the repair management dialog: it builds the filter widgets, grid, tool bar and print menus,
 * then turns the filter widgets into a RepairListFilter that RepairListQuery uses to fill m_list.
 * Every filter signal goes to runQuery, which closes the parts set, counts and opens the list,
 * shows the count and money totals, re-links the parts to the current repair and updates the
 * navigator. runQuery does nothing until start() has set the default dates, loaded the saved grid
 * layout and claimed the sum footers as engine-computed totals. Edit, delete and print all act on
 * m_list. The repair editor borrows this window through the EditorOpener overrides, and reload()
 * is how it asks for the list to be run again and placed on a key.
 */
#include "records/repair_manager_window.h"

#include "data/data_module.h"
#include "data/data_services.h"
#include "data/detail_link.h"
#include "data/grid_layout_seed.h"
#include "data/line_totals.h"
#include "data/messenger.h"
#include "data/number_format.h"
#include "data/sql_value.h"
#include "print/gui_report_viewer.h"
#include "print/report.h"
#include "print/report_request.h"
#include "print/report_service.h"
#include "records/order_deletion.h"
#include "records/repair_editor.h"
#include "records/repair_list_query.h"
#include "records/repair_parts.h"
#include "reference/company_info_store.h"
#include "ui_repair_manager_window.h"
#include "widgets/data_grid.h"
#include "widgets/data_grid_export.h"
#include "widgets/data_grid_services.h"
#include "widgets/icons.h"
#include "widgets/key_rules.h"
#include "widgets/record_navigator.h"
#include "widgets/status_colours.h"
#include "widgets/status_panels.h"
#include "widgets/value_list_panel.h"
#include "widgets/window_placement.h"

#include <QButtonGroup>
#include <QLabel>
#include <QMenu>
#include <QShortcut>

RepairManagerWindow::RepairManagerWindow(DataModule& data, QWidget* parent, const QDate& today)
    : QDialog(parent), m_ui(std::make_unique<Ui::RepairManagerWindow>()), m_data(data), m_today(today)
{
    m_ui->setupUi(this);
    // Changes made in the parts set are aimed at t_PJdetail; this is set before the totals keeper
    // and the parts link attach to the set.
    m_parts.setUpdateTable(QStringLiteral("t_PJdetail"));
    LineTotals::keep(m_parts, this);
    // The link makes m_parts follow the current row of m_list; loadPartsFor and relinkParts drive
    // it through this pointer later on.
    m_partsLink = RepairParts::link(m_list, m_parts, m_data.services(), this);
    m_report = std::make_unique<Report>();
    m_guiViewer = std::make_unique<GuiReportViewer>(data.messenger(), this);
    // The GUI viewer is the default; calling setReportViewer again replaces the report service
    // with one bound to another viewer.
    setReportViewer(*m_guiViewer);
    // The setup steps only build and connect widgets; nothing is listed until start(), because
    // runQuery checks m_started.
    setUpWidgets();
    setUpGrid();
    setUpCommands();
}

RepairManagerWindow::~RepairManagerWindow()
{
    // Nothing may still read from the lists while the window goes.
    m_parts.close();
    // The parts are closed before the list because the parts link reads the list's current repair.
    m_list.close();
}

void RepairManagerWindow::open(DataModule& data, QWidget* parent)
{
    RepairManagerWindow window(data, parent, data.today());
    WindowPlacement::place(&window, WindowPlacement::Large, parent);
    // start() must come before exec(): until start() sets m_started, every filter signal reaches
    // runQuery and is ignored.
    window.start();
    window.exec();
}

void RepairManagerWindow::setReportViewer(ReportViewer& viewer)
{
    m_reports = ReportService::forWindow(m_data, viewer);
}

QString RepairManagerWindow::printedRange(const QDate& from, const QDate& to)
{
    // Both dates use yyyy-MM-dd form, so the caption reads the start date, then the end date of
    // the report-date filter, in that form.
    return QStringLiteral("统计日期：自 %1 至 %2")
        .arg(from.toString(QStringLiteral("yyyy-MM-dd")), to.toString(QStringLiteral("yyyy-MM-dd")));
}

// ---------------------------------------------------------------------------------------------
// set-up

void RepairManagerWindow::setUpWidgets()
{
    Ui::RepairManagerWindow& ui = *m_ui;
    for (const RepairListQuery::SearchType& type : RepairListQuery::searchTypes())
        ui.ComboBox1->addItem(type.caption);
    // The window opens with no search type chosen, so filter() passes -1 as searchType until the
    // user picks one.
    ui.ComboBox1->setCurrentIndex(-1);

    auto* statusGroup = new QButtonGroup(this);
    statusGroup->setObjectName(QStringLiteral("statusGroup"));
    // The button ids are the Status values, so the checked button maps straight onto
    // RepairListFilter::Status.
    statusGroup->addButton(ui.rbNotServed, int(RepairListFilter::Status::NotServed));
    statusGroup->addButton(ui.rbInService, int(RepairListFilter::Status::InService));
    statusGroup->addButton(ui.rbServed, int(RepairListFilter::Status::Served));
    statusGroup->addButton(ui.rbAll, int(RepairListFilter::Status::All));
    connect(statusGroup, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        // idToggled fires for the button that goes off as well as the one that comes on; acting
        // only on the checked one runs the query once per switch.
        if (checked)
            runQuery();
    });

    m_values = new ValueListPanel(ui.vleList, ui.cbbListType, ui.Button4, this);
    m_values->setTypes(RepairListQuery::listTypeCaptions(), RepairListQuery::listTypeCaptions());
    // On failure the panel gets an empty optional and the user gets the generic failure message;
    // the error text filled in by values() is not shown.
    m_values->setSource([this](int listType) {
        QString error;
        const auto found = RepairListQuery::values(m_data.db(), listType, &error);
        if (!found)
            m_data.messenger().error(DataServices::failureMessage());
        return found;
    });
    // Choosing a value in the list runs the query again with that value as listValue.
    connect(m_values, &ValueListPanel::chosen, this, &RepairManagerWindow::runQuery);
    ui.splitMain->setStretchFactor(0, 0);
    ui.splitMain->setStretchFactor(1, 1);
    // The value list starts 200 pixels wide and keeps that width when the window grows, because
    // only the grid side stretches.
    ui.splitMain->setSizes({200, 1000});

    // The tool bar shares the main window's pictures; the moves take the style's arrows.
    const QStyle* look = style();
    ui.tbFirst->setIcon(look->standardIcon(QStyle::SP_MediaSkipBackward));
    ui.tbPrior->setIcon(look->standardIcon(QStyle::SP_MediaSeekBackward));
    ui.tbNext->setIcon(look->standardIcon(QStyle::SP_MediaSeekForward));
    ui.tbLast->setIcon(look->standardIcon(QStyle::SP_MediaSkipForward));
    using Icon = Icons::Kind;
    ui.tbAdd->setIcon(Icons::icon(Icon::Add));
    ui.tbEdit->setIcon(Icons::icon(Icon::Edit));
    ui.tbDel->setIcon(Icons::icon(Icon::Delete));
    ui.tbPrint->setIcon(Icons::icon(Icon::Print));
    ui.tbSet->setIcon(Icons::icon(Icon::PrintSetup));
    ui.tbExport->setIcon(Icons::icon(Icon::Export));
    ui.tbExit->setIcon(Icons::icon(Icon::Close));
    ui.btnQuery->setIcon(Icons::icon(Icon::Find));
    ui.Button4->setIcon(Icons::icon(Icon::Refresh));

    StatusPanels::add(ui.StatusBar1, QStringLiteral("pnlCaption"), QStringLiteral(" 售后维修"), 90);
    m_countPanel = StatusPanels::add(ui.StatusBar1, QStringLiteral("pnlCount"), QStringLiteral("记录数：0"), 140);
    // The company panel takes the rest of the status bar; start() fills its text.
    m_companyPanel = StatusPanels::add(ui.StatusBar1, QStringLiteral("pnlCompany"), QString(), 0, 1);
    m_companyPanel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // Enter moves on through the filters, as Tab does; the lists keep it.
    auto* keys = new KeyRules(this);
    keys->leaveEnterTo(ui.DBGridEh1);
    keys->leaveEnterTo(ui.vleList);
}

void RepairManagerWindow::setUpGrid()
{
    DataGrid* grid = m_ui->DBGridEh1;
    // These are the designed columns; start() later loads the user's saved layout over them under
    // the same key.
    grid->setColumns(GridLayoutSeed::designedColumns(layoutKey()));
    grid->setSourceModel(&m_list);
    grid->setAlternatingRowColors(false);
    StatusColours::apply(*grid, [this](int row) {
        // Each row is coloured from its F_WXflag value, read as an integer.
        return StatusColours::ofFlag(m_list.value(row, QStringLiteral("F_WXflag")).toInt());
    });
    // The menu gets an object name so that it can be found by that name.
    grid->useStandardMenu(layoutKey(), m_data.db(), m_data.messenger())->setObjectName(QStringLiteral("PopupMenu1"));
    connect(grid, &QAbstractItemView::doubleClicked, this, &RepairManagerWindow::editCurrent);
}

void RepairManagerWindow::setUpCommands()
{
    Ui::RepairManagerWindow& ui = *m_ui;
    connect(ui.tbAdd, &QToolButton::clicked, this, [this] { openEditor(RepairEditMode::New); });
    connect(ui.tbEdit, &QToolButton::clicked, this, &RepairManagerWindow::editCurrent);
    connect(ui.tbDel, &QToolButton::clicked, this, &RepairManagerWindow::deleteCurrent);
    m_navigator = new RecordNavigator({ui.tbFirst, ui.tbPrior, ui.tbNext, ui.tbLast}, this);
    m_navigator->setRecords(&m_list);
    connect(ui.tbExport, &QToolButton::clicked, this, [this] {
        if (m_list.isOpen())
            DataGridExport::exportToExcel(*m_ui->DBGridEh1, exportTitle(), m_data.messenger(), this);
    });
    connect(ui.tbExit, &QToolButton::clicked, this, &QDialog::reject);

    auto* printMenu = new QMenu(this);
    printMenu->setObjectName(QStringLiteral("pmPrint"));
    QAction* printList = printMenu->addAction(QStringLiteral("售后维修记录列表"));
    printList->setObjectName(QStringLiteral("actPrintList"));
    QAction* printSlip = printMenu->addAction(QStringLiteral("售后维修派工表单"));
    printSlip->setObjectName(QStringLiteral("actPrintSlip"));
    ui.tbPrint->setMenu(printMenu);
    connect(printList, &QAction::triggered, this, &RepairManagerWindow::printList);
    connect(printSlip, &QAction::triggered, this, &RepairManagerWindow::printSlip);

    auto* designMenu = new QMenu(this);
    designMenu->setObjectName(QStringLiteral("pmSet"));
    QAction* designList = designMenu->addAction(QStringLiteral("售后维修记录列表"));
    designList->setObjectName(QStringLiteral("actDesignList"));
    QAction* designSlip = designMenu->addAction(QStringLiteral("售后维修派工表单"));
    designSlip->setObjectName(QStringLiteral("actDesignSlip"));
    ui.tbSet->setMenu(designMenu);
    connect(designList, &QAction::triggered, this, [this] { design(listTemplate()); });
    connect(designSlip, &QAction::triggered, this, [this] { design(slipTemplate()); });

    // The window's keys come before its controls, except where a text field edits with them.
    const struct {
        QKeySequence keys;
        QToolButton* button;
    } shortcuts[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_A), ui.tbAdd}, {QKeySequence(Qt::CTRL | Qt::Key_E), ui.tbEdit},
        {QKeySequence(Qt::Key_Delete), ui.tbDel},       {QKeySequence(Qt::Key_Home), ui.tbFirst},
        {QKeySequence(Qt::Key_PageUp), ui.tbPrior},     {QKeySequence(Qt::Key_PageDown), ui.tbNext},
        {QKeySequence(Qt::Key_End), ui.tbLast},         {QKeySequence(Qt::Key_Escape), ui.tbExit},
    };
    for (const auto& shortcut : shortcuts) {
        auto* key = new QShortcut(shortcut.keys, this);
        QToolButton* button = shortcut.button;
        // Each shortcut captures its own button and clicks it only while the button is enabled, so
        // a key never does what its button could not.
        connect(key, &QShortcut::activated, this, [button] {
            if (button->isEnabled())
                button->click();
        });
    }

    // Filters: every change lists again at once.
    connect(ui.ComboBox1, &QComboBox::currentIndexChanged, this, &RepairManagerWindow::searchTypeChanged);
    connect(ui.Edit1, &QLineEdit::textChanged, this, &RepairManagerWindow::runQuery);
    for (QDateEdit* edit : {ui.dtpFromDate, ui.dtpToDate, ui.dtpFromDate1, ui.dtpToDate1})
        connect(edit, &QDateEdit::dateChanged, this, &RepairManagerWindow::runQuery);
    for (auto [tick, date] :
         {std::pair{ui.chkFromDate1, ui.dtpFromDate1}, std::pair{ui.chkToDate1, ui.dtpToDate1}}) {
        // Unticking a repair-date box disables its date edit, and filter() then leaves that bound
        // unset; either way the list runs again.
        connect(tick, &QCheckBox::toggled, this, [this, date](bool on) {
            date->setEnabled(on);
            runQuery();
        });
    }
    connect(ui.btnQuery, &QPushButton::clicked, this, &RepairManagerWindow::runQuery);
    connect(ui.SpeedButton1, &QToolButton::toggled, this, [this](bool shown) {
        m_ui->pnlList->setVisible(shown);
        // The button text shows an arrow pointing the way the panel will move on the next click.
        m_ui->SpeedButton1->setText(shown ? QStringLiteral("◀") : QStringLiteral("▶"));
    });
}

void RepairManagerWindow::start()
{
    Ui::RepairManagerWindow& ui = *m_ui;
    {
        // The blockers stop these defaults from firing the slots. This is also why the two
        // repair-date edits are disabled by hand below: the blocked toggled slot would otherwise
        // have done it.
        const QSignalBlocker blockFrom(ui.dtpFromDate);
        const QSignalBlocker blockTo(ui.dtpToDate);
        const QSignalBlocker blockFrom1(ui.dtpFromDate1);
        const QSignalBlocker blockTo1(ui.dtpToDate1);
        const QSignalBlocker blockTick1(ui.chkFromDate1);
        const QSignalBlocker blockTick2(ui.chkToDate1);
        // Both date ranges start on the first of the month of m_today and end on m_today.
        ui.dtpFromDate->setDate(QDate(m_today.year(), m_today.month(), 1));
        ui.dtpToDate->setDate(m_today);
        ui.dtpFromDate1->setDate(QDate(m_today.year(), m_today.month(), 1));
        ui.dtpToDate1->setDate(m_today);
        ui.chkFromDate1->setChecked(false);
        ui.chkToDate1->setChecked(false);
        ui.dtpFromDate1->setEnabled(false);
        ui.dtpToDate1->setEnabled(false);
    }
    DataGrid* grid = ui.DBGridEh1;
    DataGridServices::loadLayout(*grid, m_data.db(), m_data.messenger(), layoutKey());
    DataGridServices::setGridFormats(*grid, m_data.login(), 2);
    // The money totals come from the engine with the count: a sum footer of the grid would read
    // every listed repair, ten years of them when asked.
    m_sumFields.clear();
    // Each column whose footer is a grid Sum over a money column is handed to the engine: its name
    // is added to m_sumFields, in grid order, and its footer becomes plain text that showSummary
    // fills in. A Sum column that isSummable rejects keeps the grid's own sum.
    for (int position = 0; position < grid->gridColumnCount(); ++position) {
        GridColumn column = grid->gridColumn(position);
        if (column.footer != GridColumn::Footer::Sum || !RepairListQuery::isSummable(column.fieldName))
            continue;
        m_sumFields << column.fieldName;
        column.footer = GridColumn::Footer::Text;
        column.footerValue.clear();
        grid->setGridColumn(position, column);
    }
    m_companyPanel->setText(CompanyInfoStore::statusCaption(m_data.services()));
    // m_started is set only after the sum columns are known, so even the first listing asks for
    // the totals.
    m_started = true;
    m_values->start();
}

// ---------------------------------------------------------------------------------------------
// the list

RepairListFilter RepairManagerWindow::filter() const
{
    const Ui::RepairManagerWindow& ui = *m_ui;
    RepairListFilter filter;
    filter.reportFrom = ui.dtpFromDate->date();
    filter.reportTo = ui.dtpToDate->date();
    if (ui.chkFromDate1->isChecked())
        filter.repairFrom = ui.dtpFromDate1->date();
    if (ui.chkToDate1->isChecked())
        filter.repairTo = ui.dtpToDate1->date();
    filter.searchType = ui.ComboBox1->currentIndex();
    filter.searchText = ui.Edit1->text();
    // When rbNotServed is checked, none of these branches runs and status keeps RepairListFilter's
    // default.
    if (ui.rbInService->isChecked())
        filter.status = RepairListFilter::Status::InService;
    else if (ui.rbServed->isChecked())
        filter.status = RepairListFilter::Status::Served;
    else if (ui.rbAll->isChecked())
        filter.status = RepairListFilter::Status::All;
    // The list type and the chosen value come from the panel; the query decides what an empty
    // value means.
    filter.listType = m_values->listType();
    filter.listValue = m_values->chosenValue();
    return filter;
}

void RepairManagerWindow::runQuery()
{
    if (!m_started)
        return;
    // The parts must not be reading while the list is opened again.
    m_parts.close();
    QString error;
    const auto found = RepairListQuery::open(m_data.db(), filter(), m_list, m_sumFields, &error);
    if (!found)
        m_data.messenger().error(DataServices::openFailureMessage());
    else
        showSummary(*found);
    // After a failure the list may be closed; the count and every footer then fall back to zero
    // through an empty Summary.
    if (!m_list.isOpen())
        showSummary({});
    relinkParts();
    m_navigator->update();
}

void RepairManagerWindow::showSummary(const RepairListQuery::Summary& summary)
{
    // The count is kept so that repairCount() can report it.
    m_count = summary.rows;
    m_countPanel->setText(QStringLiteral("记录数：%1").arg(m_count));
    DataGrid* grid = m_ui->DBGridEh1;
    for (int i = 0; i < m_sumFields.size(); ++i) {
        const int position = grid->positionOf(m_sumFields.at(i));
        // A sum column that the current layout no longer shows is skipped.
        if (position < 0)
            continue;
        GridColumn column = grid->gridColumn(position);
        // sums follows the order of m_sumFields, and value(i) yields 0 past its end. With sum
        // columns A and B and sums [10.5], A shows 10.5 and B shows 0; an empty Summary zeroes
        // them all.
        column.footerValue = NumberFormat::format(summary.sums.value(i), column.displayFormat);
        grid->setGridColumn(position, column);
    }
}

void RepairManagerWindow::fillValueList(int listType)
{
    m_values->fill(listType);
}

void RepairManagerWindow::searchTypeChanged()
{
    {
        // Clearing under a blocker keeps the text change from running a query of its own, so
        // exactly one query runs below.
        const QSignalBlocker block(m_ui->Edit1);
        m_ui->Edit1->clear();
    }
    runQuery();
}

// ---------------------------------------------------------------------------------------------
// the parts of the current repair

void RepairManagerWindow::loadPartsFor(const QString& repairCode)
{
    m_partsLink->pin(repairCode);
}

void RepairManagerWindow::relinkParts()
{
    m_partsLink->relink();
}

// ---------------------------------------------------------------------------------------------
// commands

bool RepairManagerWindow::listEmpty() const
{
    return !m_list.isOpen() || m_list.rowCount() == 0;
}

void RepairManagerWindow::openEditor(RepairEditMode mode)
{
    RepairEditor::Place place;
    place.chooseOrder = true;
    RepairEditor::open(m_data, mode, *this, place, this);
}

void RepairManagerWindow::editCurrent()
{
    // A list can be open with rows but no current row, as with currentRow() of -1; that case gets
    // the same message as an empty list.
    if (listEmpty() || m_list.currentRow() < 0) {
        m_data.messenger().error(emptyListMessage());
        return;
    }
    openEditor(RepairEditMode::Edit);
}

void RepairManagerWindow::reload(const QString& keyField, const QVariant& key)
{
    runQuery();
    if (listEmpty() || m_list.locate(keyField, key))
        return;
    // A repair the filters do not list: the end of the list, as a new repair would be.
    m_list.fetchAll();
    m_list.setCurrentRow(m_list.rowCount() - 1);
}

void RepairManagerWindow::deleteCurrent()
{
    if (listEmpty() || m_list.currentRow() < 0)
        return;
    if (!m_data.messenger().ask(deleteQuestion()))
        return;
    const int row = m_list.currentRow();
    const qint64 id = m_list.current(QStringLiteral("F_ID")).toLongLong();
    // When the current row is the last fetched one, one more batch is fetched so that the id of
    // the following repair can be read before the deletion.
    if (row + 1 >= m_list.rowCount() && m_list.canFetchMore(QModelIndex()))
        m_list.fetchMore(QModelIndex());
    // If there is no following row, following stays invalid, and after the deletion the row falls
    // back to the qMin step below.
    const QVariant following =
        row + 1 < m_list.rowCount() ? m_list.value(row + 1, QStringLiteral("F_ID")) : QVariant();
    // No statement of ours may still be reading while the rows go.
    m_parts.close();
    QString error;
    // Even when the deletion fails, the list is run again so that it shows the state of the
    // database.
    if (!OrderDeletion::deleteRepair(m_data.db(), id, &error))
        m_data.messenger().error(DataServices::deleteFailureMessage() + QLatin1Char('\n') + error);
    runQuery();
    if (listEmpty())
        return;
    if (following.isValid() && m_list.locate(QStringLiteral("F_ID"), following))
        return;
    // The last repair went: the one before it is now the last.
    m_list.fetchAll();
    // For example, with five repairs and the last one (row 4) deleted, four remain, and the
    // current row becomes qMin(4, 3) = 3.
    m_list.setCurrentRow(qMin(row, m_list.rowCount() - 1));
}

ReportRequest RepairManagerWindow::request(const QString& templateName) const
{
    ReportRequest request;
    request.templateName = templateName;
    // The report reads m_list under the data-set name frDBDataSet1. The request is built in a
    // const method, but the tie needs a non-const pointer.
    request.ties = {{QStringLiteral("frDBDataSet1"), const_cast<RecordSet*>(&m_list)}};
    return request;
}

void RepairManagerWindow::printList()
{
    if (listEmpty())
        return;
    ReportRequest list = request(listTemplate());
    // Only the list template gets the MemoDate caption, showing the report-date range the list was
    // made for.
    list.captions = {
        {QStringLiteral("MemoDate"), printedRange(m_ui->dtpFromDate->date(), m_ui->dtpToDate->date())}};
    m_reports->print(*m_report, list);
}

void RepairManagerWindow::printSlip()
{
    if (listEmpty())
        return;
    m_reports->print(*m_report, request(slipTemplate()));
}

void RepairManagerWindow::design(const QString& templateName)
{
    // Designing does not check listEmpty, so a template can be opened in the designer while the
    // list is empty or closed.
    m_reports->design(*m_report, request(templateName));
}
