/*
 * Shows the orders of a purchase-date range as a dialog, narrowed by the text filters and by a
 * value chosen in the value-list panel, so that one order's code can be picked. Every filter
 * change calls runQuery(), which rebuilds the statement from filter() and reopens m_orders through
 * the data services. runQuery() does nothing until start() has run, so pick() must construct the
 * dialog, place it, call start() and only then exec() and read chosenCode(). As the EditorOpener
 * of the order editor opened by "add", it lends m_orders and m_goodsLines, opens the lines of a
 * code in pinLines() and re-reads and relocates the list in reload().
 */
#include "records/customer_order_picker.h"

#include "ui_customer_order_picker.h"

#include "data/data_module.h"
#include "data/data_services.h"
#include "data/database.h"
#include "data/grid_layout_seed.h"
#include "data/line_totals.h"
#include "data/messenger.h"
#include "records/order_editor.h"
#include "records/order_lines.h"
#include "widgets/data_grid.h"
#include "widgets/data_grid_services.h"
#include "widgets/value_list_panel.h"
#include "widgets/window_placement.h"

CustomerOrderPicker::CustomerOrderPicker(DataModule& data, QWidget* parent, const QDate& today)
    : QDialog(parent), m_ui(std::make_unique<Ui::CustomerOrderPicker>()), m_data(data)
{
    m_ui->setupUi(this);
    // The goods lines get their update table and totals keeping once, here; pinLines() only
    // reopens their query.
    m_goodsLines.setUpdateTable(QStringLiteral("t_HPrec"));
    LineTotals::keep(m_goodsLines, this);
    // The range opens from the first day of the month three months back, up to today.
    m_ui->dtpFromDate->setDate(CustomerPickerQuery::defaultFrom(today));
    m_ui->dtpToDate->setDate(today);

    m_values = new ValueListPanel(m_ui->vleList, m_ui->cbbListType, m_ui->Button4, this);
    QStringList captions;
    for (const CustomerPickerQuery::ListType& type : CustomerPickerQuery::listTypes())
        captions << type.caption;
    m_values->setTypes(captions, captions);
    // The panel asks for a list type's values through this source; on a failed query the operator
    // gets the generic failure message and the panel gets no value list.
    m_values->setSource([this](int listType) {
        QString error;
        const auto found = CustomerPickerQuery::values(m_data.db(), listType, &error);
        if (!found)
            m_data.messenger().error(DataServices::failureMessage());
        return found;
    });
    // Choosing a value, including going back to none, lists the orders again.
    connect(m_values, &ValueListPanel::chosen, this, &CustomerOrderPicker::runQuery);
    setUpGrid();
    // The value panel keeps its width and the order grid takes any growth; the panes open at 200
    // and 800 pixels.
    m_ui->splitMain->setStretchFactor(0, 0);
    m_ui->splitMain->setStretchFactor(1, 1);
    m_ui->splitMain->setSizes({200, 800});

    // Every change of a filter lists again at once.
    for (QLineEdit* edit : {m_ui->edtClient, m_ui->edtPhone, m_ui->edtAddress})
        connect(edit, &QLineEdit::textChanged, this, &CustomerOrderPicker::runQuery);
    for (QDateEdit* edit : {m_ui->dtpFromDate, m_ui->dtpToDate})
        connect(edit, &QDateEdit::dateChanged, this, &CustomerOrderPicker::runQuery);
    connect(m_ui->btnQuery, &QPushButton::clicked, this, &CustomerOrderPicker::runQuery);
    // Double-clicking a row accepts, and chosenCode() then reads that row's code.
    connect(m_ui->DBGridEh1, &QAbstractItemView::doubleClicked, this, &QDialog::accept);
    connect(m_ui->Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_ui->Button2, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ui->Button3, &QPushButton::clicked, this, &CustomerOrderPicker::addOrder);
}

CustomerOrderPicker::~CustomerOrderPicker() = default;

// A cancelled picker gives back the code it was given, unchanged.
QString CustomerOrderPicker::pick(DataModule& data, const QString& code, QWidget* parent)
{
    CustomerOrderPicker picker(data, parent, data.today());
    WindowPlacement::place(&picker, WindowPlacement::Large, parent);
    picker.start(code);
    if (picker.exec() != QDialog::Accepted)
        return code;
    return picker.chosenCode();
}

void CustomerOrderPicker::setUpGrid()
{
    // The main list's columns, without the service attitude.
    QList<GridColumn> columns = GridLayoutSeed::designedColumns(QStringLiteral("clientmain"));
    // The service-attitude column is dropped from the designed layout, whatever the case of its
    // field name.
    columns.removeIf([](const GridColumn& column) {
        return column.fieldName.compare(QLatin1String("F_FWtaidu"), Qt::CaseInsensitive) == 0;
    });
    DataGrid* grid = m_ui->DBGridEh1;
    grid->setColumns(columns);
    grid->setSourceModel(&m_orders);
    DataGridServices::setColumnFormat(*grid, m_data.login(), QStringLiteral("f_fwprice"), 1);
}

void CustomerOrderPicker::start(const QString& code)
{
    // m_started must be set before the panel starts, or runQuery() would ignore the signals that
    // starting fires.
    m_startCode = code;
    m_started = true;
    // Choosing the list type fills the value list, which lists the orders; the order asked
    // for is made current afterwards.
    m_values->start();
    // The list is run here as well, so that it is open before locate() even if starting the panel
    // emitted nothing.
    runQuery();
    if (!code.isEmpty())
        m_orders.locate(QStringLiteral("F_code"), code);
}

QString CustomerOrderPicker::chosenCode() const
{
    // Falls back to the start code when the dialog was cancelled, the list never opened, or no row
    // is current because nothing is listed.
    if (QDialog::result() == QDialog::Accepted && m_orders.isOpen() && m_orders.currentRow() >= 0)
        return m_orders.current(QStringLiteral("F_code")).toString();
    return m_startCode;
}

CustomerPickerQuery::Filter CustomerOrderPicker::filter() const
{
    CustomerPickerQuery::Filter filter;
    filter.from = m_ui->dtpFromDate->date();
    filter.to = m_ui->dtpToDate->date();
    filter.name = m_ui->edtClient->text();
    filter.phone = m_ui->edtPhone->text();
    filter.address = m_ui->edtAddress->text();
    filter.listType = m_values->listType();
    filter.listValue = m_values->chosenValue();
    return filter;
}

void CustomerOrderPicker::runQuery()
{
    // Signals fired while the dialog is built arrive before start() and are ignored, so no query
    // runs before the dialog is set up.
    if (!m_started)
        return;
    const SqlStatement list = CustomerPickerQuery::list(filter(), m_data.db().dialect(), m_data.login());
    m_data.services().openQuery(m_orders, list.sql, list.values);
}

void CustomerOrderPicker::fillValueList(int listType)
{
    m_values->fill(listType);
}

void CustomerOrderPicker::addOrder()
{
    // The picker passes itself as the opener, so the new order is edited on m_orders and
    // m_goodsLines, and its save comes back through reload().
    OrderEditor::open(m_data, OrderEditMode::New, *this, this, OrderEditor::Entry::Picker);
}

void CustomerOrderPicker::pinLines(const QString& code)
{
    // An empty code means the new order: its lines open from the new-order statement, empty,
    // rather than by a code.
    const SqlStatement lines = code.isEmpty() ? OrderLines::ofNewOrder() : OrderLines::ofOrder(code);
    m_data.services().openQuery(m_goodsLines, lines.sql, lines.values);
}

void CustomerOrderPicker::reload(const QString& keyField, const QVariant& key)
{
    // The list is read again first, so that the saved order is there to be found, and then made
    // current.
    m_orders.requery();
    m_orders.locate(keyField, key);
}
