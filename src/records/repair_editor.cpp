/*
 * Runs the modal repair-order dialog. It fills the widgets either from a fresh RepairForm or from
 * the opener's current repair row, and form() reads them back for saving and for change detection.
 * The parts lines belong to the opener's record set. A change to a line recomputes its amount, and
 * the sum of the amounts plus the service fee gives the total shown. While the window is being
 * filled from code, m_showing stays set so that the wage handler does not stamp the operator. A
 * save hands the form and lines to RepairSaver, reloads the opener, and then either starts another
 * new repair or closes.
 */
#include "records/repair_editor.h"

#include "data/data_module.h"
#include "data/grid_column.h"
#include "data/line_totals.h"
#include "data/messenger.h"
#include "data/record_set.h"
#include "data/row_version.h"
#include "data/sql_value.h"
#include "records/customer_order_picker.h"
#include "records/editor_opener.h"
#include "records/multi_choice.h"
#include "records/multi_choice_dialog.h"
#include "records/repair_customer.h"
#include "records/repair_parts.h"
#include "records/repair_saver.h"
#include "reference/code_list_combo.h"
#include "ui_repair_editor.h"
#include "widgets/data_grid.h"
#include "widgets/data_grid_services.h"
#include "widgets/key_rules.h"
#include "widgets/record_navigator.h"
#include "widgets/window_placement.h"

#include <QAction>
#include <QFocusEvent>
#include <QHeaderView>

namespace {

// The part-name column: it gets the pick list, takes the cursor in addLine and names the line in
// deleteLine's question.
const QString kName = QStringLiteral("F_name");
// The line-amount column; partsChanged shows the charge again only when a change covers it.
const QString kTotal = QStringLiteral("F_totalprice");

// Code list types of the drop-down lists.
const QString kServiceTypes = QStringLiteral("wxtype");
const QString kStates = QStringLiteral("wxstatus");
const QString kServiceEmployees = QStringLiteral("fwemp");
const QString kVisitEmployees = QStringLiteral("hfemp");
const QString kAttitudes = QStringLiteral("FWtaidu");

// `editable` is stored inverted as readOnly, so passing false makes a read-only column such as 金额.
GridColumn partColumn(const char* field, const QString& title, int width, bool editable,
                      GridColumn::Alignment alignment = GridColumn::Alignment::Left)
{
    GridColumn column;
    column.fieldName = QLatin1String(field);
    column.title = title;
    column.width = width;
    column.readOnly = !editable;
    column.alignment = alignment;
    return column;
}

// The parts columns; the third names the part's code ("编号") where the repair's order is chosen
// in the window, its kind ("种类") on the order's own repair tab.
QList<GridColumn> partColumns(bool chooseOrder)
{
    const auto right = GridColumn::Alignment::Right;
    QList<GridColumn> columns = {
        partColumn("F_name", QStringLiteral("配件名称"), 130, true),
        partColumn("F_spec", QStringLiteral("型号"), 100, true),
        partColumn("F_code", chooseOrder ? QStringLiteral("编号") : QStringLiteral("种类"), 80, true),
        partColumn("F_amount", QStringLiteral("数量"), 60, true, right),
        partColumn("F_price", QStringLiteral("单价"), 75, true, right),
        partColumn("F_totalprice", QStringLiteral("金额"), 85, false, right),
        partColumn("F_IFshouFei", QStringLiteral("是否收费"), 65, true, GridColumn::Alignment::Centre),
        partColumn("F_memo1", QStringLiteral("备注"), 200, true),
    };
    // The footers address columns by their place in the list above: 0 is the name, 3 the amount
    // and 5 the line total, so reordering the list means moving these indexes too.
    columns[0].footer = GridColumn::Footer::Text;
    columns[0].footerValue = QStringLiteral("合  计");
    columns[3].footer = GridColumn::Footer::Sum;
    columns[5].footer = GridColumn::Footer::Sum;
    return columns;
}

// Number of decimals and thousands grouping of a display format such as ",0.00".
QPair<int, bool> formatShape(const QString& format)
{
    // For ",0.00" the point is at 2 and the size 5, which gives 5 - 2 - 1 = 2 decimals with
    // grouping; "0" has no point, which gives 0 decimals and no grouping.
    const int point = int(format.indexOf(QLatin1Char('.')));
    return {point < 0 ? 0 : int(format.size()) - point - 1, format.contains(QLatin1Char(','))};
}

} // namespace

RepairEditor::RepairEditor(DataModule& data, Mode mode, EditorOpener& opener, const Place& place,
                           QWidget* parent)
    : EditorDialog(data.messenger(), parent), m_ui(std::make_unique<Ui::RepairEditor>()), m_data(data),
      m_mode(mode), m_opener(opener), m_place(place)
{
    // Every later step uses m_ui's widgets, so setupUi must come first.
    m_ui->setupUi(this);
    setObjectName(place.chooseOrder ? QStringLiteral("TfrmWXrecEdit1") : QStringLiteral("TfrmWXrecEdit"));
    setWindowTitle(caption());
    // Default dialogs, which setOrderPicker and setInfoChooser can replace; each gets the current
    // value and gives it back unchanged on cancel.
    m_pickOrder = [this](const QString& current) { return CustomerOrderPicker::pick(m_data, current, this); };
    m_chooseInfo = [this](const QString& current) {
        return MultiChoiceDialog::choose(m_data, MultiChoice::repairInfoCaption(), current, this);
    };
    // The widgets are configured before any value is shown, so money decimals and the no-date
    // minimum are already in place when showForm sets values.
    setUpWidgets();
    setUpGrid();
    if (m_mode == Mode::New)
        startNewRepair();
    else
        loadCurrentRepair();
}

RepairEditor::~RepairEditor() = default;

bool RepairEditor::open(DataModule& data, Mode mode, EditorOpener& opener, const Place& place, QWidget* parent)
{
    // The dialog lives on the stack and exec blocks until it closes; one successful save is enough
    // for true, even if the user cancels afterwards.
    RepairEditor editor(data, mode, opener, place, parent);
    WindowPlacement::place(&editor, WindowPlacement::Editor, parent);
    editor.exec();
    return editor.saves() > 0;
}

// ---------------------------------------------------------------------------------------------
// set-up

void RepairEditor::setUpWidgets()
{
    Ui::RepairEditor& ui = *m_ui;
    const bool choosing = m_place.chooseOrder;
    // The customer memo and the seven customer fields replace each other by way of opening; the
    // keep-adding box exists only for new repairs and the navigator only for editing.
    ui.mmoCustomer->setVisible(!choosing);
    ui.mmoCustomer->setPlainText(m_place.customerInfo);
    ui.pnlCustomerFields->setVisible(choosing);
    ui.CheckBox1->setVisible(m_mode == Mode::New);
    ui.CheckBox1->setChecked(false);
    ui.DBNavigator1->setVisible(m_mode == Mode::Edit);
    // printSlip checks mayPrint again, so a hidden button is not the only guard.
    ui.Button3->setVisible(m_opener.mayPrint());
    ui.btnADD->setDefaultAction(ui.actADD);
    ui.btnDEL->setDefaultAction(ui.actDEL);

    // The lists take their entries afresh each time they are entered.
    const std::pair<QComboBox*, QString> lists[] = {{ui.cbbFWtype, kServiceTypes},
                                                    {ui.cbbWXstatus, kStates},
                                                    {ui.cbbFWemp, kServiceEmployees},
                                                    {ui.cbbHFemp, kVisitEmployees},
                                                    {ui.cbbFWtaidu, kAttitudes}};
    for (const auto& [combo, type] : lists)
        CodeListCombo::attach(combo, m_data, type);

    // The login's money format shapes all four money boxes, e.g. ",0.00" gives two decimals with
    // thousands separators.
    const auto [decimals, grouped] = formatShape(m_data.login().moneyFormat);
    for (QDoubleSpinBox* money : {ui.ceFWtotalPrice, ui.cePJtotalPrice, ui.ceSFtotalPrice, ui.ceXZprice}) {
        money->setDecimals(decimals);
        money->setGroupSeparatorShown(grouped);
    }
    // The no-date value shows blank, as everywhere else.
    for (QDateEdit* date : {ui.dtpBxDate, ui.dtpSMdate, ui.dtpXFdate}) {
        // Qt shows the special text only at the minimum date, so noDate has to be the minimum for
        // it to show blank.
        date->setMinimumDate(SqlDates::noDate());
        date->setSpecialValueText(QStringLiteral(" "));
    }

    setUpEditor(ui.Button1, ui.Button2);
    // The shortcuts trigger the same actions as the buttons and the grid's context menu, so all
    // three take one path.
    keys().addKey(Qt::CTRL | Qt::Key_A, [this] { m_ui->actADD->trigger(); });
    keys().addKey(Qt::CTRL | Qt::Key_D, [this] { m_ui->actDEL->trigger(); });
    connect(ui.Button3, &QPushButton::clicked, this, &RepairEditor::printSlip);
    connect(ui.actADD, &QAction::triggered, this, &RepairEditor::addLine);
    connect(ui.actDEL, &QAction::triggered, this, &RepairEditor::deleteLine);
    connect(ui.btnClient, &QToolButton::clicked, this, &RepairEditor::chooseOrder);
    connect(ui.btnWXinfo, &QToolButton::clicked, this, &RepairEditor::chooseInfo);
    connect(ui.ceFWtotalPrice, &QDoubleSpinBox::valueChanged, this, &RepairEditor::showTotal);
    // Only a wage the user changes records the operator as the one who entered it; the value set
    // by showForm leaves the stored name alone.
    connect(ui.ceXZprice, &QDoubleSpinBox::valueChanged, this, [this] {
        if (!m_showing)
            m_ui->edtXZemp->setText(m_data.login().operatorName);
    });
    // Leaving the fee posts the parts line being edited and shows the charges again.
    ui.ceFWtotalPrice->installEventFilter(this);
    // Focus goes to the spin box's inner editor, so the filter is also installed on its children.
    for (QWidget* inner : ui.ceFWtotalPrice->findChildren<QWidget*>())
        inner->installEventFilter(this);

    m_navigator = new RecordNavigator({ui.nbFirst, ui.nbPrior, ui.nbNext, ui.nbLast}, this);
    setNavigator(m_navigator);
    // Only editing walks the opener's repairs; each move loads the new current row into the
    // window.
    if (m_mode == Mode::Edit)
        m_navigator->setRecords(m_opener.records());
    connect(m_navigator, &RecordNavigator::moved, this, &RepairEditor::loadCurrentRepair);
}

void RepairEditor::setUpGrid()
{
    DataGrid* grid = m_ui->DBGridEh1;
    grid->setColumns(partColumns(m_place.chooseOrder));
    DataGridServices::setGridFormats(*grid, m_data.login(), 1);
    grid->setTitleSorting(false);
    grid->setEditable(true);
    grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    // Any key press starts editing a cell, as well as a double click or the edit key.
    grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    grid->addActions({m_ui->actADD, m_ui->actDEL});
    // Moving a column posts the line being edited.
    connect(grid->horizontalHeader(), &QHeaderView::sectionMoved, this, [this] { commitGridEdit(); });

    const SqlStatement names = RepairParts::nameSource();
    QString error;
    // If the name list cannot be read, only a message is shown; the grid still works without a
    // pick list.
    if (!DataGridServices::fillColumnPickList(*grid, m_data.services(), names.sql, names.values, kName,
                                              &error))
        m_data.messenger().error(DataServices::openFailureMessage());

    // The grid is registered as the lines grid even when the opener has no lines, in which case it
    // stays without a model and the charge is zero.
    setLinesGrid(grid);
    RecordSet* parts = m_opener.lines();
    if (!parts)
        return;
    grid->setSourceModel(parts);
    // Edits go through partsChanged, while added, removed or reloaded lines only need the sum
    // again.
    connect(parts, &QAbstractItemModel::dataChanged, this, &RepairEditor::partsChanged);
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(parts, signal, this, [this] { showPartsCharge(); });
    connect(parts, &QAbstractItemModel::modelReset, this, [this] { showPartsCharge(); });
}

void RepairEditor::setComboText(QComboBox* combo, const QString& stored)
{
    // Clearing the index and then setting the edit text shows the stored value even when the code
    // list no longer holds it, and form() reads it back through currentText.
    combo->setCurrentIndex(-1);
    combo->setEditText(stored);
}

// ---------------------------------------------------------------------------------------------
// showing a repair

void RepairEditor::startNewRepair()
{
    QString error;
    // If no code can be had, a message is shown and the repair starts with an empty code.
    const auto code = m_data.services().nextCode(RepairSaver::maxCodeQuery(), RepairSaver::codeWidth, &error);
    if (!code)
        m_data.messenger().error(DataServices::failureMessage());
    // With chooseOrder the repair starts without an order; chooseOrder() picks one later.
    m_orderCode = m_place.chooseOrder ? QString() : m_place.orderCode;
    m_repairId = 0;
    if (m_place.chooseOrder)
        showCustomer(QString());
    const RepairForm form = RepairForm::newRepair(m_orderCode, code.value_or(QString()), m_data.today(),
                                                  m_data.login().operatorName);
    // A new repair starts without parts lines, whatever another repair stored under the code shown.
    m_opener.pinLines(QString());
    showForm(form);
    // The snapshot is read back from the widgets rather than taken from `form`, so
    // hasUnsavedChanges compares like with like.
    m_loaded = this->form();
}

void RepairEditor::loadCurrentRepair()
{
    RecordSet* repairs = m_opener.records();
    // With no repairs or no current row, the window keeps whatever it showed before.
    if (!repairs || repairs->currentRow() < 0)
        return;
    const RepairForm form =
        RepairForm::fromRow([repairs](const QString& column) { return repairs->current(column); });
    // The id and row version go into the save context; an id of 0 marks a repair that was never
    // saved.
    m_repairId = repairs->current(QStringLiteral("F_ID")).toLongLong();
    m_rowVersion = repairs->current(RowVersion::column()).toLongLong();
    // The managed window takes the order from the row, while the repair tab always uses the
    // Place's order.
    if (m_place.chooseOrder) {
        m_orderCode = form.orderCode;
        showCustomerFields(
            RepairCustomer::fromRow([repairs](const QString& column) { return repairs->current(column); }));
    } else {
        m_orderCode = m_place.orderCode;
    }
    showForm(form);
    m_loaded = this->form();
}

void RepairEditor::showForm(const RepairForm& form)
{
    Ui::RepairEditor& ui = *m_ui;
    // Set until the end, after the charges have been shown, so that no handler sees these values
    // as user edits.
    m_showing = true;
    ui.edtWXcode->setText(form.repairCode);
    setComboText(ui.cbbFWtype, form.serviceType);
    (form.inWarranty ? ui.RBbxflag1 : ui.RBbxflag2)->setChecked(true);
    QRadioButton* progress[] = {ui.rbWXflag0, ui.rbWXflag1, ui.rbWXflag2};
    // A stored progress outside 0..2 is clamped, e.g. 5 shows as 已服务 and -1 as 未服务.
    progress[qBound(0, form.progress, 2)]->setChecked(true);
    setComboText(ui.cbbWXstatus, form.status);
    ui.Memo1->setPlainText(form.fault);
    ui.Memo2->setPlainText(form.dispatchNote);
    ui.Memo3->setPlainText(form.partsToTake);
    ui.dtpBxDate->setDate(form.reportDate);
    ui.dtpSMdate->setDate(form.visitDate);
    setComboText(ui.cbbFWemp, form.serviceEmployee);
    (form.productFault ? ui.rbReasonFlag1 : ui.rbReasonFlag2)->setChecked(true);
    ui.Memo4->setPlainText(form.causeFound);
    ui.Memo5->setPlainText(form.solution);
    ui.Memo6->setPlainText(form.result);
    ui.edtwxInfo->setText(form.info);
    ui.edtWXother->setText(form.other);
    ui.ceFWtotalPrice->setValue(form.serviceFee);
    ui.Mem->setText(form.remark);
    ui.edtPGemp->setText(form.dispatcher);
    ui.edtOperName->setText(form.enteredBy);
    ui.ceXZprice->setValue(form.wage);
    ui.edtXZemp->setText(form.wageEnteredBy);
    setComboText(ui.cbbHFemp, form.visitEmployee);
    setComboText(ui.cbbFWtaidu, form.attitude);
    ui.dtpXFdate->setDate(form.repairDate);
    // The charges show what a save stores: the amounts of the lines and the fee.
    showPartsCharge();
    m_showing = false;
}

void RepairEditor::showCustomer(const QString& orderCode)
{
    RepairCustomer customer;
    // An empty order code leaves the default RepairCustomer, which blanks the fields.
    if (!orderCode.isEmpty()) {
        QString error;
        const auto found = RepairCustomer::ofOrder(m_data.db(), orderCode, &error);
        // A read error is reported, and the missing-result check below then decides whether the
        // fields change.
        if (!error.isEmpty())
            m_data.messenger().error(DataServices::failureMessage());
        // An order that is not there leaves the fields as they were.
        if (!found)
            return;
        customer = *found;
    }
    showCustomerFields(customer);
}

void RepairEditor::showCustomerFields(const RepairCustomer& customer)
{
    Ui::RepairEditor& ui = *m_ui;
    const std::pair<QLineEdit*, QString> fields[] = {{ui.edtClient, customer.client},
                                                     {ui.edtPhone, customer.phone},
                                                     {ui.edtMovePhone, customer.movePhone},
                                                     {ui.edtAddress, customer.address},
                                                     {ui.edtBuyAddress, customer.buyAddress},
                                                     {ui.edtBuyDate, customer.buyDate},
                                                     {ui.edtArea, customer.area}};
    for (const auto& [edit, text] : fields) {
        edit->setText(text);
        // A long address shows from its start, and whole as a tip.
        edit->setCursorPosition(0);
        edit->setToolTip(text);
    }
}

RepairForm RepairEditor::form() const
{
    const Ui::RepairEditor& ui = *m_ui;
    RepairForm form;
    form.orderCode = m_orderCode;
    form.repairCode = ui.edtWXcode->text();
    form.serviceType = ui.cbbFWtype->currentText();
    form.inWarranty = ui.RBbxflag1->isChecked();
    // If no radio is checked, the result is 0; 2 is tested before 1.
    form.progress = ui.rbWXflag2->isChecked() ? 2 : ui.rbWXflag1->isChecked() ? 1 : 0;
    form.status = ui.cbbWXstatus->currentText();
    form.fault = ui.Memo1->toPlainText();
    form.dispatchNote = ui.Memo2->toPlainText();
    form.partsToTake = ui.Memo3->toPlainText();
    form.reportDate = ui.dtpBxDate->date();
    form.visitDate = ui.dtpSMdate->date();
    form.serviceEmployee = ui.cbbFWemp->currentText();
    form.productFault = ui.rbReasonFlag1->isChecked();
    form.causeFound = ui.Memo4->toPlainText();
    form.solution = ui.Memo5->toPlainText();
    form.result = ui.Memo6->toPlainText();
    form.info = ui.edtwxInfo->text();
    form.other = ui.edtWXother->text();
    form.serviceFee = ui.ceFWtotalPrice->value();
    // The parts charge comes from the last sum showPartsCharge made, not from its box, e.g. lines
    // summing to 120 and a fee of 50 store 120 and 170.
    form.partsCharge = m_partsCharge;
    form.total = m_partsCharge + form.serviceFee;
    form.remark = ui.Mem->text();
    form.dispatcher = ui.edtPGemp->text();
    form.enteredBy = ui.edtOperName->text();
    form.wage = ui.ceXZprice->value();
    form.wageEnteredBy = ui.edtXZemp->text();
    form.visitEmployee = ui.cbbHFemp->currentText();
    form.attitude = ui.cbbFWtaidu->currentText();
    form.repairDate = ui.dtpXFdate->date();
    return form;
}

// ---------------------------------------------------------------------------------------------
// charges

void RepairEditor::partsChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight)
{
    RecordSet* parts = m_opener.lines();
    if (!parts)
        return;
    // 金额 = 单价 × 数量 (the opener may keep it too; the same value is not written twice).
    if (LineTotals::touches(*parts, topLeft.column(), bottomRight.column())) {
        // Only the rows in the changed range are recomputed, and only when the range covers a
        // column that the amount depends on.
        for (int row = topLeft.row(); row <= bottomRight.row(); ++row)
            LineTotals::recompute(*parts, row);
    }
    const int total = parts->fieldIndex(kTotal);
    // A missing column index of -1 never falls in the range, so the charge is then not shown
    // again.
    if (total >= topLeft.column() && total <= bottomRight.column())
        showPartsCharge();
}

void RepairEditor::showPartsCharge()
{
    RecordSet* parts = m_opener.lines();
    // Missing or closed lines count as a charge of 0.
    m_partsCharge = parts && parts->isOpen() ? LineTotals::sum(*parts) : 0.0;
    // The caller's flag is restored rather than cleared, so inside showForm the guard stays set
    // until showForm itself clears it.
    const bool showing = m_showing;
    m_showing = true;
    m_ui->cePJtotalPrice->setValue(m_partsCharge);
    m_showing = showing;
    showTotal();
}

void RepairEditor::showTotal()
{
    // E.g. parts of 120.00 and a fee of 50.00 show 170.00; this also runs on every change of the
    // fee.
    m_ui->ceSFtotalPrice->setValue(m_partsCharge + m_ui->ceFWtotalPrice->value());
}

void RepairEditor::feeEntered()
{
    // Posting the cell being edited first makes its amount count in the sum.
    commitGridEdit();
    RecordSet* parts = m_opener.lines();
    if (parts && parts->isOpen() && parts->rowCount() > 0)
        showPartsCharge();
}

// ---------------------------------------------------------------------------------------------
// commands

void RepairEditor::save()
{
    // An edit still open in a cell is posted, so the saver sees every line as shown.
    commitGridEdit();
    RepairSaver::Context context;
    context.mode = m_mode;
    // Only the managed window requires a service category.
    context.serviceTypeRequired = m_place.chooseOrder;
    context.repairId = m_repairId;
    context.rowVersion = m_rowVersion;
    RepairForm values = form();
    RepairSaver saver(m_data);
    const RepairSaver::Result result = saver.save(context, values, m_opener.lines());
    // A refusal keeps the window open, with the cursor on the field or the parts line the saver
    // named.
    if (result.outcome == RepairSaver::Outcome::Refused) {
        if (result.focus == RepairSaver::Field::RepairCode)
            m_ui->edtWXcode->setFocus();
        else if (result.focus == RepairSaver::Field::ServiceType)
            m_ui->cbbFWtype->setFocus();
        else if (result.focus == RepairSaver::Field::PartsLine && m_opener.lines()) {
            m_opener.lines()->setCurrentRow(result.line);
            m_ui->DBGridEh1->setFocus();
        }
        return;
    }
    // Any outcome other than Saved or Refused leaves the window as it is.
    if (result.outcome != RepairSaver::Outcome::Saved)
        return;
    // Counted so that open() can report that at least one save succeeded.
    countSave();

    // The opener's list shows the repair just written.
    m_opener.reload(QStringLiteral("F_ID"), result.id);
    m_opener.relinkLines();

    // With the keep-adding box ticked, the window starts a blank repair with a fresh code instead
    // of closing.
    if (m_mode == Mode::New && m_ui->CheckBox1->isChecked()) {
        startNewRepair();
        m_ui->cbbFWtype->setFocus();
        return;
    }
    accept();
}

void RepairEditor::printSlip()
{
    if (!m_opener.mayPrint())
        return;
    commitGridEdit();
    // An id of 0 means the repair was never stored; either case only shows the save-first message.
    if (m_repairId == 0 || hasUnsavedChanges()) {
        m_data.messenger().info(saveBeforePrintMessage());
        return;
    }
    // The opener prints its list's current repair: stand it on the one shown here.
    RecordSet* repairs = m_opener.records();
    if (!repairs || !repairs->locate(QStringLiteral("F_ID"), m_repairId)) {
        m_data.messenger().error(DataServices::openFailureMessage());
        return;
    }
    m_opener.print();
}

void RepairEditor::closing()
{
    m_opener.relinkLines();
}

void RepairEditor::chooseOrder()
{
    const QString chosen = m_pickOrder(m_orderCode);
    // The picker returns the current code on cancel, so a cancel, like choosing the same order in
    // any case, changes nothing.
    if (chosen.compare(m_orderCode, Qt::CaseInsensitive) == 0)
        return;
    m_orderCode = chosen;
    showCustomer(chosen);
}

void RepairEditor::chooseInfo()
{
    // On cancel the chooser returns the current text, so the field keeps it.
    m_ui->edtwxInfo->setText(m_chooseInfo(m_ui->edtwxInfo->text()));
}

void RepairEditor::addLine()
{
    RecordSet* parts = m_opener.lines();
    if (!parts || !parts->isOpen())
        return;
    commitGridEdit();
    // The new line is tied to the repair code as typed, without outer blanks; a negative row means
    // no line was added.
    const int row = RepairParts::appendLine(*parts, m_ui->edtWXcode->text().trimmed());
    if (row < 0)
        return;
    DataGrid* grid = m_ui->DBGridEh1;
    // The name column's visual position is mapped back to a model column; if it is not found,
    // logicalIndex gives -1 and the cursor goes to column 0.
    const int logical = grid->horizontalHeader()->logicalIndex(grid->positionOf(kName));
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(row, qMax(0, logical)));
}

void RepairEditor::deleteLine()
{
    RecordSet* parts = m_opener.lines();
    if (!parts || !parts->isOpen() || parts->rowCount() == 0)
        return;
    commitGridEdit();
    // The grid's current row is preferred, and the record set's is used when the grid has none.
    const int row = m_ui->DBGridEh1->currentRow() >= 0 ? m_ui->DBGridEh1->currentRow() : parts->currentRow();
    if (row < 0)
        return;
    const QString question = RepairParts::deleteQuestion(
        parts->value(row, kName).toString(), parts->value(row, QStringLiteral("F_spec")).toString());
    // Only a No answer keeps the line; any other answer removes it.
    if (m_data.messenger().show(question, Messenger::Question) == Messenger::No)
        return;
    // The removal emits rowsRemoved, which shows the parts charge again.
    parts->removeRow(row);
}

// ---------------------------------------------------------------------------------------------
// record navigator

bool RepairEditor::hasUnsavedChanges() const
{
    RecordSet* parts = m_opener.lines();
    // Both sides are trimmed, so blanks typed around text do not count as a change, just as the
    // save does not store them.
    return (parts && parts->hasPendingUpdates()) || form().trimmed() != m_loaded.trimmed();
}

bool RepairEditor::eventFilter(QObject* watched, QEvent* event)
{
    // Focus that returns from a popup does not count as entering the fee; `watched` is not
    // checked, so any object this filter is installed on triggers it.
    if (event->type() == QEvent::FocusIn &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
        feeEntered();
    // The event is always passed on, never swallowed here.
    return EditorDialog::eventFilter(watched, event);
}
