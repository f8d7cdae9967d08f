/*
 * Lets the user pick a name from one code list in a grid fed by CodePicker's records, then carries
 * the outcome back to a drop-down. pick() builds the dialog, seeds it with the drop-down's text
 * through enter(), runs it modally, lets CodePicker::finish() turn the result into a ComboUpdate
 * and hands that to apply(). While the dialog is open, typing or the query button filters the
 * picker, and the add button stores a new name and moves the grid to it. OK, plain Enter or a
 * double-click accepts. The grid's selection follows the picker's current row through
 * showCurrent().
 */
#include "reference/code_picker_dialog.h"

#include "ui_code_picker_dialog.h"

#include "data/data_module.h"
#include "data/grid_column.h"
#include "data/record_set.h"
#include "reference/name_entry_dialog.h"
#include "widgets/combo_items.h"
#include "widgets/key_rules.h"
#include "widgets/window_placement.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QHeaderView>
#include <QSignalBlocker>

namespace {

// Field of the picker's records shown in the grid's only column; showCurrent() also finds that
// column by this name.
const QString kName = QStringLiteral("F_name");

} // namespace

CodePickerDialog::CodePickerDialog(DataModule& data, const CodePicker::Use& use, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::CodePickerDialog>()), m_data(data), m_picker(data, use.type)
{
    Ui::CodePickerDialog& ui = *m_ui;
    ui.setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    if (!use.caption.isEmpty())
        setWindowTitle(use.caption);

    DataGrid* grid = ui.DBGridEh1;
    grid->setSourceModel(&m_picker.records());
    GridColumn column;
    column.fieldName = kName;
    column.title = CodePicker::nameColumnTitle();
    column.width = 280;
    grid->setColumns({column});
    grid->setEditable(false);
    grid->horizontalHeader()->setStretchLastSection(true);

    auto* keys = new KeyRules(this);
    keys->setCancelButton(ui.btnClose);
    // Enter in the list takes the name, as "确定" does.
    keys->hookGrid(grid, [this](int, Qt::KeyboardModifiers modifiers) {
        // Enter with any modifier returns false, so the key is left to the grid's own handling;
        // only plain Enter accepts.
        if (modifiers != Qt::NoModifier)
            return false;
        accept();
        return true;
    });

    // Filtering follows every keystroke, so the query button only repeats it for the text already
    // typed.
    connect(ui.edtName, &QLineEdit::textChanged, this, &CodePickerDialog::filter);
    connect(ui.btnQuery, &QPushButton::clicked, this, &CodePickerDialog::filter);
    connect(ui.btnAdd, &QPushButton::clicked, this, &CodePickerDialog::add);
    connect(ui.btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui.btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(grid, &QAbstractItemView::doubleClicked, this, &QDialog::accept);
}

CodePickerDialog::~CodePickerDialog() = default;

QString CodePickerDialog::pick(DataModule& data, const CodePicker::Use& use, QComboBox* combo,
                               QWidget* parent)
{
    CodePickerDialog dialog(data, use, parent);
    dialog.enter(combo->currentText());
    // Centred on the screen rather than on the editor, as a dialog of its own.
    WindowPlacement::place(&dialog, WindowPlacement::Editor, nullptr);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // finish() gets the outcome whichever button closed the dialog; apply() then refills or
    // selects only as the update says, and the chosen name is returned unchanged.
    const CodePicker::ComboUpdate update = dialog.picker().finish(accepted);
    apply(update, combo);
    return update.chosen;
}

void CodePickerDialog::attach(QAbstractButton* button, QComboBox* combo, DataModule& data,
                              const CodePicker::Use& use, QWidget* parent)
{
    // The drop-down is the connection's context, so the connection ends when the drop-down is
    // destroyed; use is copied into the lambda, while data is held by reference.
    QObject::connect(button, &QAbstractButton::clicked, combo,
                     [&data, use, combo, parent] { pick(data, use, combo, parent); });
}

void CodePickerDialog::enter(const QString& comboText)
{
    m_picker.enter(comboText);
    showCurrent();
}

void CodePickerDialog::apply(const CodePicker::ComboUpdate& update, QComboBox* combo)
{
    if (update.refill) {
        // The drop-down keeps what it shows until a name is chosen.
        const QString shown = combo->currentText();
        // Signals are blocked only while the items are replaced, so listeners never see the refill
        // itself; the selection made further down runs with signals on.
        const QSignalBlocker quiet(combo);
        ComboItems::fill(combo, update.items);
        if (combo->isEditable()) {
            // An editable list gets no selected item and its earlier text back; a fixed one
            // selects the same text again, or nothing (index -1) when that text is no longer
            // offered.
            combo->setCurrentIndex(-1);
            combo->setEditText(shown);
        } else {
            combo->setCurrentIndex(int(update.items.indexOf(shown)));
        }
    }
    if (!update.select)
        return;
    ComboItems::select(combo, update.chosen);
    // An editable list may show typed text over the item that is already selected.
    if (combo->isEditable() && combo->currentIndex() >= 0)
        combo->setEditText(combo->itemText(combo->currentIndex()));
}

void CodePickerDialog::filter()
{
    m_picker.filter(m_ui->edtName->text());
}

void CodePickerDialog::add()
{
    const std::optional<QString> name = NameEntryDialog::enterName(m_data, this);
    if (!name)
        return;
    if (m_picker.add(*name))
        showCurrent();
}

void CodePickerDialog::showCurrent()
{
    const int row = m_picker.records().currentRow();
    DataGrid* grid = m_ui->DBGridEh1;
    // Returns without moving the grid when the picker has no current row (-1) or the row lies past
    // the grid's rows.
    if (row < 0 || row >= grid->model()->rowCount())
        return;
    const QModelIndex cell = grid->model()->index(row, grid->positionOf(kName));
    grid->setCurrentIndex(cell);
    grid->scrollTo(cell);
}
