/*
 * Loads and shows the current order's goods lines, return visits and repairs in three grids, plus
 * the parts of the current repair, as record sets that a DetailLink keeps in step with the order
 * list's current row. The link calls openDetails and closeDetails as the row changes, and a second
 * link from RepairParts keeps the parts on the current repair. loadDetailsFor and loadPartsFor pin
 * either link to a code until the matching relink call. The three grids share the layout keys
 * detail1 to detail3, used by the constructor's designed columns, by loadLayouts and by
 * activeLayoutKey.
 */
#include "app/order_details_pane.h"

#include "data/data_module.h"
#include "data/detail_link.h"
#include "data/grid_layout_seed.h"
#include "data/line_totals.h"
#include "data/sql_value.h"
#include "records/order_lines.h"
#include "records/repair_list_query.h"
#include "records/repair_parts.h"
#include "records/return_visit_store.h"
#include "ui_main_window.h"
#include "widgets/data_grid.h"
#include "widgets/data_grid_services.h"
#include "widgets/status_colours.h"

namespace {

// Money columns show with the login's money format; the grid kinds pick formats by field name.
enum GridKind { GoodsLineGrid = 1, ChargeGrid = 2 };

} // namespace

OrderDetailsPane::OrderDetailsPane(Ui::MainWindow& ui, DataModule& data, RecordSet& orders, QObject* parent)
    : QObject(parent), m_ui(ui), m_data(data), m_orders(orders)
{
    // Each record set names the table its edits are written back to.
    m_goodsLines.setUpdateTable(QStringLiteral("t_HPrec"));
    m_visits.setUpdateTable(QStringLiteral("t_HFrec"));
    m_repairs.setUpdateTable(QStringLiteral("t_WXrec"));
    m_parts.setUpdateTable(QStringLiteral("t_PJdetail"));

    // The grid order fixes the layout keys: goods lines detail1, visits detail2, repairs detail3.
    // The parts have no grid here.
    const std::pair<DataGrid*, RecordSet*> grids[] = {
        {ui.DBGridEh2, &m_goodsLines}, {ui.DBGridEh3, &m_visits}, {ui.DBGridEh4, &m_repairs}};
    for (int i = 0; i < 3; ++i) {
        DataGrid* grid = grids[i].first;
        grid->setColumns(GridLayoutSeed::designedColumns(QStringLiteral("detail%1").arg(i + 1)));
        grid->setSourceModel(grids[i].second);
    }
    // A repair row's colour comes from its F_WXflag value.
    StatusColours::apply(*ui.DBGridEh4, [this](int row) {
        return StatusColours::ofFlag(m_repairs.value(row, QStringLiteral("F_WXflag")).toInt());
    });

    // Editors change the cached lines through the grids of their own.
    LineTotals::keep(m_goodsLines, this);
    LineTotals::keep(m_parts, this);

    // The link is keyed by the order's F_code, which openDetails passes on to each detail query.
    m_details = new DetailLink(orders, QStringLiteral("F_code"), this);
    m_details->setOpen([this](const QString& code) { openDetails(code); });
    m_details->setClose([this] { closeDetails(); });
    // A new order has no stored code to query yet, so only the goods lines open here, on the
    // new-order query.
    m_details->setOpenNew([this] {
        const SqlStatement lines = OrderLines::ofNewOrder();
        m_data.services().openQuery(m_goodsLines, lines.sql, lines.values);
    });
    // The parts follow the current repair through their own link, separate from the order link.
    m_partsLink = RepairParts::link(m_repairs, m_parts, m_data.services(), this);
}

OrderDetailsPane::~OrderDetailsPane() = default;

void OrderDetailsPane::loadLayouts()
{
    Database& db = m_data.db();
    Messenger& messenger = m_data.messenger();
    const LoginState& login = m_data.login();
    // The goods grid gets the goods-line formats; visits and repairs share the charge formats.
    const std::pair<DataGrid*, int> grids[] = {
        {m_ui.DBGridEh2, GoodsLineGrid}, {m_ui.DBGridEh3, ChargeGrid}, {m_ui.DBGridEh4, ChargeGrid}};
    for (int i = 0; i < 3; ++i) {
        DataGridServices::loadLayout(*grids[i].first, db, messenger, QStringLiteral("detail%1").arg(i + 1));
        DataGridServices::setGridFormats(*grids[i].first, login, grids[i].second);
    }
}

void OrderDetailsPane::follow()
{
    m_details->follow();
}

void OrderDetailsPane::openDetails(const QString& orderCode)
{
    DataServices& services = m_data.services();
    const SqlStatement lines = OrderLines::ofOrder(orderCode);
    const SqlStatement visits = ReturnVisitStore::ofOrder(orderCode);
    const SqlStatement repairs = RepairListQuery::ofOrder(orderCode);
    // Each step stops at the first failed query, so a failed goods query leaves visits and repairs
    // as they were.
    if (!services.openQuery(m_goodsLines, lines.sql, lines.values))
        return;
    if (!services.openQuery(m_visits, visits.sql, visits.values))
        return;
    // The repairs query's result is not checked, since nothing follows it but the parts step.
    services.openQuery(m_repairs, repairs.sql, repairs.values);
    // A repair tab without a current repair does not say so by itself.
    if (m_repairs.currentRow() < 0)
        m_partsLink->follow();
}

void OrderDetailsPane::closeDetails()
{
    m_goodsLines.close();
    m_visits.close();
    m_repairs.close();
    // A pinned parts list belongs to an editor's repair and survives the order row changing;
    // closeAll closes it anyway.
    if (!m_partsLink->isPinned())
        m_parts.close();
}

void OrderDetailsPane::closeAll()
{
    closeDetails();
    m_parts.close();
}

void OrderDetailsPane::stopFollowing()
{
    // Cuts every connection from the orders to the detail link, so later list changes neither open
    // nor close the details.
    disconnect(&m_orders, nullptr, m_details, nullptr);
}

void OrderDetailsPane::loadDetailsFor(const QString& orderCode)
{
    // Pinning the parts to an empty code clears them, so no stale repair's parts show beside the
    // new order.
    m_partsLink->pin(QString());
    m_details->pin(orderCode);
}

void OrderDetailsPane::relinkDetails()
{
    // The repairs first, so that the parts follow the repair they then stand on.
    m_details->relink();
    m_partsLink->relink();
}

void OrderDetailsPane::loadPartsFor(const QString& repairCode)
{
    m_partsLink->pin(repairCode);
}

void OrderDetailsPane::relinkParts()
{
    m_partsLink->relink();
}

QString OrderDetailsPane::customerInfo() const
{
    auto field = [this](const char* name) { return m_orders.current(QLatin1String(name)).toString(); };
    // Starting with an empty entry makes the joined text begin with a newline, before the first
    // field.
    QStringList lines{QString()};
    lines << QStringLiteral("  顾客姓名:") + field("F_client")
          << QStringLiteral("  固定电话:") + field("F_phone")
          << QStringLiteral("  移动电话:") + field("F_movePhone")
          << QStringLiteral("  家庭地址:") + field("F_address")
          << QStringLiteral("  区    域:") + field("F_area")
          << QStringLiteral("  购买地点:") + field("F_buyAddress")
          << QStringLiteral("  购买日期:") + SqlDates::display(m_orders.current(QStringLiteral("F_buyDate")));
    return lines.join(QLatin1Char('\n'));
}

OrderDetailsPane::Tab OrderDetailsPane::activeTab() const
{
    // The page index is clamped: -1 (no page) gives Goods, anything above 2 gives Repairs.
    return Tab(qBound(0, m_ui.PageControl1->currentIndex(), 2));
}

DataGrid* OrderDetailsPane::activeGrid() const
{
    switch (activeTab()) {
    case Tab::Goods:
        return m_ui.DBGridEh2;
    case Tab::Visits:
        return m_ui.DBGridEh3;
    case Tab::Repairs:
        break;
    }
    // Repairs is the fallback after the switch, so every tab value returns a grid.
    return m_ui.DBGridEh4;
}

RecordSet& OrderDetailsPane::activeRecords()
{
    switch (activeTab()) {
    case Tab::Goods:
        return m_goodsLines;
    case Tab::Visits:
        return m_visits;
    case Tab::Repairs:
        break;
    }
    return m_repairs;
}

QString OrderDetailsPane::activeLayoutKey() const
{
    // The tab number plus one, matching the keys the constructor and loadLayouts use.
    return QStringLiteral("detail%1").arg(int(activeTab()) + 1);
}
