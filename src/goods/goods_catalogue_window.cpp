/*
 * A modal window lists goods articles from m_list, a RecordSet that the grid shows directly and
 * that GoodsCatalogueQuery::open fills again from the filter built out of the search type, the
 * text or brand box, the withdrawn tick and the selected goods-type node. The constructor builds
 * the widgets, the grid and the command wiring, but no query runs until start() sets m_started, so
 * signals fired during set-up list nothing. Commands act on the current row of m_list. The goods
 * editor calls back through the GoodsEditorOpener interface (goodsList, reloadGoods), so after a
 * save the list is read again and stands on the saved code. Printing and the designer hand m_list
 * to the report service as frDBDataSet1.
 */
#include "goods/goods_catalogue_window.h"

#include "ui_goods_catalogue_window.h"

#include "data/data_module.h"
#include "data/data_services.h"
#include "data/grid_layout_seed.h"
#include "data/messenger.h"
#include "goods/goods_catalogue.h"
#include "goods/goods_editor.h"
#include "goods/stock_booking_dialog.h"
#include "print/gui_report_viewer.h"
#include "print/report.h"
#include "print/report_request.h"
#include "print/report_service.h"
#include "reference/code_list_combo.h"
#include "reference/code_tree_items.h"
#include "reference/node_name_dialog.h"
#include "widgets/data_grid.h"
#include "widgets/data_grid_export.h"
#include "widgets/data_grid_services.h"
#include "widgets/icons.h"
#include "widgets/key_rules.h"
#include "widgets/status_panels.h"
#include "widgets/window_placement.h"

#include <QLabel>
#include <QMenu>

GoodsCatalogueWindow::GoodsCatalogueWindow(DataModule& data, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::GoodsCatalogueWindow>()), m_data(data)
{
    m_ui->setupUi(this);
    setWindowTitle(GoodsCatalogue::caption());
    // The report and the GUI viewer exist before set-up; setReportViewer can later point m_reports
    // at another viewer, which replaces the service built here.
    m_report = std::make_unique<Report>();
    m_guiViewer = std::make_unique<GuiReportViewer>(data.messenger(), this);
    setReportViewer(*m_guiViewer);
    setUpWidgets();
    setUpGrid();
    setUpCommands();
}

GoodsCatalogueWindow::~GoodsCatalogueWindow()
{
    // The list is closed in the body, while the grid that uses it as its source model is still
    // alive; the child widgets go later, with the QDialog base.
    m_list.close();
}

void GoodsCatalogueWindow::open(DataModule& data, QWidget* parent)
{
    // The window lives on the stack for the modal run. start() runs after placement and before
    // exec, so the layout, the tree and the first list are ready when the window shows.
    GoodsCatalogueWindow window(data, parent);
    WindowPlacement::place(&window, WindowPlacement::Large, parent);
    window.start();
    window.exec();
}

void GoodsCatalogueWindow::setReportViewer(ReportViewer& viewer)
{
    m_reports = ReportService::forWindow(m_data, viewer);
}

// ---------------------------------------------------------------------------------------------
// set-up

void GoodsCatalogueWindow::setUpWidgets()
{
    Ui::GoodsCatalogueWindow& ui = *m_ui;
    ui.lblHeading->setText(GoodsCatalogue::heading());
    ui.ComboBox1->addItems(GoodsCatalogueQuery::searchTypeCaptions());
    // Index -1 matches the filter's "no search type", so the first list has no text condition; the
    // brand box stays hidden until a brand search is chosen.
    ui.ComboBox1->setCurrentIndex(-1);
    ui.cbbPinPai->setVisible(false);
    // Every brand of the code list in the order it was entered.
    CodeListCombo::Options brands;
    brands.allNames = true;
    m_brands = CodeListCombo::attach(ui.cbbPinPai, m_data, QStringLiteral("pinpai"), brands);
    ui.cbbPinPai->setCurrentIndex(-1);

    // The tree pane keeps its width while the grid takes any extra room, starting at 200 and 900
    // pixels.
    ui.Splitter1->setStretchFactor(0, 0);
    ui.Splitter1->setStretchFactor(1, 1);
    ui.Splitter1->setSizes({200, 900});

    using Icon = Icons::Kind;
    const std::pair<QToolButton*, Icon> pictures[] = {
        {ui.tbAdd, Icon::Add},        {ui.tbEdit, Icon::Edit},     {ui.tbDel, Icon::Delete},
        {ui.tbStock, Icon::Goods},    {ui.tbQuery, Icon::Find},    {ui.tbPrint, Icon::Print},
        {ui.tbSet, Icon::PrintSetup}, {ui.tbExport, Icon::Export}, {ui.tbExit, Icon::Close},
    };
    for (const auto& [button, icon] : pictures)
        button->setIcon(Icons::icon(icon));

    StatusPanels::add(ui.StatusBar1, QStringLiteral("pnlCaption"), QStringLiteral(" 商品资料"), 90);
    // The count panel reads zero until the first query in start() replaces it.
    m_countPanel = StatusPanels::add(ui.StatusBar1, QStringLiteral("pnlCount"),
                                     GoodsCatalogueQuery::rowCountText(0), 140);
    m_companyPanel = StatusPanels::add(ui.StatusBar1, QStringLiteral("pnlCompany"), QString(), 0, 1);
    m_companyPanel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void GoodsCatalogueWindow::setUpGrid()
{
    DataGrid* grid = m_ui->DBGridEh1;
    // These designed columns are only the starting layout; start() loads the saved layout over
    // them.
    grid->setColumns(GridLayoutSeed::designedColumns(GoodsCatalogueQuery::gridKey()));
    grid->setSourceModel(&m_list);
    grid->setMultiSelect(true);
    grid->setAlternatingRowColors(false);
    // Withdrawn articles in red on the button face.
    grid->setRowColourRule([this, grid](int row) -> DataGrid::RowColours {
        if (!GoodsCatalogueQuery::isWithdrawn(m_list, row))
            return {};
        return {QColor(Qt::red), grid->palette().color(QPalette::Button)};
    });

    QMenu* menu = grid->useStandardMenu(GoodsCatalogueQuery::gridKey(), m_data.db(), m_data.messenger());
    menu->setObjectName(QStringLiteral("PopupMenu1"));
    // The window's commands go ahead of the standard items. When the menu has no actions, value(0)
    // yields a null pointer and insertAction then appends.
    QAction* first = menu->actions().value(0);
    const struct {
        const char* name;
        QString text;
        void (GoodsCatalogueWindow::*command)();
    } commands[] = {
        {"N1", QStringLiteral("商品进退货"), &GoodsCatalogueWindow::bookStock},
        {"N2", QStringLiteral("添加"), &GoodsCatalogueWindow::addGoods},
        {"N3", QStringLiteral("修改"), &GoodsCatalogueWindow::editGoods},
        {"N4", QStringLiteral("删除"), &GoodsCatalogueWindow::deleteGoods},
        {"N5", QStringLiteral("更改商品类型"), &GoodsCatalogueWindow::changeType},
    };
    // Each action is inserted just before the first standard item, so the five keep table order. A
    // separator inserted the same way lands after 删除 and after 更改商品类型, giving N1–N4, a separator,
    // N5, a separator, then the standard items.
    for (const auto& command : commands) {
        auto* action = new QAction(command.text, menu);
        action->setObjectName(QString::fromLatin1(command.name));
        connect(action, &QAction::triggered, this, command.command);
        menu->insertAction(first, action);
        if (command.command == &GoodsCatalogueWindow::deleteGoods ||
            command.command == &GoodsCatalogueWindow::changeType)
            menu->insertSeparator(first);
    }
    // A double-click anywhere in the grid edits the current row, the same as tbEdit and F3.
    connect(grid, &QAbstractItemView::doubleClicked, this, &GoodsCatalogueWindow::editGoods);
}

void GoodsCatalogueWindow::setUpCommands()
{
    Ui::GoodsCatalogueWindow& ui = *m_ui;
    connect(ui.tbAdd, &QToolButton::clicked, this, &GoodsCatalogueWindow::addGoods);
    connect(ui.tbEdit, &QToolButton::clicked, this, &GoodsCatalogueWindow::editGoods);
    connect(ui.tbDel, &QToolButton::clicked, this, &GoodsCatalogueWindow::deleteGoods);
    connect(ui.tbStock, &QToolButton::clicked, this, &GoodsCatalogueWindow::bookStock);
    connect(ui.tbQuery, &QToolButton::clicked, this, &GoodsCatalogueWindow::runQuery);
    connect(ui.tbPrint, &QToolButton::clicked, this, &GoodsCatalogueWindow::printList);
    connect(ui.tbSet, &QToolButton::clicked, this, &GoodsCatalogueWindow::designList);
    connect(ui.tbExport, &QToolButton::clicked, this, &GoodsCatalogueWindow::exportList);
    // Unlike Esc, the exit button closes without asking.
    connect(ui.tbExit, &QToolButton::clicked, this, &QDialog::reject);

    // The function keys come before the controls and act only while their button does.
    auto* keys = new KeyRules(this);
    const std::pair<Qt::Key, QToolButton*> functionKeys[] = {
        {Qt::Key_F2, ui.tbAdd},   {Qt::Key_F3, ui.tbEdit},  {Qt::Key_F4, ui.tbDel},
        {Qt::Key_F5, ui.tbStock}, {Qt::Key_F8, ui.tbQuery},
    };
    for (const auto& [key, button] : functionKeys) {
        QToolButton* pressed = button;
        // Each key captures its own button pointer, so a disabled button makes its key do nothing.
        keys->addKey(key, [pressed] {
            if (pressed->isEnabled())
                pressed->click();
        });
    }
    keys->addKey(Qt::Key_Escape, [this] { escape(); });
    keys->leaveEnterTo(ui.DBGridEh1);
    keys->leaveEnterTo(ui.tvType);

    // Filters: a new text, brand or tick lists again at once; the tree on a double-click.
    connect(ui.ComboBox1, &QComboBox::currentIndexChanged, this, &GoodsCatalogueWindow::searchTypeChanged);
    connect(ui.Edit1, &QLineEdit::textChanged, this, &GoodsCatalogueWindow::runQuery);
    connect(ui.cbbPinPai, &QComboBox::currentIndexChanged, this, &GoodsCatalogueWindow::runQuery);
    connect(ui.cbUseFlag, &QCheckBox::toggled, this, &GoodsCatalogueWindow::runQuery);
    // A single click on a node only makes it current; the list follows it on a double-click or on
    // the next query any other filter starts, since filter() reads the current node.
    connect(ui.tvType, &QTreeWidget::itemDoubleClicked, this, &GoodsCatalogueWindow::runQuery);
    connect(ui.SpeedButton1, &QToolButton::toggled, ui.tvType, &QWidget::setVisible);
}

void GoodsCatalogueWindow::start()
{
    Ui::GoodsCatalogueWindow& ui = *m_ui;
    DataGrid* grid = ui.DBGridEh1;
    // The saved layout and the number formats of grid kind 3 apply only once the window starts,
    // over the columns set in setUpGrid.
    DataGridServices::loadLayout(*grid, m_data.db(), m_data.messenger(), GoodsCatalogueQuery::gridKey());
    DataGridServices::setGridFormats(*grid, m_data.login(), GoodsCatalogueQuery::gridFormatKind);
    // The root is made current so the first list covers every type. If the tree loads no node
    // there is no current item, runQuery returns at once, and the count panel stays at zero.
    CodeTreeItems::load(ui.tvType, m_data, TreeKind::GoodsType);
    if (QTreeWidgetItem* root = ui.tvType->topLevelItem(0)) {
        root->setExpanded(true);
        ui.tvType->setCurrentItem(root);
    }
    ui.tvType->setFocus();
    m_companyPanel->setText(GoodsCatalogueQuery::companyCaption(m_data.services()));
    // The flag is set just before the first query, so the index and item changes made during
    // set-up and above list nothing.
    m_started = true;
    runQuery();
}

// ---------------------------------------------------------------------------------------------
// the list

GoodsCatalogueFilter GoodsCatalogueWindow::filter() const
{
    const Ui::GoodsCatalogueWindow& ui = *m_ui;
    GoodsCatalogueFilter filter;
    filter.searchType = ui.ComboBox1->currentIndex();
    // For a brand search the combo's text is used, otherwise the edit box's; neither is trimmed
    // here, the query trims it.
    filter.text = GoodsCatalogueQuery::isBrandSearch(filter.searchType) ? ui.cbbPinPai->currentText()
                                                                        : ui.Edit1->text();
    filter.includeWithdrawn = ui.cbUseFlag->isChecked();
    if (const QTreeWidgetItem* node = ui.tvType->currentItem())
        filter.typePath = node->parent() ? CodeTreeItems::path(node) : QString();
    return filter;
}

void GoodsCatalogueWindow::runQuery()
{
    // The list follows a chosen goods type only.
    if (!m_started || !m_ui->tvType->currentItem())
        return;
    QString error;
    // The error text is collected, but the user is shown only the general open-failure message.
    const auto found = GoodsCatalogueQuery::open(m_data.db(), filter(), m_list, &error);
    if (!found)
        m_data.messenger().error(DataServices::openFailureMessage());
    // A failed statement shows zero. The header says a failed count leaves the record set as it
    // was, so the panel does not report an older, still-open list. For example, a count of 25 with
    // the list open shows 25.
    m_count = found && m_list.isOpen() ? *found : 0;
    m_countPanel->setText(GoodsCatalogueQuery::rowCountText(m_count));
}

void GoodsCatalogueWindow::searchTypeChanged()
{
    Ui::GoodsCatalogueWindow& ui = *m_ui;
    // While the blockers hold, clearing the text and resetting the brand index fire no runQuery,
    // so exactly one query runs at the end. The brand list is filled again only when a brand
    // search is chosen.
    const bool brand = GoodsCatalogueQuery::isBrandSearch(ui.ComboBox1->currentIndex());
    {
        const QSignalBlocker blockText(ui.Edit1);
        const QSignalBlocker blockBrand(ui.cbbPinPai);
        ui.Edit1->clear();
        if (brand)
            m_brands->refill();
        ui.cbbPinPai->setCurrentIndex(-1);
    }
    ui.Edit1->setVisible(!brand);
    ui.cbbPinPai->setVisible(brand);
    runQuery();
}

bool GoodsCatalogueWindow::listEmpty() const
{
    // A closed list counts as empty, as does an open one with no rows.
    return !m_list.isOpen() || m_list.rowCount() == 0;
}

// Reached from the editor after each save, through the opener: the list is read again and the
// saved code made current, so the count and the row follow the save.
void GoodsCatalogueWindow::reloadGoods(const QString& code)
{
    runQuery();
    if (!listEmpty())
        m_list.locate(QStringLiteral("F_code"), code);
}

void GoodsCatalogueWindow::standOnRow(int row)
{
    if (listEmpty() || row < 0)
        return;
    // Rows arrive in batches as the grid scrolls, so more are fetched until the old row exists or
    // nothing is left. The row is then clamped to the last one: removing row 9 of 10 leaves 9
    // rows, nothing more to fetch, and row 8 current.
    while (row >= m_list.rowCount() && m_list.canFetchMore(QModelIndex()))
        m_list.fetchMore(QModelIndex());
    m_list.setCurrentRow(qMin(row, m_list.rowCount() - 1));
}

// ---------------------------------------------------------------------------------------------
// commands

void GoodsCatalogueWindow::addGoods()
{
    // The window itself is the opener, giving the editor its list and a reload after each save.
    GoodsEditor::open(m_data, GoodsEditMode::New, *this, false, this);
}

void GoodsCatalogueWindow::editGoods()
{
    // Editing with no current row reports an error; deletion in the same case just returns.
    if (listEmpty() || m_list.currentRow() < 0) {
        m_data.messenger().error(GoodsCatalogue::emptyListEditMessage());
        return;
    }
    GoodsEditor::open(m_data, GoodsEditMode::Edit, *this, false, this);
}

void GoodsCatalogueWindow::deleteGoods()
{
    if (listEmpty() || m_list.currentRow() < 0)
        return;
    // The row, id and name are read before the removal, because runQuery opens the list again.
    const int row = m_list.currentRow();
    const qint64 id = m_list.current(QStringLiteral("F_ID")).toLongLong();
    const QString name = m_list.current(QStringLiteral("F_name")).toString();
    // Any outcome other than Removed leaves the list and the current row as they were.
    if (GoodsCatalogue::remove(m_data.services(), m_data.messenger(), id, name) !=
        GoodsCatalogue::Removal::Removed)
        return;
    runQuery();
    standOnRow(row);
}

void GoodsCatalogueWindow::bookStock()
{
    if (listEmpty() || m_list.currentRow() < 0) {
        m_data.messenger().error(GoodsCatalogue::emptyListStockMessage());
        return;
    }
    const int row = m_list.currentRow();
    const qint64 id = m_list.current(QStringLiteral("F_ID")).toLongLong();
    // The list is not opened again after a booking; the returned stock is written into the booked
    // row's F_amount only, and the count stays.
    if (const auto stock = StockBookingDialog::book(m_data, id, this))
        GoodsCatalogue::showStored(m_list, row, QStringLiteral("F_amount"), *stock);
}

void GoodsCatalogueWindow::changeType()
{
    if (!GoodsCatalogue::confirmTypeChange(m_data.messenger()))
        return;
    // After the confirmation, a blank or all-space type name cancels. Otherwise the new type goes
    // to every row selected in the multi-select grid.
    const QString type = NodeNameDialog::enterCaption(m_data, GoodsCatalogue::typeNamePrompt(), {}, this);
    if (type.trimmed().isEmpty())
        return;
    GoodsCatalogue::applyTypeChange(m_data.db(), m_data.messenger(), m_list, m_ui->DBGridEh1->selectedRows(),
                                    type);
}

ReportRequest GoodsCatalogueWindow::request() const
{
    ReportRequest request;
    request.templateName = GoodsCatalogue::templateName();
    // The report ties take a mutable pointer, hence the const_cast; the template reads m_list
    // under the name frDBDataSet1.
    request.ties = {{QStringLiteral("frDBDataSet1"), const_cast<RecordSet*>(&m_list)}};
    return request;
}

void GoodsCatalogueWindow::printList()
{
    // Printing needs rows, while the designer below opens even on an empty list.
    if (listEmpty())
        return;
    m_reports->print(*m_report, request());
}

void GoodsCatalogueWindow::designList()
{
    m_reports->design(*m_report, request());
}

void GoodsCatalogueWindow::exportList()
{
    // Export needs only an open list, which may have no rows.
    if (m_list.isOpen())
        DataGridExport::exportToExcel(*m_ui->DBGridEh1, GoodsCatalogue::exportTitle(), m_data.messenger(),
                                      this);
}

void GoodsCatalogueWindow::escape()
{
    // The question names the window by its title; only a yes closes it.
    if (m_data.messenger().ask(GoodsCatalogue::closeQuestion(windowTitle())))
        reject();
}
