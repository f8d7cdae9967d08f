/*
 * Runs the modal dialog that shows, edits and saves the return visits of one order directly in the
 * opener's visit record set. The constructor builds the controls, then shows either the current
 * row (Edit) or a blank visit (New). The navigator moves that shared set, and showCurrentVisit
 * reloads the controls from it. Typing in any amount edit recomputes the total, except while
 * showVisit fills the controls under m_loading. save hands the controls' values to
 * ReturnVisitStore, then requeries the shared list and moves its current row to the visit written.
 */
#include "records/return_visit_editor.h"

#include "ui_return_visit_editor.h"

#include "data/data_module.h"
#include "data/data_services.h"
#include "data/messenger.h"
#include "data/number_format.h"
#include "data/record_set.h"
#include "data/row_version.h"
#include "records/return_visit_store.h"
#include "reference/code_list_combo.h"
#include "reference/code_list_source.h"
#include "widgets/combo_items.h"
#include "widgets/record_navigator.h"
#include "widgets/window_placement.h"

#include <QLocale>
#include <QRegularExpressionValidator>

namespace {

QString amountText(double value)
{
    // The shortest exact form in the C locale: 12.5 shows as 12.5 and 0 as 0, the same form
    // amountValue parses back.
    return QLocale::c().toString(value, 'f', QLocale::FloatingPointShortest);
}

// An amount being typed: empty, a lone sign or point count as 0.
double amountValue(const QString& text)
{
    bool ok = false;
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    return ok ? value : 0.0;
}

} // namespace

ReturnVisitEditor::ReturnVisitEditor(DataModule& data, Mode mode, RecordSet& visits, const QString& orderCode,
                                     const QString& customerInfo, QWidget* parent)
    : EditorDialog(data.messenger(), parent), m_ui(std::make_unique<Ui::ReturnVisitEditor>()), m_data(data),
      m_mode(mode),
      m_visits(visits), m_orderCode(orderCode)
{
    m_ui->setupUi(this);
    setWindowTitle(caption(mode));
    m_ui->mmoCustomer->setPlainText(customerInfo);
    // Only New mode shows CheckBox1, which save reads to start another visit at once; only Edit
    // mode shows DBNavigator1.
    m_ui->CheckBox1->setVisible(mode == Mode::New);
    m_ui->DBNavigator1->setVisible(mode == Mode::Edit);
    const auto* amountPattern = new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("-?\\d{0,12}(\\.\\d{0,4})?")), this);
    for (int i = 0; i < ReturnVisit::ChargeCount; ++i) {
        amountEdit(i)->setValidator(amountPattern);
        // showVisit's own setText calls also emit textChanged, which amountsChanged ignores while
        // m_loading is set.
        connect(amountEdit(i), &QLineEdit::textChanged, this, &ReturnVisitEditor::amountsChanged);
    }

    // Enter never adds what was typed to a list's entries.
    m_ui->cbbHFemp->setInsertPolicy(QComboBox::NoInsert);
    m_ui->cbbFWtaidu->setInsertPolicy(QComboBox::NoInsert);

    setUpEditor(m_ui->Button1, m_ui->Button2);
    // Moving to another visit drops what was typed without asking.
    m_navigator = new RecordNavigator({m_ui->nbFirst, m_ui->nbPrior, m_ui->nbNext, m_ui->nbLast}, this);
    setNavigator(m_navigator, false);
    connect(m_navigator, &RecordNavigator::moved, this, &ReturnVisitEditor::showCurrentVisit);

    loadCodeLists();
    if (mode == Mode::Edit)
        showCurrentVisit();
    else
        clearToNewVisit();
    m_navigator->setRecords(&m_visits);
}

ReturnVisitEditor::~ReturnVisitEditor() = default;

bool ReturnVisitEditor::openEditor(DataModule& data, Mode mode, RecordSet& visits, const QString& orderCode,
                                   const QString& customerInfo, QWidget* parent)
{
    ReturnVisitEditor editor(data, mode, visits, orderCode, customerInfo, parent);
    WindowPlacement::place(&editor, WindowPlacement::Editor, parent);
    editor.exec();
    // countSave in writeVisit raises saves(), so with continuous entry several visits may be saved
    // before the dialog closes, and any one of them makes this true.
    return editor.saves() > 0;
}

QString ReturnVisitEditor::caption(Mode mode)
{
    return mode == Mode::New ? QStringLiteral("客户回访记录 - 新增") : QStringLiteral("客户回访记录 - 修改");
}

QComboBox* ReturnVisitEditor::itemBox(int index) const
{
    QComboBox* boxes[] = {m_ui->cbbHFitem1, m_ui->cbbHFitem2, m_ui->cbbHFitem3, m_ui->cbbHFitem4,
                          m_ui->cbbHFitem5};
    return boxes[index];
}

QLineEdit* ReturnVisitEditor::amountEdit(int index) const
{
    QLineEdit* edits[] = {m_ui->ceHFprice1, m_ui->ceHFprice2, m_ui->ceHFprice3, m_ui->ceHFprice4,
                          m_ui->ceHFprice5};
    return edits[index];
}

void ReturnVisitEditor::loadCodeLists()
{
    const SqlStatement items = CodeListSource::distinctNames(ReturnVisitStore::chargeItemType());
    // The charge item names are read once here and reused by setChargeItem for all five boxes and
    // for every visit shown.
    m_chargeItems = m_data.services().comboItems(items.sql, items.values);
    // The two editable lists take their entries afresh each time they are entered.
    CodeListCombo::Options every;
    every.allNames = true;
    CodeListCombo::attach(m_ui->cbbHFemp, m_data, ReturnVisitStore::employeeType(), every);
    CodeListCombo::attach(m_ui->cbbFWtaidu, m_data, ReturnVisitStore::attitudeType(), every);
}

// A stored item that the list lacks is added to it, so that it shows and is saved unchanged.
// The blank first entry lets an item be taken off again.
void ReturnVisitEditor::setChargeItem(QComboBox* combo, const QString& stored)
{
    ComboItems::fill(combo, QStringList{QString()} + m_chargeItems);
    combo->setCurrentIndex(0);
    if (stored.trimmed().isEmpty())
        return;
    ComboItems::select(combo, stored);
    // Index 0 is the blank entry, so index 0 or -1 means the stored text is not in the list; for
    // example, an item since removed from the code list is appended and selected.
    if (combo->currentIndex() <= 0) {
        combo->addItem(stored);
        combo->setCurrentIndex(combo->count() - 1);
    }
}

void ReturnVisitEditor::showVisit(const ReturnVisit& visit)
{
    // With m_loading set, filling the amount edits cannot replace the stored F_HFtotalPrice, which
    // showTotal displays instead.
    m_loading = true;
    m_ui->dtpHFdate->setDate(visit.date.isValid() ? visit.date : m_data.today());
    m_ui->cbbHFemp->setEditText(visit.employee);
    m_ui->cbbFWtaidu->setEditText(visit.attitude);
    m_ui->cbAddflag->setChecked(visit.giftReceived);
    for (int i = 0; i < ReturnVisit::ChargeCount; ++i) {
        setChargeItem(itemBox(i), visit.items[i]);
        amountEdit(i)->setText(amountText(visit.prices[i]));
    }
    m_ui->Memo1->setPlainText(visit.content);
    m_ui->Memo2->setPlainText(visit.result);
    m_ui->Memo3->setPlainText(visit.chargeNotes);
    showTotal(visit.total);
    m_loading = false;
}

void ReturnVisitEditor::showCurrentVisit()
{
    const int row = m_visits.currentRow();
    // With no current row, for example in an empty list, the controls show a fresh visit.
    if (row < 0)
        return clearToNewVisit();
    showVisit(ReturnVisitStore::fromRow(m_visits, row));
}

void ReturnVisitEditor::clearToNewVisit()
{
    showVisit(ReturnVisit::newVisit(m_data.today()));
}

void ReturnVisitEditor::amountsChanged()
{
    if (m_loading)
        return;
    std::array<double, ReturnVisit::ChargeCount> prices{};
    for (int i = 0; i < ReturnVisit::ChargeCount; ++i)
        prices[i] = amountValue(amountEdit(i)->text());
    // For example, amounts 10 and 2.5 with three blanks give a total of 12.5.
    showTotal(ReturnVisit::sum(prices));
}

void ReturnVisitEditor::showTotal(double total)
{
    // m_total keeps the unformatted number that visit() saves, so the display's money format never
    // changes the stored total.
    m_total = total;
    m_ui->ceHFtotalprice->setText(NumberFormat::format(total, m_data.login().moneyFormat));
}

ReturnVisit ReturnVisitEditor::visit() const
{
    ReturnVisit visit;
    visit.date = m_ui->dtpHFdate->date();
    visit.employee = m_ui->cbbHFemp->currentText();
    visit.attitude = m_ui->cbbFWtaidu->currentText();
    visit.giftReceived = m_ui->cbAddflag->isChecked();
    for (int i = 0; i < ReturnVisit::ChargeCount; ++i) {
        visit.items[i] = itemBox(i)->currentText();
        visit.prices[i] = amountValue(amountEdit(i)->text());
    }
    visit.total = m_total;
    visit.content = m_ui->Memo1->toPlainText();
    visit.result = m_ui->Memo2->toPlainText();
    visit.chargeNotes = m_ui->Memo3->toPlainText();
    return visit;
}

bool ReturnVisitEditor::writeVisit()
{
    std::optional<qint64> id;
    if (m_mode == Mode::Edit) {
        // In Edit mode without a current row there is no F_ID to write, so nothing is saved and
        // nothing is reported.
        if (m_visits.currentRow() < 0)
            return false;
        id = m_visits.current(QStringLiteral("F_ID")).toLongLong();
    }
    ReturnVisit values = visit();
    if (id)
        values.rowVersion = m_visits.current(RowVersion::column()).toLongLong();
    QString error;
    bool stale = false;
    const auto written = ReturnVisitStore::save(m_data.db(), m_orderCode, values, id, &error, &stale);
    if (!written) {
        m_data.messenger().error(stale ? RowVersion::staleMessage() : ReturnVisitStore::saveFailedMessage());
        return false;
    }
    countSave();

    // The opener's list shows the visit just written.
    if (!m_visits.requery()) {
        m_data.messenger().error(DataServices::openFailureMessage());
        // The visit is already committed, so a failed reread still counts as a save and the dialog
        // carries on.
        return true;
    }
    if (m_mode == Mode::Edit) {
        m_visits.locate(QStringLiteral("F_ID"), *written);
    } else {
        // The new visit is taken to be the last row, so all rows are fetched first to make
        // rowCount complete.
        m_visits.fetchAll();
        m_visits.setCurrentRow(m_visits.rowCount() - 1);
    }
    return true;
}

void ReturnVisitEditor::save()
{
    if (!writeVisit())
        return;
    // With continuous entry checked, the dialog stays open on a blank visit with focus on the
    // date; otherwise it closes as accepted.
    if (m_mode == Mode::New && m_ui->CheckBox1->isChecked()) {
        clearToNewVisit();
        m_ui->dtpHFdate->setFocus();
        return;
    }
    accept();
}
