/*
 * Builds and runs the main order list from the filter widgets: the date range, the status buttons,
 * the search field and text, the value list and the purchase-place tree. A filter change either
 * lists again at once or restarts a 300 ms pause timer, and every path ends in runListQuery, which
 * opens the query from currentFilter into the orders record set, updates the count panel and emits
 * listed. Nothing lists before start has set the dates and loaded the grid layout; m_started holds
 * the widget signals back until then. The counter m_listing lets a deferred count notice that a
 * newer listing replaced the one it counted.
 */
#include "app/order_list_pane.h"

#include "app/main_list_query.h"
#include "data/data_module.h"
#include "data/database.h"
#include "data/grid_layout_seed.h"
#include "data/messenger.h"
#include "records/customer_query.h"
#include "records/order_rules.h"
#include "reference/code_tree_items.h"
#include "reference/code_tree_window.h"
#include "ui_main_window.h"
#include "widgets/data_grid.h"
#include "widgets/data_grid_services.h"
#include "widgets/status_colours.h"
#include "widgets/value_list_panel.h"

#include <QButtonGroup>
#include <QLabel>
#include <QTimer>
#include <QTreeWidgetItemIterator>

namespace {

const QString kListKey = QStringLiteral("clientmain");

} // namespace

OrderListPane::OrderListPane(Ui::MainWindow& ui, DataModule& data, QLabel* countPanel, QObject* parent)
    : QObject(parent), m_ui(ui), m_data(data), m_countPanel(countPanel)
{
    // The combo's index doubles as the search field index in currentFilter, so the captions must
    // keep searchFields' order.
    for (const MainListQuery::SearchField& field : MainListQuery::searchFields())
        ui.ComboBox1->addItem(field.caption);
    // Shown only while the goods-type search field is chosen (see searchFieldChanged).
    ui.sbBuyAddress->hide();

    auto* statusGroup = new QButtonGroup(this);
    statusGroup->setObjectName(QStringLiteral("statusGroup"));
    // The button ids are the filter's status values, one per button.
    statusGroup->addButton(ui.rbNotServed, int(MainListFilter::Status::NotServed));
    statusGroup->addButton(ui.rbInService, int(MainListFilter::Status::InService));
    statusGroup->addButton(ui.rbServed, int(MainListFilter::Status::Served));
    statusGroup->addButton(ui.rbAll, int(MainListFilter::Status::All));
    // idToggled fires for the button leaving as well as the one arriving; only the arriving one
    // lists, and only after start.
    connect(statusGroup, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked && m_started)
            runListQuery();
    });

    m_values = new ValueListPanel(ui.vleList, ui.cbbListType, ui.Button4, this);
    QStringList captions;
    QStringList titles;
    for (const MainListQuery::ListType& type : MainListQuery::listTypes()) {
        captions << type.caption;
        titles << type.title;
    }
    m_values->setTypes(captions, titles);
    // A failed lookup shows the generic failure message and returns the empty result, leaving the
    // panel to handle it.
    m_values->setSource([this](int listType) {
        QString error;
        const auto found = MainListQuery::values(m_data.db(), listType, &error);
        if (!found)
            m_data.messenger().error(DataServices::failureMessage());
        return found;
    });
    connect(m_values, &ValueListPanel::chosen, this, &OrderListPane::runListQuery);

    ui.tvTree->setIconSize(QSize(16, 16));
    connect(ui.tvTree, &QTreeWidget::itemDoubleClicked, this, &OrderListPane::runListQuery);
    loadTree();

    DataGrid* grid = ui.DBGridEh1;
    grid->setColumns(GridLayoutSeed::designedColumns(kListKey));
    grid->setSourceModel(&m_orders);
    // The engine adds up the whole list for the footers, rather than the list being read whole.
    grid->setSumProvider([this](const QStringList& fields) { return m_orders.sums(fields); });
    // Any status other than in service or served, including an empty one, shows as waiting.
    StatusColours::apply(*grid, [this](int row) {
        const QString status = m_orders.value(row, QStringLiteral("F_status")).toString();
        return status == OrderRules::inService() ? StatusColours::Stage::InService
               : status == OrderRules::served()  ? StatusColours::Stage::Served
                                                 : StatusColours::Stage::Waiting;
    });

    // Typing lists again once the user pauses, not at every keystroke or completed date part.
    m_typingPause = new QTimer(this);
    m_typingPause->setSingleShot(true);
    m_typingPause->setInterval(300);
    connect(m_typingPause, &QTimer::timeout, this, &OrderListPane::runListQuery);

    // Every other change of a filter lists again at once.
    connect(ui.ComboBox1, &QComboBox::currentIndexChanged, this, &OrderListPane::searchFieldChanged);
    // Each keystroke restarts the timer, so typing "abc" quickly lists once, 300 ms after the last
    // key.
    connect(ui.Edit1, &QLineEdit::textChanged, this, [this] {
        if (m_started)
            m_typingPause->start();
    });
    for (QDateEdit* edit : {ui.dtpFromDate, ui.dtpToDate}) {
        connect(edit, &QDateEdit::dateChanged, this, [this] {
            if (m_started)
                m_typingPause->start();
        });
    }
    // The search button lists at once, cancelling any pending pause.
    connect(ui.BitBtn1, &QPushButton::clicked, this, &OrderListPane::runListQuery);
    connect(ui.SpeedButton2, &QPushButton::toggled, this, &OrderListPane::advancedSearchToggled);
    // Setting the picked text restarts the pause through textChanged; runPendingListQuery then
    // lists at once instead of waiting.
    connect(ui.sbBuyAddress, &QToolButton::clicked, this, [this] {
        m_ui.Edit1->setText(
            CodeTreeWindow::pick(m_data, TreeKind::GoodsType, m_ui.Edit1->text(), m_ui.Edit1->window()));
        runPendingListQuery();
    });
}

OrderListPane::~OrderListPane() = default;

void OrderListPane::start(const QDate& today)
{
    {
        // Blocked so that setting the dates does not start the pause timer.
        const QSignalBlocker from(m_ui.dtpFromDate);
        const QSignalBlocker to(m_ui.dtpToDate);
        // The range runs from the first of today's month to today: the 15th of a month lists the
        // 1st to the 15th.
        m_ui.dtpFromDate->setDate(QDate(today.year(), today.month(), 1));
        m_ui.dtpToDate->setDate(today);
    }
    DataGridServices::loadLayout(*m_ui.DBGridEh1, m_data.db(), m_data.messenger(), kListKey);
    DataGridServices::setColumnFormat(*m_ui.DBGridEh1, m_data.login(), QStringLiteral("f_fwprice"), 1);
    // Set before the value list starts, so the listing that start triggers is not held back.
    m_started = true;
    // Lists the orders as well.
    m_values->start();
}

void OrderListPane::loadTree()
{
    CodeTreeItems::load(m_ui.tvTree, m_data, TreeKind::PurchasePlace);
    // The root stands for every place, so it is made current, which means no place filter.
    if (QTreeWidgetItem* root = m_ui.tvTree->topLevelItem(0)) {
        root->setExpanded(true);
        m_ui.tvTree->setCurrentItem(root);
    }
}

void OrderListPane::reloadTree()
{
    // The list is still filtered by the chosen place: it stays chosen.
    const QList<QTreeWidgetItem*> selected = m_ui.tvTree->selectedItems();
    // Only a place below the root is remembered; a selected root or no selection leaves nothing to
    // restore.
    const QString path =
        selected.isEmpty() || !selected.first()->parent() ? QString() : CodeTreeItems::path(selected.first());
    loadTree();
    if (path.isEmpty())
        return;
    // The first item with the same path becomes current again; if the place is gone, the root
    // stays current.
    for (QTreeWidgetItemIterator it(m_ui.tvTree); *it; ++it) {
        if ((*it)->parent() && CodeTreeItems::path(*it) == path) {
            m_ui.tvTree->setCurrentItem(*it);
            break;
        }
    }
}

MainListFilter OrderListPane::currentFilter() const
{
    MainListFilter filter;
    filter.from = m_ui.dtpFromDate->date();
    filter.to = m_ui.dtpToDate->date();
    // With no status button checked the filter falls back to NotServed.
    if (m_ui.rbInService->isChecked())
        filter.status = MainListFilter::Status::InService;
    else if (m_ui.rbServed->isChecked())
        filter.status = MainListFilter::Status::Served;
    else if (m_ui.rbAll->isChecked())
        filter.status = MainListFilter::Status::All;
    else
        filter.status = MainListFilter::Status::NotServed;
    filter.searchField = m_ui.ComboBox1->currentIndex();
    filter.searchValue = m_ui.Edit1->text();
    filter.listType = m_values->listType();
    filter.listValue = m_values->chosenValue();
    const QList<QTreeWidgetItem*> selected = m_ui.tvTree->selectedItems();
    // The root item means no place filter; only a child gives a purchase place.
    if (!selected.isEmpty() && selected.first()->parent())
        filter.purchasePlace = CodeTreeItems::path(selected.first());
    filter.ownOrdersOnly = m_data.login().ownOrdersOnly;
    filter.operatorName = m_data.login().operatorName;
    return filter;
}

void OrderListPane::runListQuery()
{
    // Stopped so that a pending pause does not list the same filter a second time.
    m_typingPause->stop();
    // A new generation: any deferred count from an earlier listing will see it is stale and do
    // nothing.
    ++m_listing;
    const MainListFilter filter = currentFilter();
    QString error;
    const auto opened = MainListQuery::open(m_data.db(), filter, m_orders, &error);
    if (!opened)
        m_data.messenger().error(DataServices::openFailureMessage());
    // A failed open shows a count of 0; a known row count is shown at once.
    if (!opened || opened->rows) {
        m_orderCount = opened ? *opened->rows : 0;
        updateCountPanel();
    } else {
        // Many orders: the list shows its first rows before they are counted, which may take a
        // pass over every order; the count follows on the next turn of the event loop, unless
        // the list was read again meanwhile.
        m_countPanel->setText(QStringLiteral("客户总数："));
        // The filter is copied into the lambda, so the count matches the listing even if the
        // widgets change before it runs.
        QTimer::singleShot(0, this, [this, filter, listing = m_listing] {
            if (listing != m_listing)
                return;
            const auto counted = MainListQuery::countRows(m_data.db(), filter);
            // If counting fails, the rows loaded so far stand in for the total.
            m_orderCount = counted.value_or(m_orders.rowCountLoaded());
            updateCountPanel();
        });
    }
    // Emitted after failures too, so listeners refresh in every case.
    Q_EMIT listed();
}

void OrderListPane::runPendingListQuery()
{
    // Lists only when the pause timer is running, that is, when a typed or date change is still
    // waiting.
    if (m_typingPause->isActive())
        runListQuery();
}

void OrderListPane::fillValueList(int listType)
{
    m_values->fill(listType);
}

bool OrderListPane::listEmpty() const
{
    // A list that is not open counts as empty.
    return !m_orders.isOpen() || m_orders.rowCount() == 0;
}

void OrderListPane::updateCountPanel()
{
    m_countPanel->setText(QStringLiteral("客户总数：%1").arg(m_orderCount));
}

void OrderListPane::searchFieldChanged()
{
    m_ui.sbBuyAddress->setVisible(m_ui.ComboBox1->currentText() == QStringLiteral("商品类型"));
    // Clearing a non-empty text starts the pause through textChanged, which the next call turns
    // into an immediate listing; an already empty text lists nothing new.
    m_ui.Edit1->clear();
    // Not typing: the list follows at once.
    runPendingListQuery();
}

void OrderListPane::advancedSearchToggled(bool down)
{
    // Invalidates any deferred count, so it cannot overwrite the count this search sets.
    ++m_listing;
    QPushButton* button = m_ui.SpeedButton2;
    if (!down) {
        button->setStyleSheet(QString());
        runListQuery();
        return;
    }
    // No search callback, or a cancelled dialog, gives no condition.
    const std::optional<SqlCondition> where = m_advancedSearch ? m_advancedSearch() : std::nullopt;
    if (!where) {
        // Unchecked with signals blocked so this slot is not re-entered for the button it just
        // released.
        const QSignalBlocker block(button);
        button->setChecked(false);
        button->setStyleSheet(QString());
        return;
    }
    // Red text marks that the list shows the advanced search rather than the normal filters.
    button->setStyleSheet(QStringLiteral("color: red;"));
    const SqlStatement list = CustomerQuery::list(*where, m_data.login());
    if (!m_data.services().openQuery(m_orders, list.sql, list.values)) {
        // A failed open shows a count of 0.
        m_orderCount = 0;
    } else {
        // Counted by the engine, so that a large result is still read only as far as it is shown.
        const SqlStatement count = CustomerQuery::count(*where, m_data.login());
        if (const auto counted = m_data.db().scalar(count.sql, count.values)) {
            m_orderCount = counted->toLongLong();
        } else {
            // When the count query fails, the whole result is read and counted instead.
            m_orders.fetchAll();
            m_orderCount = m_orders.rowCountLoaded();
        }
    }
    updateCountPanel();
    Q_EMIT listed();
}
