/*
 * Builds one dialog that edits either an operator or a role, chosen by Kind at construction, and
 * leaves reading and writing to OperatorStore or RoleStore. The constructor sets the tabs and
 * captions and fills either the role list or the permission check boxes. start() must follow, to
 * load the record or clear the fields, and run() ties construction, start(), placement and the
 * modal loop together. save() gathers the fields into a form and lets the store check and write
 * it. Then the editor closes, clears itself for the next record, or focuses the refused field.
 */
#include "operators/operator_role_editor.h"

#include "ui_operator_role_editor.h"

#include "data/data_module.h"
#include "operators/operator_store.h"
#include "widgets/key_rules.h"
#include "widgets/window_placement.h"

#include <QCheckBox>

namespace {

// The check list shows its items in this many columns, filled top to bottom.
constexpr int kTickColumns = 4;

// When fixed, the code box is disabled and tinted with fixedCodeColour(); otherwise it is enabled
// and an empty style sheet drops the tint.
void setFixedCode(QLineEdit* box, bool fixed)
{
    box->setEnabled(!fixed);
    box->setStyleSheet(
        fixed
            ? QStringLiteral("QLineEdit { background-color: %1; }").arg(OperatorRoleEditor::fixedCodeColour())
            : QString());
}

} // namespace

OperatorRoleEditor::OperatorRoleEditor(DataModule& data, Kind kind, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::OperatorRoleEditor>()), m_data(data), m_kind(kind)
{
    Ui::OperatorRoleEditor& ui = *m_ui;
    ui.setupUi(this);
    // Drops the title bar's help button.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    ui.lblHint->setText(OperatorStore::editorHint());

    const bool operatorMode = kind == Kind::Operator;
    setWindowTitle(operatorMode ? OperatorStore::caption() : RoleStore::caption());
    ui.cbFlag->setText(operatorMode ? OperatorStore::disabledCaption() : RoleStore::disabledCaption());
    // Tab 0 holds the operator fields and tabs 1 and 2 the role fields; only the tabs of this
    // editor's kind are shown.
    ui.PageControl1->setTabVisible(0, operatorMode);
    ui.PageControl1->setTabVisible(1, !operatorMode);
    ui.PageControl1->setTabVisible(2, !operatorMode);
    ui.PageControl1->setCurrentIndex(operatorMode ? 0 : 1);

    auto* keys = new KeyRules(this);
    keys->setSaveButton(ui.btnSave);
    keys->setCancelButton(ui.btnClose);
    connect(ui.btnSave, &QPushButton::clicked, this, &OperatorRoleEditor::save);
    connect(ui.btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui.btnResetPass, &QPushButton::clicked, this, &OperatorRoleEditor::resetPassword);
    connect(ui.btnAll, &QPushButton::clicked, this, [this] { tickAll(true); });
    connect(ui.btnClear, &QPushButton::clicked, this, [this] { tickAll(false); });

    // Both must happen before start(): showOperator() looks the role name up in this list, and
    // showRole() ticks the boxes built here.
    if (operatorMode)
        ui.cbbPart->addItems(OperatorStore(data).roleNames());
    else
        setUpPermissions();
}

OperatorRoleEditor::~OperatorRoleEditor() = default;

QString OperatorRoleEditor::editOperator(DataModule& data, const QString& code, AdminMode mode,
                                         QWidget* parent)
{
    return run(data, Kind::Operator, code, mode, parent);
}

QString OperatorRoleEditor::editRole(DataModule& data, const QString& code, AdminMode mode, QWidget* parent)
{
    return run(data, Kind::Role, code, mode, parent);
}

QString OperatorRoleEditor::run(DataModule& data, Kind kind, const QString& code, AdminMode mode,
                                QWidget* parent)
{
    // When start() fails, its message has already been shown, so the editor is never displayed and
    // an empty code is returned.
    OperatorRoleEditor editor(data, kind, parent);
    if (!editor.start(code, mode))
        return QString();
    WindowPlacement::place(&editor, WindowPlacement::Editor, parent);
    editor.exec();
    // In new mode several records may be saved in one session; only the last one's code comes
    // back.
    return editor.savedCode();
}

void OperatorRoleEditor::setUpPermissions()
{
    // A failed read leaves no permission items, so no boxes appear.
    m_items = RoleStore(m_data).permissionItems().value_or(QList<RoleStore::PermissionItem>());
    // Rounds up: 10 items give (10 + 3) / 4 = 3 rows, and item i goes to row i % 3, column i / 3.
    // So items 0 to 2 fill column 0 and item 9 sits alone at the top of column 3. With no items
    // the loop never runs, so the zero row count is never divided by.
    const int rows = int((m_items.size() + kTickColumns - 1) / kTickColumns);
    for (int i = 0; i < m_items.size(); ++i) {
        auto* tick = new QCheckBox(m_items.at(i).name, m_ui->pnlTicks);
        tick->setObjectName(QStringLiteral("chkLimit") + m_items.at(i).code);
        m_ui->layTicks->addWidget(tick, i % rows, i / rows);
        m_ticks.append(tick);
    }
    // Stretching the row below the last one keeps the boxes packed at the top of the panel.
    m_ui->layTicks->setRowStretch(rows, 1);
}

bool OperatorRoleEditor::start(const QString& code, AdminMode mode)
{
    m_mode = mode;
    const bool editing = mode == AdminMode::Edit;
    // In edit mode the code is fixed, because save() finds the edited row by the typed code.
    setFixedCode(codeBox(), editing);
    if (m_kind == Kind::Operator) {
        // A stored password stays hidden and untouched until "重设密码" is pressed.
        m_passwordOpen = !editing;
        m_ui->edtPass->setEnabled(!editing);
        m_ui->btnResetPass->setVisible(editing);
        std::optional<OperatorForm> form =
            editing ? OperatorStore(m_data).load(code) : OperatorStore::newForm();
        if (!form)
            return false;
        // Kept for save(), where the store refuses the write when the row changed after this read.
        m_rowVersion = form->rowVersion;
        showOperator(*form);
    } else {
        std::optional<RoleForm> form = editing ? RoleStore(m_data).load(code) : RoleForm();
        if (!form)
            return false;
        m_rowVersion = form->rowVersion;
        showRole(*form);
    }
    // In edit mode the code box is disabled, so focus starts at the name instead.
    if (editing)
        (m_kind == Kind::Operator ? m_ui->edtName : m_ui->edtPartName)->setFocus();
    else
        codeBox()->setFocus();
    return true;
}

QLineEdit* OperatorRoleEditor::codeBox() const
{
    return m_kind == Kind::Operator ? m_ui->edtCode : m_ui->edtPartCode;
}

void OperatorRoleEditor::showOperator(const OperatorForm& form)
{
    Ui::OperatorRoleEditor& ui = *m_ui;
    ui.edtCode->setText(form.code);
    ui.edtName->setText(form.name);
    // The password box always starts empty; the stored hash is never put into it.
    ui.edtPass->clear();
    // A role no longer offered (disabled, renamed) still shows as the operator's.
    ui.cbbPart->setCurrentIndex(ui.cbbPart->findText(form.roleName));
    // findText() gives -1 for a name that is not in the list, which clears the selection; setting
    // the edit text afterwards still shows the stored name.
    ui.cbbPart->setEditText(form.roleName);
    ui.memMem->setPlainText(form.description);
    ui.cbFlag->setChecked(form.disabled);
    ui.cbXtFlag->setChecked(form.ownCustomersOnly);
}

void OperatorRoleEditor::showRole(const RoleForm& form)
{
    Ui::OperatorRoleEditor& ui = *m_ui;
    ui.edtPartCode->setText(form.code);
    ui.edtPartName->setText(form.name);
    ui.memPartMem->setPlainText(form.description);
    ui.cbFlag->setChecked(form.disabled);
    // m_ticks and m_items share their indexes, so box i stands for item i.
    for (int i = 0; i < m_ticks.size(); ++i)
        m_ticks.at(i)->setChecked(form.grantedCodes.contains(m_items.at(i).code));
}

OperatorForm OperatorRoleEditor::operatorForm() const
{
    const Ui::OperatorRoleEditor& ui = *m_ui;
    OperatorForm form;
    form.code = ui.edtCode->text();
    form.name = ui.edtName->text();
    form.roleName = ui.cbbPart->currentText();
    form.description = ui.memMem->toPlainText();
    form.disabled = ui.cbFlag->isChecked();
    form.ownCustomersOnly = ui.cbXtFlag->isChecked();
    // Otherwise newPassword stays unset and the store keeps the stored hash.
    if (m_passwordOpen)
        form.newPassword = ui.edtPass->text();
    form.rowVersion = m_rowVersion;
    return form;
}

RoleForm OperatorRoleEditor::roleForm() const
{
    const Ui::OperatorRoleEditor& ui = *m_ui;
    RoleForm form;
    form.code = ui.edtPartCode->text();
    form.name = ui.edtPartName->text();
    form.description = ui.memPartMem->toPlainText();
    form.disabled = ui.cbFlag->isChecked();
    for (int i = 0; i < m_ticks.size(); ++i) {
        if (m_ticks.at(i)->isChecked())
            form.grantedCodes << m_items.at(i).code;
    }
    form.rowVersion = m_rowVersion;
    return form;
}

void OperatorRoleEditor::resetPassword()
{
    // From here on operatorForm() takes the box's text even when it is left empty, so an empty box
    // sets the empty password.
    m_passwordOpen = true;
    m_ui->edtPass->setEnabled(true);
    m_ui->edtPass->clear();
    m_ui->edtPass->setFocus();
}

void OperatorRoleEditor::tickAll(bool ticked)
{
    for (QCheckBox* tick : std::as_const(m_ticks))
        tick->setChecked(ticked);
}

void OperatorRoleEditor::save()
{
    AdminSaveResult result;
    if (m_kind == Kind::Operator) {
        OperatorForm form = operatorForm();
        // The store trims and may rewrite this local form, which is then discarded; the dialog's
        // fields keep what was typed.
        result = OperatorStore(m_data).save(m_mode, form);
    } else {
        RoleForm form = roleForm();
        result = RoleStore(m_data).save(m_mode, form);
    }
    switch (result.outcome) {
    case AdminSaveResult::Outcome::Saved:
        m_savedCode = result.code;
        // An edit-mode editor closes. A new-mode one stays open and shows a fresh form, with the
        // password box still open.
        if (m_mode == AdminMode::Edit) {
            accept();
            return;
        }
        // Ready for the next one.
        if (m_kind == Kind::Operator)
            showOperator(OperatorStore::newForm());
        else
            showRole(RoleForm());
        codeBox()->setFocus();
        return;
    case AdminSaveResult::Outcome::Refused:
        // The store has already told the user why; only the offending control gets focus.
        focusField(result.focus);
        return;
    case AdminSaveResult::Outcome::Failed:
        // The editor stays open with the fields as typed, for another try.
        return;
    }
}

void OperatorRoleEditor::focusField(AdminSaveResult::Field field)
{
    Ui::OperatorRoleEditor& ui = *m_ui;
    const bool operatorMode = m_kind == Kind::Operator;
    switch (field) {
    case AdminSaveResult::Field::Code:
        ui.PageControl1->setCurrentIndex(operatorMode ? 0 : 1);
        codeBox()->setFocus();
        break;
    case AdminSaveResult::Field::Name:
        ui.PageControl1->setCurrentIndex(operatorMode ? 0 : 1);
        (operatorMode ? ui.edtName : ui.edtPartName)->setFocus();
        break;
    case AdminSaveResult::Field::Role:
        // Only operators have a role, so this is always the operator tab.
        ui.PageControl1->setCurrentIndex(0);
        ui.cbbPart->setFocus();
        break;
    case AdminSaveResult::Field::None:
        break;
    }
}
