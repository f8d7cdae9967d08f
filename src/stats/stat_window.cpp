/*
 * A modal statistics dialog whose whole content comes from one StatMember. The constructor builds
 * the filter panel, the report objects, the tool bar, the grid and the keys, in that order.
 * start() loads the opening filter values and the grid columns, and query() fills m_result through
 * StatRun. StatNavigation takes every row move, from the tool bar or from the user in the grid,
 * and decides which buttons are enabled; showButtons copies that state onto the tool bar. m_moving
 * tells the window's own row moves apart from the user's, so navigation hears of each move only
 * once.
 */
#include "stats/stat_window.h"

#include "data/data_module.h"
#include "data/data_services.h"
#include "data/grid_layout_seed.h"
#include "data/messenger.h"
#include "print/gui_report_viewer.h"
#include "print/report.h"
#include "print/report_service.h"
#include "reference/company_info_store.h"
#include "stats/stat_filter_panel.h"
#include "stats/stat_member.h"
#include "stats/stat_members.h"
#include "stats/stat_run.h"
#include "ui_stat_window.h"
#include "widgets/data_grid.h"
#include "widgets/data_grid_export.h"
#include "widgets/icons.h"
#include "widgets/key_rules.h"
#include "widgets/status_colours.h"
#include "widgets/status_panels.h"
#include "widgets/window_placement.h"

#include <QLabel>
#include <QMenu>
#include <QShortcut>
#include <QStyledItemDelegate>

namespace {

using Button = StatNavigation::Button;

// A column shown as words (the kind of a stock movement); the rows keep their values.
class WordDelegate final : public QStyledItemDelegate {
public:
    // The member is held by reference, so it must outlive the delegate, which the grid owns.
    WordDelegate(const StatMember& member, const QString& field, QObject* parent)
        : QStyledItemDelegate(parent), m_member(member), m_field(field)
    {
    }

    QString displayText(const QVariant& value, const QLocale& locale) const override
    {
        // When the member has no word for this field and value, the default text shows, so
        // unmapped values appear as stored.
        if (const auto word = m_member.displayWord(m_field, value))
            return *word;
        return QStyledItemDelegate::displayText(value, locale);
    }

private:
    const StatMember& m_member;
    QString m_field;
};

} // namespace

// The order of set-up matters: setupUi must run before pnlTop, layTop or StatusBar are used, and
// m_guiViewer must exist before setReportViewer builds the report service on it.
StatWindow::StatWindow(DataModule& data, const StatMember& member, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::StatWindow>()), m_data(data), m_member(member),
      m_navigation(member.gating)
{
    m_ui->setupUi(this);
    setObjectName(member.windowName);
    setWindowTitle(member.caption);
    // A fixed window, as every statistics window is.
    setFixedSize(790, 540);

    // The panel is parented to pnlTop, so Qt owns it; m_filters only points at it.
    m_filters = new StatFilterPanel(data, member, m_ui->pnlTop);
    m_ui->layTop->addWidget(m_filters);

    m_report = std::make_unique<Report>();
    m_guiViewer = std::make_unique<GuiReportViewer>(data.messenger(), this);
    // Print and design go through the service made here; a later setReportViewer call replaces it.
    setReportViewer(*m_guiViewer);

    setUpToolBar();
    setUpGrid();
    setUpKeys();

    StatusPanels::add(m_ui->StatusBar, QStringLiteral("pnlStatus1"), QString(), 150);
    StatusPanels::add(m_ui->StatusBar, QStringLiteral("pnlStatus2"), QString(), 150);
    // Only the count panel and the caption panel are kept, for query() and start(); the two status
    // panels before them stay empty.
    m_countPanel = StatusPanels::add(m_ui->StatusBar, QStringLiteral("pnlCount"), QString(), 100);
    m_captionPanel = StatusPanels::add(m_ui->StatusBar, QStringLiteral("pnlCaption"), QString(), 50, 1);
    m_captionPanel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

StatWindow::~StatWindow()
{
    // The result set is closed explicitly as the window goes.
    m_result.close();
}

void StatWindow::open(DataModule& data, const QString& action, QWidget* parent)
{
    const StatMember* member = StatMembers::byAction(action);
    // An action with no statistics member opens nothing and reports nothing.
    if (!member)
        return;
    // The window lives on the stack, and exec() blocks until it closes.
    StatWindow window(data, *member, parent);
    WindowPlacement::place(&window, WindowPlacement::Large, parent);
    // start() runs before exec(), so the filters and columns are ready when the window first
    // shows.
    window.start();
    window.exec();
}

void StatWindow::setReportViewer(ReportViewer& viewer)
{
    // Replaces the report service, so later print() and design() calls show in the given viewer.
    m_reports = ReportService::forWindow(m_data, viewer);
}

// ---------------------------------------------------------------------------------------------
// set-up

void StatWindow::setUpToolBar()
{
    Ui::StatWindow& ui = *m_ui;
    using Icon = Icons::Kind;
    const QStyle* look = style();
    ui.tbQuery->setIcon(Icons::icon(Icon::Find));
    // The four move buttons use the style's standard media icons; the other buttons use the
    // application's own icons.
    ui.tbFirst->setIcon(look->standardIcon(QStyle::SP_MediaSkipBackward));
    ui.tbPrior->setIcon(look->standardIcon(QStyle::SP_MediaSeekBackward));
    ui.tbNext->setIcon(look->standardIcon(QStyle::SP_MediaSeekForward));
    ui.tbLast->setIcon(look->standardIcon(QStyle::SP_MediaSkipForward));
    ui.tbPrint->setIcon(Icons::icon(Icon::Print));
    ui.tbSet->setIcon(Icons::icon(Icon::PrintSetup));
    ui.tbExpert->setIcon(Icons::icon(Icon::Export));
    ui.tbExit->setIcon(Icons::icon(Icon::Close));

    connect(ui.tbQuery, &QToolButton::clicked, this, &StatWindow::query);
    // Each move button passes its kind to move(), which asks navigation for the target row.
    connect(ui.tbFirst, &QToolButton::clicked, this, [this] { move(Button::First); });
    connect(ui.tbPrior, &QToolButton::clicked, this, [this] { move(Button::Prior); });
    connect(ui.tbNext, &QToolButton::clicked, this, [this] { move(Button::Next); });
    connect(ui.tbLast, &QToolButton::clicked, this, [this] { move(Button::Last); });
    connect(ui.tbPrint, &QToolButton::clicked, this, &StatWindow::print);
    connect(ui.tbSet, &QToolButton::clicked, this, &StatWindow::design);
    connect(ui.tbExpert, &QToolButton::clicked, this, &StatWindow::exportList);
    // Exit rejects the dialog, which ends exec() in open().
    connect(ui.tbExit, &QToolButton::clicked, this, &QDialog::reject);
}

void StatWindow::setUpGrid()
{
    DataGrid* grid = m_ui->DBGridEh1;
    // These designed columns are only a first layout; start() replaces them with the columns
    // StatRun loads.
    grid->setColumns(GridLayoutSeed::designedColumns(m_member.gridKey));
    grid->setSourceModel(&m_result);
    grid->setAlternatingRowColors(false);
    // Sorting by memo columns is turned off for members with memoGuard.
    grid->setMemoColumnsSort(!m_member.memoGuard);
    // The grid's context menu saves its layout under the member's grid key.
    grid->useStandardMenu(m_member.gridKey, m_data.db(), m_data.messenger())
        ->setObjectName(QStringLiteral("PopupMenu1"));

    switch (m_member.rowColours) {
    case StatMember::RowColours::None:
        break;
    case StatMember::RowColours::RepairState:
        StatusColours::apply(*grid, [this](int row) {
            // Repair rows are coloured by the F_WXflag value of the row.
            return StatusColours::ofFlag(m_result.value(row, QStringLiteral("F_WXflag")).toInt());
        });
        break;
    case StatMember::RowColours::NegativeQuantity: {
        // Returns and sales: red on the button face, as served orders are drawn.
        const DataGrid::RowColours red = StatusColours::of(StatusColours::Stage::Served, grid->palette());
        grid->setRowColourRule([this, red](int row) {
            // Rows that isNegativeQuantity reports on F_amount are red; an empty RowColours leaves
            // every other row in the default colours.
            return StatMember::isNegativeQuantity(m_result.value(row, QStringLiteral("F_amount")))
                       ? red
                       : DataGrid::RowColours{};
        });
        break;
    }
    }

    // The engine adds up a long list for the footer, with the values of the last query.
    grid->setSumProvider([this](const QStringList& fields) {
        // The sums use m_queried, the values of the last query, so editing the filters after a
        // query does not change the footer totals.
        return StatRun::sums(m_data.db(), m_member, m_queried, m_data.login().reminderMonths, fields);
    });

    // The tool bar's moves go to the grid; the user's own moves only move the row.
    connect(grid, &DataGrid::currentRowChanged, this, [this](int row) {
        // During query() and move() m_moving is true, so the grid's echo of those moves is not
        // passed to navigation a second time.
        if (!m_moving)
            m_navigation.gridMoved(row);
    });
}

void StatWindow::setUpKeys()
{
    Ui::StatWindow& ui = *m_ui;
    auto* keys = new KeyRules(this);
    // Escape acts as a click on the exit button.
    keys->setCancelButton(ui.tbExit);
    // Enter in the grid moves on as elsewhere: the grid has nothing to do with it.
    keys->hookGrid(ui.DBGridEh1, [keys](int, Qt::KeyboardModifiers modifiers) {
        // Only plain Enter is taken over; with a modifier the grid handles the key itself.
        if (modifiers != Qt::NoModifier)
            return false;
        keys->moveOn();
        return true;
    });
    // Ctrl+Q and the moves act when their button is enabled. A text box keeps Home and End for
    // its cursor; in the grid and elsewhere they move the rows.
    const struct {
        QKeySequence keys;
        QToolButton* button;
    } shortcuts[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_Q), ui.tbQuery}, {QKeySequence(Qt::Key_PageUp), ui.tbPrior},
        {QKeySequence(Qt::Key_PageDown), ui.tbNext},      {QKeySequence(Qt::Key_Home), ui.tbFirst},
        {QKeySequence(Qt::Key_End), ui.tbLast},
    };
    // Each shortcut clicks its button only while it is enabled, so keys follow the same gating as
    // the mouse and run through the same slot.
    for (const auto& shortcut : shortcuts) {
        auto* key = new QShortcut(shortcut.keys, this);
        QToolButton* button = shortcut.button;
        connect(key, &QShortcut::activated, this, [button] {
            if (button->isEnabled())
                button->click();
        });
    }
}

void StatWindow::start()
{
    // The opening values are derived from the member and today's date.
    m_filters->setValues(StatValues::opening(m_member, m_data.today()));
    m_captionPanel->setText(CompanyInfoStore::statusCaption(m_data.services()));

    DataGrid* grid = m_ui->DBGridEh1;
    QString error;
    auto columns = StatRun::columns(m_data.db(), m_member, m_data.login(), &error);
    // When the layout cannot be loaded, a failure message shows and the designed columns with the
    // member's formats take its place, so the window still opens.
    if (!columns) {
        m_data.messenger().error(DataServices::failureMessage());
        columns = GridLayoutSeed::designedColumns(m_member.gridKey);
        StatRun::applyFormats(m_member, m_data.login(), *columns);
    }
    // A member without a footer clears every footer, so the grid hides its footer row.
    if (!m_member.footer) {
        for (GridColumn& column : *columns)
            column.footer = GridColumn::Footer::None;
    }
    grid->setColumns(*columns);
    for (const StatMember::ValueWords& words : m_member.valueWords) {
        // Field names match without regard to letter case, and every matching column gets its own
        // delegate, owned by the grid.
        for (int position = 0; position < grid->gridColumnCount(); ++position) {
            if (grid->fieldName(position).compare(words.field, Qt::CaseInsensitive) == 0)
                grid->setItemDelegateForColumn(position, new WordDelegate(m_member, words.field, grid));
        }
    }
    // Before any query, the buttons show navigation's opening state.
    showButtons();
}

// ---------------------------------------------------------------------------------------------
// commands

void StatWindow::query()
{
    const StatValues values = m_filters->values();
    // The values are recorded before the query runs, so the sum provider uses exactly the filters
    // that produced the rows; after a failure m_queried still holds the values that were tried.
    m_queried = values;
    QString error;
    const auto rows =
        StatRun::open(m_data.db(), m_member, values, m_data.login().reminderMonths, m_result, &error);
    if (!rows) {
        // On failure the count panel keeps its old text, and navigation decides what stays
        // enabled.
        m_navigation.queryFailed();
        showButtons();
        m_data.messenger().error(DataServices::openFailureMessage());
        return;
    }
    // Navigation is told the row count and picks the current row; m_moving keeps the grid's echo
    // of that move from reaching navigation again.
    m_navigation.queried(*rows);
    m_countPanel->setText(StatRun::countText(*rows));
    m_moving = true;
    m_result.setCurrentRow(m_navigation.currentRow());
    m_moving = false;
    showButtons();
}

void StatWindow::move(Button button)
{
    int row = -1;
    switch (button) {
    case Button::First:
        row = m_navigation.first();
        break;
    case Button::Prior:
        row = m_navigation.prior();
        break;
    case Button::Next:
        row = m_navigation.next();
        break;
    case Button::Last:
        row = m_navigation.last();
        break;
    }
    // A negative row means navigation offers no target; a move to the row already current is
    // skipped to avoid a needless row change.
    if (row >= 0 && row != m_result.currentRow()) {
        m_moving = true;
        m_result.setCurrentRow(row);
        m_moving = false;
    }
    showButtons();
}

void StatWindow::showButtons()
{
    Ui::StatWindow& ui = *m_ui;
    ui.tbFirst->setEnabled(m_navigation.isEnabled(Button::First));
    ui.tbPrior->setEnabled(m_navigation.isEnabled(Button::Prior));
    ui.tbNext->setEnabled(m_navigation.isEnabled(Button::Next));
    ui.tbLast->setEnabled(m_navigation.isEnabled(Button::Last));
    // Print, design and export share one enabled state from navigation.
    for (QToolButton* output : {ui.tbPrint, ui.tbSet, ui.tbExpert})
        output->setEnabled(m_navigation.outputEnabled());
}

void StatWindow::print()
{
    // Printing takes the filter panel's current values, not the ones of the last query.
    m_reports->print(*m_report, StatRun::printRequest(m_member, m_filters->values(), &m_result));
}

void StatWindow::design()
{
    m_reports->design(*m_report, StatRun::designRequest(m_member, &m_result));
}

void StatWindow::exportList()
{
    // Before a query there is no list to export.
    if (m_result.isOpen())
        DataGridExport::exportToExcel(*m_ui->DBGridEh1, m_member.exportTitle, m_data.messenger(), this);
}
