/*
 * A modal dialog for entering, editing, dispatching and completing one customer order, with its
 * goods lines in a grid. The constructor builds the widgets, the grid and the code-list combos. It
 * then either starts a new order or loads the opener's current record, and last locks the controls
 * the mode may not change. showForm writes an OrderForm into the controls while m_showing is set,
 * so that change handlers ignore those writes. form() reads the controls back and keeps the stored
 * wage and purchase date unless the user changed them. save() passes that form, the order's
 * identity and the shared goods-lines record set to OrderSaver. Every change to the lines
 * recomputes stock shortages, and the delegate paints short amounts red.
 */
#include "records/order_editor.h"

#include "data/data_module.h"
#include "data/grid_column.h"
#include "data/line_totals.h"
#include "data/messenger.h"
#include "data/record_set.h"
#include "data/row_version.h"
#include "goods/goods_item.h"
#include "goods/goods_lookup.h"
#include "goods/goods_picker_dialog.h"
#include "records/editor_opener.h"
#include "records/order_line_delegate.h"
#include "records/order_lines.h"
#include "records/order_rules.h"
#include "records/order_saver.h"
#include "reference/code_list_combo.h"
#include "reference/code_list_source.h"
#include "reference/code_picker_dialog.h"
#include "reference/code_tree_window.h"
#include "ui_order_editor.h"
#include "widgets/data_grid.h"
#include "widgets/data_grid_services.h"
#include "widgets/key_rules.h"
#include "widgets/record_navigator.h"
#include "widgets/window_placement.h"

#include <QAction>
#include <QDoubleValidator>
#include <QHeaderView>
#include <QTabBar>

namespace {

// Locked controls and read-only grid columns are shaded, as the shops know them.
const QColor kLocked(0xb4, 0xf5, 0xf5);
// Text colour of a goods line's amount cell when the stock on hand does not cover the line.
const QColor kShortStock(0xe0, 0x00, 0x00);

// Field names are compared with the grid's field names case-insensitively.
const QString kAmount = QStringLiteral("F_amount");
const QString kGoodsCode = QStringLiteral("F_HPcode");
const QString kGoodsName = QStringLiteral("F_HPname");

// Builds one grid column; a column that is not editable is read-only, and columns are left-aligned
// unless told otherwise.
GridColumn lineColumn(const char* field, const char* title, int width, bool editable,
                      GridColumn::Alignment alignment = GridColumn::Alignment::Left)
{
    GridColumn column;
    column.fieldName = QLatin1String(field);
    column.title = QString::fromUtf8(title);
    column.width = width;
    column.readOnly = !editable;
    column.alignment = alignment;
    return column;
}

// The goods-line columns of the editor; the catalogue's data is read-only.
QList<GridColumn> lineColumns()
{
    // Quantity, price and amount columns are right-aligned; only code, the money columns and the
    // ticket, barcode, check-code and memo columns are editable.
    const auto right = GridColumn::Alignment::Right;
    return {
        lineColumn("F_HPcode", "编号", 70, true),       lineColumn("F_HPname", "名称", 130, false),
        lineColumn("F_pinPai", "品牌", 70, false),      lineColumn("F_type", "类型", 90, false),
        lineColumn("F_spec", "规格", 90, false),        lineColumn("F_address", "产地", 70, false),
        lineColumn("F_unit", "单位", 40, false),        lineColumn("F_amount", "数量", 55, true, right),
        lineColumn("F_price", "单价", 75, true, right), lineColumn("F_totalprice", "金额", 85, true, right),
        lineColumn("F_FPcode", "提货票号", 80, true),   lineColumn("F_TMcode", "条码", 100, true),
        lineColumn("F_YZcode", "验证码", 70, true),     lineColumn("F_memo1", "备注", 140, true)};
}

// The shade is set for every colour group, and the active text colours are copied into the
// disabled group, so a locked combo or button stays shaded but its text stays readable instead of
// greyed.
QPalette lockedPalette(const QWidget* widget)
{
    QPalette palette = widget->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Base, kLocked);
        palette.setColor(group, QPalette::Button, kLocked);
    }
    palette.setColor(QPalette::Disabled, QPalette::Text,
                     widget->palette().color(QPalette::Active, QPalette::Text));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText,
                     widget->palette().color(QPalette::Active, QPalette::ButtonText));
    return palette;
}

// Number of decimals and thousands grouping of a display format such as ",0.00".
QPair<int, bool> formatShape(const QString& format)
{
    // Example: ",0.00" has its point at index 2 and size 5, giving 5 - 2 - 1 = 2 decimals,
    // grouped; "0" has no point, giving 0 decimals, ungrouped.
    const int point = int(format.indexOf(QLatin1Char('.')));
    return {point < 0 ? 0 : int(format.size()) - point - 1, format.contains(QLatin1Char(','))};
}

QString numberText(double value)
{
    // Up to 15 significant digits without trailing zeros, so 12.5 shows as "12.5" and 0 as "0".
    return QString::number(value, 'g', 15);
}

// Marks an entry put into a code list only to show a stored value that the list lacks.
constexpr int KeptValueRole = Qt::UserRole + 1;

} // namespace

// The order of steps matters: the combos must be filled before an order is shown so setComboText
// can match stored values against their entries, and lockControls runs last because it sets the
// focus and hands the records to the navigator. m_lines comes from the opener and may be null.
OrderEditor::OrderEditor(DataModule& data, Mode mode, EditorOpener& opener, Entry entry, QWidget* parent)
    : EditorDialog(data.messenger(), parent), m_ui(std::make_unique<Ui::OrderEditor>()), m_data(data),
      m_mode(mode), m_opener(opener), m_entry(entry), m_lines(opener.lines())
{
    m_ui->setupUi(this);
    setUpWidgets();
    setUpGrid();
    fillLists();
    if (m_mode == Mode::New)
        startNewOrder();
    else
        loadCurrentOrder(false);
    lockControls();
}

// Defaulted in this file, where the generated Ui class is complete for m_ui to destroy it.
OrderEditor::~OrderEditor() = default;

// ---------------------------------------------------------------------------------------------
// opening

bool OrderEditor::open(DataModule& data, Mode mode, EditorOpener& opener, QWidget* parent, Entry entry)
{
    // Runs modally on the stack and reports true when at least one save went through, including
    // each order saved while the "continue" box kept the window open.
    OrderEditor editor(data, mode, opener, entry, parent);
    WindowPlacement::place(&editor, WindowPlacement::Editor, parent);
    editor.exec();
    return editor.saves() > 0;
}

void OrderEditor::setUpWidgets()
{
    Ui::OrderEditor& ui = *m_ui;
    // The buttons take their state from the actions, so disabling an action also disables its
    // button.
    ui.btnADD->setDefaultAction(ui.actADD);
    ui.btnDEL->setDefaultAction(ui.actDEL);
    // Tab then skips the page tabs.
    ui.PageControl1->tabBar()->setFocusPolicy(Qt::NoFocus);
    ui.PageControl1->setCurrentIndex(0);
    ui.nbFirst->setText(QStringLiteral("|◀"));
    ui.nbLast->setText(QStringLiteral("▶|"));

    // The wage box follows the login's money format, e.g. ",0.00" gives 2 decimals with group
    // separators.
    const auto [decimals, grouped] = formatShape(m_data.login().moneyFormat);
    ui.ceFWprice->setDecimals(decimals);
    ui.ceFWprice->setGroupSeparatorShown(grouped);
    ui.ceFWprice->setRange(-1e9, 1e9);
    for (QLineEdit* edit : {ui.edtSZ1, ui.edtSZ2, ui.edtSZ3}) {
        auto* validator = new QDoubleValidator(-1e15, 1e15, 8, edit);
        validator->setNotation(QDoubleValidator::StandardNotation);
        validator->setLocale(QLocale::c());
        edit->setValidator(validator);
        edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }

    // The custom items carry the names the shop gave them (自定义项 settings).
    const QStringList names = m_data.login().customValues;
    // Labels are in the order of the custom-value names: five texts, three numbers, three dates.
    // Names beyond the eleventh are ignored, and a blank name keeps the label's own text.
    const QList<QLabel*> labels = {ui.lblZF1, ui.lblZF2, ui.lblZF3, ui.lblZF4, ui.lblZF5, ui.lblSZ1,
                                   ui.lblSZ2, ui.lblSZ3, ui.lblRQ1, ui.lblRQ2, ui.lblRQ3};
    for (int i = 0; i < labels.size() && i < names.size(); ++i) {
        if (!names.at(i).trimmed().isEmpty())
            labels.at(i)->setText(names.at(i).trimmed() + QStringLiteral("："));
    }

    setUpEditor(ui.Button1, ui.Button2);
    keys().addKey(Qt::CTRL | Qt::Key_A, [this] { m_ui->actADD->trigger(); });
    keys().addKey(Qt::CTRL | Qt::Key_D, [this] { m_ui->actDEL->trigger(); });
    // gridKey returns true for the keys it handles, so only Enter is taken over in the grid.
    keys().hookGrid(ui.DBGridEh1, [this](int key, Qt::KeyboardModifiers modifiers) { return gridKey(key, modifiers); });
    // Whether printing is allowed is asked again at each click.
    connect(ui.Button3, &QPushButton::clicked, this, [this] {
        if (m_opener.mayPrint())
            m_opener.print();
    });
    connect(ui.actADD, &QAction::triggered, this, &OrderEditor::addLine);
    connect(ui.actDEL, &QAction::triggered, this, &OrderEditor::deleteLine);
    connect(ui.btnBuyAddress, &QToolButton::clicked, this, &OrderEditor::pickBuyAddress);
    CodePickerDialog::attach(ui.btnAddPStype, ui.cbbPStype, m_data, CodePicker::deliveryCategory(), this);
    CodePickerDialog::attach(ui.btnAddFWtaidu, ui.cbbFWtaidu, m_data, CodePicker::serviceAttitude(), this);
    connect(ui.cbbFWemp, &QComboBox::currentIndexChanged, this, &OrderEditor::installerChosen);
    connect(ui.cbPhoneYD, &QCheckBox::toggled, this, &OrderEditor::phoneAppointmentToggled);
    connect(ui.dtpSetupDate, &TickedDateEdit::edited, this, &OrderEditor::setupDateEdited);
    // Only a change the user makes marks the wage as edited; the values showForm writes arrive
    // while m_showing is set.
    connect(ui.ceFWprice, &QDoubleSpinBox::valueChanged, this, [this] {
        if (!m_showing)
            m_wageEdited = true;
    });
    // Same rule for the purchase date, which decides whether form() stores a date at all.
    connect(ui.dtpBuyDate, &QDateEdit::dateChanged, this, [this] {
        if (!m_showing)
            m_buyDateEdited = true;
    });
    m_navigator = new RecordNavigator({ui.nbFirst, ui.nbPrior, ui.nbNext, ui.nbLast}, this);
    setNavigator(m_navigator);
    // Each move reloads the order under the navigator and reports a refusal for the new order.
    connect(m_navigator, &RecordNavigator::moved, this, [this] { loadCurrentOrder(true); });
}

void OrderEditor::setUpGrid()
{
    DataGrid* grid = m_ui->DBGridEh1;
    grid->setColumns(lineColumns());
    DataGridServices::setGridFormats(*grid, m_data.login(), 1);
    grid->setTitleSorting(false);
    grid->addActions({m_ui->actADD, m_ui->actDEL});
    // Maps a model column to its field through its visual position, since the field names are
    // looked up by position and columns may have been moved.
    const auto fieldAt = [grid](int logical) {
        return grid->fieldName(grid->horizontalHeader()->visualIndex(logical));
    };
    m_delegate =
        new OrderLineDelegate([grid, fieldAt](int logical) { return grid->pickList(fieldAt(logical)); },
                              [this, grid, fieldAt](const QModelIndex& index) {
                                  OrderLineDelegate::Look look;
                                  const int position = grid->horizontalHeader()->visualIndex(index.column());
                                  const bool editable = grid->isEditable();
                                  // The whole grid is shaded when not editable, otherwise only the
                                  // read-only columns.
                                  if (!editable || grid->gridColumn(position).readOnly)
                                      look.background = kLocked;
                                  const QString field = fieldAt(index.column());
                                  // m_stock holds the shortage found by the last linesChanged for
                                  // each row.
                                  if (m_lines && field.compare(kAmount, Qt::CaseInsensitive) == 0 &&
                                      m_stock.isShort(*m_lines, index.row()))
                                      look.text = kShortStock;
                                  // The picker button shows only in the goods-name cell of the
                                  // current row, and only while the grid is editable.
                                  look.button = editable &&
                                                field.compare(kGoodsName, Qt::CaseInsensitive) == 0 &&
                                                index.row() == grid->currentIndex().row();
                                  return look;
                              },
                              grid);
    grid->setItemDelegate(m_delegate);
    connect(m_delegate, &OrderLineDelegate::buttonClicked, this, &OrderEditor::openGoodsPicker);
    setLinesGrid(grid);
    // Without a lines record set the grid has no model, and no totals or stock hooks are made.
    if (!m_lines)
        return;
    grid->setSourceModel(m_lines);
    LineTotals::keep(*m_lines, this);
    // Any edit, insert, removal or reset of the lines re-reads stock and repaints the grid.
    connect(m_lines, &QAbstractItemModel::dataChanged, this, &OrderEditor::linesChanged);
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(m_lines, signal, this, &OrderEditor::linesChanged);
    connect(m_lines, &QAbstractItemModel::modelReset, this, &OrderEditor::linesChanged);
}

void OrderEditor::fillLists()
{
    Ui::OrderEditor& ui = *m_ui;
    const QList<QPair<QComboBox*, const char*>> lists = {
        {ui.cbbArea, "area"},     {ui.cbbIFsonghuo, "ifsonghuo"}, {ui.cbbFWemp, "fwemp"},
        {ui.cbbXSemp, "xsemp"},   {ui.cbbSetupPos, "setuppos"},   {ui.cbbFWtype, "fwType"},
        {ui.cbbPStype, "PStype"}, {ui.cbbFWtaidu, "fwtaidu"},
    };
    // Filled once; the empty entry lets a choice be taken back.
    CodeListCombo::Options options;
    // Index 0 of each combo is then the blank entry, which setComboText and startNewOrder rely on.
    options.blankFirst = true;
    options.refillOnFocus = false;
    // Attaching fills the combos and can emit currentIndexChanged; with m_showing set,
    // installerChosen ignores those signals.
    m_showing = true;
    for (const auto& [combo, type] : lists)
        CodeListCombo::attach(combo, m_data, QLatin1String(type), options);
    m_showing = false;
    const SqlStatement brands = CodeListSource::names(QStringLiteral("pinpai"));
    QString error;
    // A failure is shown only as the generic failure message; the detail text in error is not
    // shown.
    if (!DataGridServices::fillColumnPickList(*ui.DBGridEh1, m_data.services(), brands.sql, brands.values,
                                              QStringLiteral("F_pinPai"), &error))
        m_data.messenger().error(DataServices::failureMessage());
}

void OrderEditor::startNewOrder()
{
    QString error;
    // A failed lookup leaves the code empty; the error is shown, but the new order still opens
    // without a code.
    const QString code = m_data.services()
                             .nextCode(OrderSaver::maxCodeQuery(), OrderSaver::codeWidth, &error)
                             .value_or(QString());
    if (code.isEmpty())
        m_data.messenger().error(DataServices::failureMessage());
    // A new order starts without goods lines, whatever another order stored under the code shown.
    m_opener.pinLines(QString());
    setWindowTitle(newCaption());
    // count() > 1 means the list has a real entry after the blank one; that first real service
    // type is preset.
    const QString firstType = m_ui->cbbFWtype->count() > 1 ? m_ui->cbbFWtype->itemText(1) : QString();
    // Id 0 and no stored code tell the saver this order is not stored yet.
    m_orderId = 0;
    m_storedCode.clear();
    m_loaded = OrderForm::newOrder(code, m_data.login().operatorName, m_data.today(), firstType);
    showForm(m_loaded);
    // Nothing of a new order has left stock yet, so shortages count the full line amounts.
    m_stock.setAlreadyTaken(false);
    linesChanged();
}

void OrderEditor::loadCurrentOrder(bool navigated)
{
    // Without records or a current row the save button is disabled, and save() then does nothing.
    setWindowTitle(editCaption());
    RecordSet* orders = m_opener.records();
    if (!orders || orders->currentRow() < 0) {
        m_ui->Button1->setEnabled(false);
        return;
    }
    m_orderId = orders->current(QStringLiteral("F_ID")).toLongLong();
    // The order is read fresh from the database with its row version; if that read yields nothing,
    // the list row's values and its row-version column are used.
    std::optional<OrderForm> form = OrderForm::load(m_data.db(), m_orderId, nullptr, &m_rowVersion);
    if (!form) {
        form = OrderForm::fromRow([orders](const QString& column) { return orders->current(column); });
        m_rowVersion = orders->current(RowVersion::column()).toLongLong();
    }
    // The saver finds the stored order by this code even if the code shown is changed.
    m_storedCode = form->code;
    m_loaded = *form;
    showForm(*form);
    // A completed order's goods left stock when it was completed.
    m_stock.setAlreadyTaken(form->status.trimmed() == OrderRules::served());
    linesChanged();

    // The navigator reaches orders the command that opened the window would refuse.
    QString refusal;
    // Edit mode checks the goods tab; New needs no check.
    switch (m_mode) {
    case Mode::Edit:
        refusal = OrderRules::refuseDetailEdit(OrderRules::DetailTab::Goods, false, form->status.trimmed());
        break;
    case Mode::Dispatch:
        refusal = OrderRules::refuseDispatch(false, form->status.trimmed());
        break;
    case Mode::Complete:
        refusal = OrderRules::refuseComplete(false, form->installer.trimmed());
        break;
    case Mode::New:
        break;
    }
    // Disabling the save button is what blocks saving a refused order. The message appears only
    // after navigating, since the opening command already checked the first order.
    m_ui->Button1->setEnabled(refusal.isEmpty());
    if (navigated && !refusal.isEmpty())
        m_data.messenger().error(refusal);
}

void OrderEditor::setComboText(QComboBox* combo, const QString& stored)
{
    // Removes the entry a previous order inserted; the loop runs backwards so removals do not
    // shift indexes still to be checked.
    for (int i = combo->count() - 1; i >= 0; --i) {
        if (combo->itemData(i, KeptValueRole).toBool())
            combo->removeItem(i);
    }
    if (stored.trimmed().isEmpty()) {
        combo->setCurrentIndex(0);
        return;
    }
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    int at = DataServices::matchComboItem(items, stored, -1);
    // Example: entries ["", "Zhang"] and a stored "Li" become ["", "Li", "Zhang"] with "Li"
    // selected, inserted after the blank entry; the next call removes it again.
    if (at < 0) {
        // A value the code list no longer has (or never had) is shown and kept as stored.
        combo->insertItem(1, stored.trimmed());
        combo->setItemData(1, true, KeptValueRole);
        at = 1;
    }
    combo->setCurrentIndex(at);
}

void OrderEditor::showForm(const OrderForm& form)
{
    Ui::OrderEditor& ui = *m_ui;
    const QDate today = m_data.today();
    // Every write below happens while change handlers see m_showing and ignore it.
    m_showing = true;
    ui.edtcode->setText(form.code);
    ui.edtClient->setText(form.client);
    ui.edtPhone->setText(form.phone);
    ui.edtMovePhone->setText(form.movePhone);
    setComboText(ui.cbbArea, form.area);
    ui.edtAddress->setText(form.address);
    ui.edtBuyAddress->setText(form.buyAddress);
    // An order without a purchase date still shows today's date, but form() stores none unless the
    // date is edited.
    ui.dtpBuyDate->setDate(form.buyDate.value_or(today));
    setComboText(ui.cbbIFsonghuo, form.delivery);
    ui.dtpSetupDate->setValue(form.setupDate, today);
    ui.cbPhoneYD->setChecked(form.phoneAppointment);
    ui.dtpAwokeDate->setValue(form.reminderDate, today);
    ui.Memo1->setPlainText(form.dispatchNote);
    setComboText(ui.cbbFWemp, form.installer);
    setComboText(ui.cbbPStype, form.deliveryType);
    ui.ceFWprice->setValue(form.wage);
    ui.edtstatus->setText(form.status);
    ui.Memo2->setPlainText(form.opinion);
    setComboText(ui.cbbXSemp, form.salesPerson);
    ui.edtPGemp->setText(form.dispatcher);
    ui.edtOperName->setText(form.enteredBy);
    ui.edtEditEmp->setText(form.editedBy);
    setComboText(ui.cbbFWtype, form.serviceType);
    setComboText(ui.cbbSetupPos, form.setupPosition);
    setComboText(ui.cbbFWtaidu, form.attitude);
    const QList<QLineEdit*> texts = {ui.edtZF1, ui.edtZF2, ui.edtZF3, ui.edtZF4, ui.edtZF5};
    for (int i = 0; i < 5; ++i)
        texts.at(i)->setText(form.customTexts[i]);
    const QList<QLineEdit*> numbers = {ui.edtSZ1, ui.edtSZ2, ui.edtSZ3};
    const QList<TickedDateEdit*> dates = {ui.dtpRQ1, ui.dtpRQ2, ui.dtpRQ3};
    for (int i = 0; i < 3; ++i) {
        numbers.at(i)->setText(numberText(form.customNumbers[i]));
        dates.at(i)->setValue(form.customDates[i], today);
    }
    // The flags are cleared after the writes, so a freshly shown order counts as unedited.
    m_wageEdited = false;
    m_buyDateEdited = false;
    m_showing = false;
}

OrderForm OrderEditor::form() const
{
    const Ui::OrderEditor& ui = *m_ui;
    OrderForm form;
    form.code = ui.edtcode->text();
    form.client = ui.edtClient->text();
    form.phone = ui.edtPhone->text();
    form.movePhone = ui.edtMovePhone->text();
    form.area = ui.cbbArea->currentText();
    form.address = ui.edtAddress->text();
    form.buyAddress = ui.edtBuyAddress->text();
    // An order stored without a purchase date keeps none until one is chosen.
    form.buyDate =
        m_loaded.buyDate || m_buyDateEdited ? std::optional<QDate>(ui.dtpBuyDate->date()) : std::nullopt;
    form.delivery = ui.cbbIFsonghuo->currentText();
    form.setupDate = ui.dtpSetupDate->value();
    form.phoneAppointment = ui.cbPhoneYD->isChecked();
    form.reminderDate = ui.dtpAwokeDate->value();
    form.dispatchNote = ui.Memo1->toPlainText();
    form.installer = ui.cbbFWemp->currentText();
    form.deliveryType = ui.cbbPStype->currentText();
    // The wage as stored unless changed: the money format may show fewer decimals.
    form.wage = m_wageEdited ? ui.ceFWprice->value() : m_loaded.wage;
    form.status = ui.edtstatus->text();
    form.opinion = ui.Memo2->toPlainText();
    form.salesPerson = ui.cbbXSemp->currentText();
    form.dispatcher = ui.edtPGemp->text();
    form.enteredBy = ui.edtOperName->text();
    form.editedBy = ui.edtEditEmp->text();
    form.serviceType = ui.cbbFWtype->currentText();
    form.setupPosition = ui.cbbSetupPos->currentText();
    form.attitude = ui.cbbFWtaidu->currentText();
    const QList<QLineEdit*> texts = {ui.edtZF1, ui.edtZF2, ui.edtZF3, ui.edtZF4, ui.edtZF5};
    for (int i = 0; i < 5; ++i)
        form.customTexts[i] = texts.at(i)->text();
    const QList<QLineEdit*> numbers = {ui.edtSZ1, ui.edtSZ2, ui.edtSZ3};
    const QList<TickedDateEdit*> dates = {ui.dtpRQ1, ui.dtpRQ2, ui.dtpRQ3};
    for (int i = 0; i < 3; ++i) {
        // Empty or unreadable text reads as 0.
        form.customNumbers[i] = numbers.at(i)->text().trimmed().toDouble();
        form.customDates[i] = dates.at(i)->value();
    }
    return form;
}

// ---------------------------------------------------------------------------------------------
// locked controls per mode

void OrderEditor::lock(QWidget* widget, bool locked)
{
    // Only the first lock of a widget records its focus policy, so later calls do not record
    // ClickFocus as the policy to restore.
    if (!m_focusPolicies.contains(widget))
        m_focusPolicies.insert(widget, widget->focusPolicy());
    // Edits, memos, spin boxes and date edits become read-only, so their text can still be
    // selected; other widgets are disabled.
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        edit->setReadOnly(locked);
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(widget))
        memo->setReadOnly(locked);
    else if (auto* spin = qobject_cast<QAbstractSpinBox*>(widget))
        spin->setReadOnly(locked);
    else if (auto* date = qobject_cast<TickedDateEdit*>(widget))
        date->setLocked(locked);
    else
        widget->setEnabled(!locked);
    // A locked control is no stop on the way through the window.
    widget->setFocusPolicy(locked ? Qt::ClickFocus : m_focusPolicies.value(widget));
    // Unlocking sets a default palette again, dropping the shade.
    widget->setPalette(locked ? lockedPalette(widget) : QPalette());
}

void OrderEditor::lockControls()
{
    Ui::OrderEditor& ui = *m_ui;
    // New and Edit share the customer fields; each other mode opens only its own group.
    const bool entering = m_mode == Mode::New || m_mode == Mode::Edit;
    const bool dispatching = m_mode == Mode::Dispatch;
    const bool completing = m_mode == Mode::Complete;
    for (QWidget* w :
         std::initializer_list<QWidget*>{ui.edtClient, ui.edtPhone, ui.edtMovePhone, ui.edtAddress,
                                         ui.cbbArea, ui.edtBuyAddress, ui.btnBuyAddress, ui.dtpBuyDate,
                                         ui.cbbIFsonghuo, ui.cbPhoneYD, ui.Memo1, ui.cbbFWtype, ui.cbbXSemp})
        lock(w, !entering);
    for (QWidget* w : std::initializer_list<QWidget*>{ui.cbbFWemp, ui.cbbPStype, ui.btnAddPStype})
        lock(w, !dispatching);
    for (QWidget* w : std::initializer_list<QWidget*>{ui.ceFWprice, ui.Memo2, ui.cbbSetupPos, ui.cbbFWtaidu,
                                                      ui.btnAddFWtaidu})
        lock(w, !completing);
    // Status, dispatcher, entered-by, edited-by and code are locked in every mode; the code
    // figures change them only through installerChosen and save.
    for (QWidget* w : std::initializer_list<QWidget*>{ui.edtstatus, ui.edtPGemp, ui.edtOperName,
                                                      ui.edtEditEmp, ui.edtcode})
        lock(w, true);

    // Goods lines can be edited, added or deleted only while entering an order.
    ui.DBGridEh1->setEditable(entering);
    ui.actADD->setEnabled(entering);
    ui.actDEL->setEnabled(entering);
    if (dispatching)
        ui.PageControl1->setCurrentIndex(0);

    // The first control the mode is opened for takes the focus.
    QWidget* first = completing    ? static_cast<QWidget*>(ui.ceFWprice)
                     : dispatching ? static_cast<QWidget*>(ui.cbbFWemp)
                                   : static_cast<QWidget*>(ui.edtClient);
    first->setFocus();

    // The navigator is shown only for existing orders opened from the list that has records; it
    // gets those records only when the window was opened from the list.
    const bool fromList = m_entry == Entry::List && m_opener.records();
    ui.DBNavigator1->setVisible(m_mode != Mode::New && fromList);
    if (fromList)
        m_navigator->setRecords(m_opener.records());
    // The "continue" box is offered only for new orders from the list; save() then starts the next
    // order instead of closing.
    ui.CheckBox1->setVisible(m_mode == Mode::New && m_entry == Entry::List);
    ui.Button3->setVisible(m_mode != Mode::New && m_opener.mayPrint());
}

// ---------------------------------------------------------------------------------------------
// the save

void OrderEditor::save()
{
    // Also blocks saving through a shortcut once the save button is disabled for a refused order.
    if (!m_ui->Button1->isEnabled())
        return;
    // A cell still being edited is written into the lines first, so the saver sees it.
    commitGridEdit();
    OrderForm values = form();
    OrderSaver saver(m_data);
    const OrderSaver::Result result =
        saver.save({m_mode, m_entry == Entry::Picker, m_orderId, m_storedCode, m_rowVersion}, values, m_lines);
    if (result.outcome == OrderSaver::Outcome::Refused) {
        // A refused goods line becomes the current row and the grid takes the focus; otherwise the
        // named field does.
        if (result.focus == OrderForm::Field::GoodsLine && m_lines) {
            m_lines->setCurrentRow(result.line);
            m_ui->DBGridEh1->setFocus();
            return;
        }
        focusField(result.focus);
        return;
    }
    // Any outcome other than Saved leaves the window open with the values as entered.
    if (result.outcome != OrderSaver::Outcome::Saved)
        return;
    // Counted so open() reports a save even if the window then starts another order.
    countSave();
    m_ui->edtcode->setText(result.code);
    m_ui->edtstatus->setText(values.status);
    m_ui->edtEditEmp->setText(values.editedBy);
    // The list is reloaded and positioned on the saved order by its code, which the saver may have
    // set.
    m_opener.reload(QStringLiteral("F_code"), result.code);
    if (m_mode == Mode::New && m_entry == Entry::List && m_ui->CheckBox1->isChecked()) {
        startNewOrder();
        m_ui->edtClient->setFocus();
        return;
    }
    accept();
}

void OrderEditor::focusField(OrderForm::Field field)
{
    using Field = OrderForm::Field;
    Ui::OrderEditor& ui = *m_ui;
    QWidget* target = nullptr;
    switch (field) {
    case Field::Client:
        target = ui.edtClient;
        break;
    case Field::Phone:
        target = ui.edtPhone;
        break;
    case Field::MovePhone:
        target = ui.edtMovePhone;
        break;
    case Field::Area:
        target = ui.cbbArea;
        break;
    case Field::Address:
        target = ui.edtAddress;
        break;
    case Field::SalesPerson:
        target = ui.cbbXSemp;
        break;
    case Field::SetupDate:
        // The setup date is on the first page, which is shown before focusing it.
        ui.PageControl1->setCurrentIndex(0);
        target = ui.dtpSetupDate;
        break;
    case Field::Installer:
        target = ui.cbbFWemp;
        break;
    case Field::None:
    case Field::GoodsLine:
        break;
    }
    // Disabled targets are skipped; None and GoodsLine have no control here.
    if (target && target->isEnabled())
        target->setFocus();
}

void OrderEditor::closing()
{
    m_opener.relinkLines();
}

// ---------------------------------------------------------------------------------------------
// goods lines

QString OrderEditor::goodsMissingMessage(const QString& typed)
{
    // The typed text is put into the message as typed.
    return QStringLiteral("商品编号 \"%1\" 不存在，请检查输入？").arg(typed);
}

QString OrderEditor::deleteLineQuestion(const QString& brand, const QString& spec)
{
    return QStringLiteral("真的要删除当前品牌为： ") + brand + QStringLiteral(" 规格为: ") + spec +
           QStringLiteral(" 商品吗？");
}

void OrderEditor::linesChanged()
{
    // Shortages are read only when an open lines record set exists.
    if (!m_lines || !m_lines->isOpen())
        return;
    QString error;
    // A failed stock read is only logged, leaving the previous shortages shown.
    if (!m_stock.refresh(m_data.db(), *m_lines, &error))
        qWarning("The stock of the goods lines could not be read: %s", qPrintable(error));
    m_ui->DBGridEh1->viewport()->update();
}

void OrderEditor::addLine()
{
    // Checked here too because the slot can be reached while the action is disabled.
    if (!m_ui->actADD->isEnabled() || !m_lines || !m_lines->isOpen())
        return;
    commitGridEdit();
    // A negative row means no line was added.
    const int row = m_lines->appendRow();
    if (row < 0)
        return;
    DataGrid* grid = m_ui->DBGridEh1;
    // The new line's goods-code cell becomes current; if the code column is not found, column 0 is
    // used instead.
    const int logical = grid->horizontalHeader()->logicalIndex(grid->positionOf(kGoodsCode));
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(row, qMax(0, logical)));
}

void OrderEditor::deleteLine()
{
    if (!m_ui->actDEL->isEnabled() || !m_lines || !m_lines->isOpen() || m_lines->rowCount() == 0)
        return;
    commitGridEdit();
    // The grid's current row is preferred, then the record set's.
    const int row =
        m_ui->DBGridEh1->currentRow() >= 0 ? m_ui->DBGridEh1->currentRow() : m_lines->currentRow();
    if (row < 0)
        return;
    const QString question = deleteLineQuestion(m_lines->value(row, QStringLiteral("F_pinPai")).toString(),
                                                m_lines->value(row, QStringLiteral("F_spec")).toString());
    // Only an explicit No keeps the line.
    if (m_data.messenger().show(question, Messenger::Question) == Messenger::No)
        return;
    m_lines->removeRow(row);
}

void OrderEditor::openGoodsPicker()
{
    if (!m_ui->DBGridEh1->isEditable() || !m_lines || !m_lines->isOpen())
        return;
    commitGridEdit();
    RecordSet* lines = m_lines;
    // Each goods item chosen in the picker is appended as a new line through this callback.
    GoodsPickerDialog::pick(m_data, [lines](const GoodsItem& goods) { OrderLines::appendGoods(*lines, goods); },
                            this);
    m_ui->DBGridEh1->setFocus();
}

void OrderEditor::lookUpTypedCode(int row)
{
    // An empty code needs no lookup.
    const QString typed = m_lines->value(row, kGoodsCode).toString();
    if (typed.isEmpty())
        return;
    QString error;
    // A lookup that fails yields no list and shows the failure message; an empty list means no
    // goods match the typed code.
    const auto found = GoodsLookup::byCodePrefix(m_data.db(), typed, 2, &error);
    if (!found) {
        m_data.messenger().error(DataServices::failureMessage());
        return;
    }
    if (found->isEmpty())
        m_data.messenger().info(goodsMissingMessage(typed));
    else if (found->size() == 1)
        OrderLines::fillFromGoods(*m_lines, row, found->first(), m_ui->edtcode->text());
    else
        openGoodsPicker();
}

// Enter in the grid: the typed goods code is looked up, and the focus moves to the next cell
// that takes input (the next control after the last one).
bool OrderEditor::gridKey(int key, Qt::KeyboardModifiers modifiers)
{
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    // Ctrl+Enter opens the picker wherever the cursor is.
    if (modifiers & Qt::ControlModifier) {
        openGoodsPicker();
        return true;
    }
    commitGridEdit();
    DataGrid* grid = m_ui->DBGridEh1;
    const QModelIndex current = grid->currentIndex();
    // Only the goods-code column of an editable grid triggers the lookup; the move follows in
    // every case.
    if (m_lines && current.isValid() && grid->isEditable() &&
        grid->fieldName(grid->horizontalHeader()->visualIndex(current.column()))
                .compare(kGoodsCode, Qt::CaseInsensitive) == 0)
        lookUpTypedCode(current.row());
    moveInGrid();
    return true;
}

void OrderEditor::moveInGrid()
{
    DataGrid* grid = m_ui->DBGridEh1;
    const QModelIndex current = grid->currentIndex();
    // Outside an editable grid, Enter just moves to the next control.
    if (!grid->isEditable() || !current.isValid()) {
        keys().moveOn();
        return;
    }
    QHeaderView* header = grid->horizontalHeader();
    const auto takesInput = [grid](int position) {
        return grid->isColumnVisible(position) && !grid->gridColumn(position).readOnly;
    };
    int row = current.row();
    // The search starts one visual position right of the current cell and continues on following
    // rows from position 0. Example: Enter on the code at position 0 skips the read-only
    // name-to-unit columns and lands on the amount at position 7; Enter on the memo at the last
    // position goes to the next row's code. After the last row, the focus leaves the grid.
    int position = header->visualIndex(current.column()) + 1;
    while (row < grid->model()->rowCount()) {
        for (; position < grid->gridColumnCount(); ++position) {
            if (takesInput(position)) {
                grid->setCurrentIndex(grid->model()->index(row, header->logicalIndex(position)));
                return;
            }
        }
        ++row;
        position = 0;
    }
    keys().moveOn();
}

// ---------------------------------------------------------------------------------------------
// fields that follow each other

void OrderEditor::installerChosen()
{
    // Only the user's choice in dispatch mode updates status and dispatcher; values shown or
    // filled are ignored.
    if (m_showing || m_mode != Mode::Dispatch)
        return;
    OrderForm values = form();
    // chooseInstaller works on a copy of the whole form; only the status and dispatcher it sets
    // are shown.
    values.chooseInstaller(m_ui->cbbFWemp->currentText(), m_data.login().operatorName);
    m_ui->edtstatus->setText(values.status);
    m_ui->edtPGemp->setText(values.dispatcher);
}

void OrderEditor::phoneAppointmentToggled(bool checked)
{
    // Ticking phone appointment clears the setup date; unticking changes nothing.
    if (m_showing || !checked)
        return;
    m_ui->dtpSetupDate->setValue(std::nullopt, m_data.today());
}

void OrderEditor::setupDateEdited()
{
    if (!m_showing && m_ui->dtpSetupDate->isChecked()) {
        // Ticking a setup date unticks phone appointment without emitting toggled.
        const QSignalBlocker block(m_ui->cbPhoneYD);
        m_ui->cbPhoneYD->setChecked(false);
    }
}

void OrderEditor::pickBuyAddress()
{
    // Whatever the tree window returns replaces the text.
    m_ui->edtBuyAddress->setText(
        CodeTreeWindow::pick(m_data, TreeKind::PurchasePlace, m_ui->edtBuyAddress->text(), this));
}

// ---------------------------------------------------------------------------------------------
// record navigator

bool OrderEditor::hasUnsavedChanges() const
{
    // Pending changes to the lines count, and so does any difference between the trimmed form and
    // the one last loaded or started.
    return (m_lines && m_lines->hasPendingUpdates()) || form().trimmed() != m_loaded.trimmed();
}
