/*
 * Builds the advanced customer query form and turns what it holds into a SqlCondition. The
 * constructor attaches the code-list combos, fills the two operator lists and wires the two
 * date-range groups so that their ticks enable their controls. After acceptance, criteria() reads
 * each control named in CustomerQuery::fields() by object name, together with both date ranges,
 * and condition() hands that to CustomerQuery::condition() with the database's dialect. ask() runs
 * the dialog and gives no condition when it was closed.
 */
#include "records/customer_query_dialog.h"

#include "ui_customer_query_dialog.h"

#include "data/data_module.h"
#include "data/data_services.h"
#include "data/database.h"
#include "reference/code_list_combo.h"
#include "reference/code_tree_window.h"
#include "widgets/combo_items.h"
#include "widgets/key_rules.h"
#include "widgets/window_placement.h"

CustomerQueryDialog::CustomerQueryDialog(DataModule& data, QWidget* parent, const QDate& today)
    : QDialog(parent), m_ui(std::make_unique<Ui::CustomerQueryDialog>()), m_data(data)
{
    m_ui->setupUi(this);
    Ui::CustomerQueryDialog& ui = *m_ui;

    // The code lists are read again whenever their list is entered. A fixed-choice list starts
    // with a blank entry, so that choosing nothing stays possible.
    const std::pair<QComboBox*, const char*> codeLists[] = {
        {ui.cbbArea, "area"},   {ui.cbbPinPai, "pinpai"}, {ui.cbbIFsongHuo, "ifsonghuo"}, {ui.cbbFWemp, "fwemp"},
        {ui.cbbPGemp, "pgemp"}, {ui.cbbXSemp, "xsemp"},   {ui.cbbPStype, "PStype"},       {ui.cbbFWtaidu, "fwtaidu"},
    };
    for (const auto& [combo, type] : codeLists) {
        CodeListCombo::Options options;
        // Only fixed-choice combos get a blank first entry; editable ones can be cleared by
        // typing.
        options.blankFirst = !combo->isEditable();
        CodeListCombo::attach(combo, m_data, QLatin1String(type), options);
    }
    // Nothing is chosen in the lists with entries of their own either.
    for (QComboBox* combo : {ui.cbbStatus, ui.cbbFWtype})
        combo->setCurrentIndex(-1);
    fillOperatorLists();

    // Brace order follows DateRangeControls: range box, start tick, start date, end tick, end
    // date.
    m_purchase = {ui.CheckBox1, ui.cbfromDate, ui.dtpfromDate, ui.cbtoDate, ui.dtptoDate};
    m_setup = {ui.CheckBox2, ui.cbfromDate1, ui.dtpfromDate1, ui.cbtoDate1, ui.dtptoDate1};
    // Both ranges open on the first of the current month up to today, and switched off.
    const QDate monthStart(today.year(), today.month(), 1);
    for (const DateRangeControls* range : {&m_purchase, &m_setup}) {
        range->from->setDate(monthStart);
        range->to->setDate(today);
        range->range->setChecked(false);
        for (QCheckBox* box : {range->range, range->fromTick, range->toTick})
            connect(box, &QCheckBox::toggled, this, &CustomerQueryDialog::updateDateControls);
    }
    // Run once by hand, since toggled fires only on a change and the initial states must already
    // match the boxes.
    updateDateControls();

    // The tree picker opens on the current text, and what it returns replaces the field.
    connect(ui.sbBuyAddress, &QToolButton::clicked, this, [this] {
        m_ui->edtBuyAddress->setText(
            CodeTreeWindow::pick(m_data, TreeKind::PurchasePlace, m_ui->edtBuyAddress->text(), this));
    });
    connect(ui.sbHPtype, &QToolButton::clicked, this, [this] {
        m_ui->edtHPtype->setText(
            CodeTreeWindow::pick(m_data, TreeKind::GoodsType, m_ui->edtHPtype->text(), this));
    });
    connect(ui.btnQuery, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui.btnClose, &QPushButton::clicked, this, &QDialog::reject);
    // The key rules are parented to the dialog and go with it.
    auto* keys = new KeyRules(this);
    keys->setSaveButton(ui.btnQuery);
    keys->setCancelButton(ui.btnClose);
}

CustomerQueryDialog::~CustomerQueryDialog() = default;

std::optional<SqlCondition> CustomerQueryDialog::ask(DataModule& data, QWidget* parent)
{
    CustomerQueryDialog dialog(data, parent, data.today());
    WindowPlacement::place(&dialog, WindowPlacement::Editor, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.condition();
}

void CustomerQueryDialog::fillOperatorLists()
{
    using Column = CustomerQuery::OperatorColumn;
    const std::pair<QComboBox*, Column> lists[] = {{m_ui->cbbEditEmp, Column::EditedBy},
                                                   {m_ui->cbbOperName, Column::EnteredBy}};
    for (const auto& [combo, column] : lists) {
        const SqlStatement names = CustomerQuery::operatorNames(column);
        ComboItems::fill(combo, m_data.services().comboItems(names.sql, names.values));
        // Nothing is chosen at first, so an operator list adds no condition unless the operator
        // picks a name.
        combo->setCurrentIndex(-1);
    }
}

void CustomerQueryDialog::updateDateControls()
{
    for (const DateRangeControls* range : {&m_purchase, &m_setup}) {
        const bool on = range->range->isChecked();
        range->fromTick->setEnabled(on);
        range->toTick->setEnabled(on);
        // A date field is usable only while its range and its own end tick are both checked.
        range->from->setEnabled(on && range->fromTick->isChecked());
        range->to->setEnabled(on && range->toTick->isChecked());
    }
}

CustomerQuery::DateRange CustomerQueryDialog::dateRange(const DateRangeControls& controls) const
{
    CustomerQuery::DateRange range;
    // The ticked ends are read even while the range is off; enabled then stays false and
    // CustomerQuery::condition() ignores them.
    range.enabled = controls.range->isChecked();
    if (controls.fromTick->isChecked())
        range.from = controls.from->date();
    if (controls.toTick->isChecked())
        range.to = controls.to->date();
    return range;
}

CustomerQuery::Criteria CustomerQueryDialog::criteria() const
{
    CustomerQuery::Criteria criteria;
    for (const CustomerQuery::Field& field : CustomerQuery::fields()) {
        // A line edit is looked for first, then a combo, whose currentText() also carries text
        // typed into an editable one.
        if (auto* edit = findChild<QLineEdit*>(field.control))
            criteria.texts.insert(field.control, edit->text());
        else if (auto* combo = findChild<QComboBox*>(field.control))
            criteria.texts.insert(field.control, combo->currentText());
    }
    criteria.purchase = dateRange(m_purchase);
    criteria.setup = dateRange(m_setup);
    return criteria;
}

SqlCondition CustomerQueryDialog::condition() const
{
    // The dialect comes from the open database, since the LIKE clause depends on it.
    return CustomerQuery::condition(criteria(), m_data.db().dialect());
}
