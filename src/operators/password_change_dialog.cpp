/*
 * Wraps PasswordChange in a modal dialog. The constructor shows the operator line and wires the
 * buttons, changePassword() places the dialog and runs it, and submit() answers each outcome
 * either by closing or by preparing the boxes for another try.
 */
#include "operators/password_change_dialog.h"

#include "ui_password_change_dialog.h"

#include "widgets/key_rules.h"
#include "widgets/window_placement.h"

PasswordChangeDialog::PasswordChangeDialog(DataModule& data, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::PasswordChangeDialog>()), m_change(data)
{
    m_ui->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowTitle(PasswordChange::caption());
    m_ui->lblOperator->setText(m_change.operatorLine());
    auto* keys = new KeyRules(this);
    keys->setCancelButton(m_ui->btnCancel);
    connect(m_ui->btnOK, &QPushButton::clicked, this, &PasswordChangeDialog::submit);
    connect(m_ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Typing starts in the old password box.
    m_ui->edtOld->setFocus();
}

PasswordChangeDialog::~PasswordChangeDialog() = default;

void PasswordChangeDialog::changePassword(DataModule& data, QWidget* parent)
{
    PasswordChangeDialog dialog(data, parent);
    WindowPlacement::place(&dialog, WindowPlacement::Editor, nullptr);
    dialog.exec();
}

void PasswordChangeDialog::submit()
{
    switch (m_change.submit(m_ui->edtOld->text(), m_ui->edtNew->text(), m_ui->edtAgain->text())) {
    case PasswordChange::Outcome::Changed:
    // An operator whose row is gone closes the dialog like a success, since there is nothing left
    // to change.
    case PasswordChange::Outcome::NoOperator:
        accept();
        return;
    case PasswordChange::Outcome::Mismatch:
        // Both new boxes are emptied, so the pair is typed again together.
        m_ui->edtNew->clear();
        m_ui->edtAgain->clear();
        m_ui->edtNew->setFocus();
        return;
    case PasswordChange::Outcome::WrongOldPassword:
        m_ui->edtOld->setFocus();
        // Selecting the old password lets the next keystrokes replace it.
        m_ui->edtOld->selectAll();
        return;
    case PasswordChange::Outcome::Failed:
        // The failure message was already shown, and the boxes keep their text.
        return;
    }
}
