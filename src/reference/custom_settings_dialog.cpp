/*
 * Edits the custom settings in one fixed-size window. setForm() fills the boxes from a
 * CustomSettingsForm taken from the login state, and form() reads them back. save() hands that
 * form to CustomSettingsSaver and closes the window only on success. The input-method drop-down
 * starts with the stored name alone and is filled with the discovered methods each time it gets
 * focus, through eventFilter() and fillInputMethods().
 */
#include "reference/custom_settings_dialog.h"

#include "data/data_module.h"
#include "reference/custom_settings_form.h"
#include "reference/custom_settings_saver.h"
#include "reference/input_methods.h"
#include "ui_custom_settings_dialog.h"
#include "widgets/key_rules.h"
#include "widgets/window_placement.h"

#include <QEvent>

CustomSettingsDialog::CustomSettingsDialog(DataModule& data, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::CustomSettingsDialog>()), m_data(data),
      m_inputMethods([] { return InputMethods::discover(); })
{
    m_ui->setupUi(this);
    setFixedSize(sizeHint().expandedTo(size()));
    auto* keys = new KeyRules(this);
    keys->setCancelButton(m_ui->btnClose);
    // The spin boxes use the form's ranges, the same ones rows() clamps to, so what they show is
    // what gets stored.
    m_ui->sePrice->setRange(CustomSettingsForm::MinDecimals, CustomSettingsForm::MaxDecimals);
    m_ui->seQuantity->setRange(CustomSettingsForm::MinDecimals, CustomSettingsForm::MaxDecimals);
    m_ui->seMoney->setRange(CustomSettingsForm::MinDecimals, CustomSettingsForm::MaxDecimals);
    m_ui->sePeriod->setRange(CustomSettingsForm::MinReminderMonths, CustomSettingsForm::MaxReminderMonths);
    // Entering the drop-down asks the desktop for its input methods, as late as possible: a
    // framework that does not answer costs a moment.
    m_ui->cbbIme->installEventFilter(this);
    connect(m_ui->btnOK, &QPushButton::clicked, this, &CustomSettingsDialog::save);
    connect(m_ui->btnClose, &QPushButton::clicked, this, &QDialog::reject);
    setForm(CustomSettingsForm::fromLogin(data.login()));
}

CustomSettingsDialog::~CustomSettingsDialog() = default;

void CustomSettingsDialog::open(DataModule& data, QWidget* parent)
{
    CustomSettingsDialog dialog(data, parent);
    WindowPlacement::place(&dialog, WindowPlacement::Editor, parent);
    dialog.exec();
}

QList<QLineEdit*> CustomSettingsDialog::nameBoxes() const
{
    const Ui::CustomSettingsDialog& ui = *m_ui;
    // Eleven boxes in the order of form.names, caption rows 1 to 11; form() and setForm() pair
    // them by index.
    return {ui.edtZF1, ui.edtZF2, ui.edtZF3, ui.edtZF4, ui.edtZF5, ui.edtSZ1,
            ui.edtSZ2, ui.edtSZ3, ui.edtRQ1, ui.edtRQ2, ui.edtRQ3};
}

CustomSettingsForm CustomSettingsDialog::form() const
{
    CustomSettingsForm form;
    for (const QLineEdit* box : nameBoxes())
        form.names << box->text();
    form.priceDecimals = m_ui->sePrice->value();
    form.quantityDecimals = m_ui->seQuantity->value();
    form.moneyDecimals = m_ui->seMoney->value();
    form.reminderMonths = m_ui->sePeriod->value();
    form.imeName = m_ui->cbbIme->currentText();
    return form;
}

void CustomSettingsDialog::setForm(const CustomSettingsForm& form)
{
    const QList<QLineEdit*> boxes = nameBoxes();
    // value(i) gives empty text for any name the form lacks.
    for (int i = 0; i < boxes.size(); ++i)
        boxes.at(i)->setText(form.names.value(i));
    m_ui->sePrice->setValue(form.priceDecimals);
    m_ui->seQuantity->setValue(form.quantityDecimals);
    m_ui->seMoney->setValue(form.moneyDecimals);
    m_ui->sePeriod->setValue(form.reminderMonths);
    m_ui->cbbIme->clear();
    // No discovery yet: the list holds only what choices() makes of the stored name with an empty
    // list of discovered methods.
    m_ui->cbbIme->addItems(InputMethods::choices(form.imeName, {}));
    m_ui->cbbIme->setCurrentText(form.imeName);
}

void CustomSettingsDialog::fillInputMethods()
{
    const QString shown = m_ui->cbbIme->currentText();
    // An unset source counts as no methods found.
    const QStringList choices = InputMethods::choices(shown, m_inputMethods ? m_inputMethods() : QStringList());
    const QSignalBlocker block(m_ui->cbbIme);
    m_ui->cbbIme->clear();
    m_ui->cbbIme->addItems(choices);
    // indexOf gives -1 when the shown name is no longer offered, which leaves no item selected;
    // blocked signals keep the refill quiet.
    m_ui->cbbIme->setCurrentIndex(int(choices.indexOf(shown)));
}

bool CustomSettingsDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_ui->cbbIme && event->type() == QEvent::FocusIn)
        fillInputMethods();
    return QDialog::eventFilter(watched, event);
}

void CustomSettingsDialog::save()
{
    // On failure the saver has shown its message, and the window stays open with what was typed.
    if (CustomSettingsSaver(m_data).save(form()))
        accept();
}
