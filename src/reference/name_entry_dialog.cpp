/*
 * A modal dialog that asks for a name. enterName() builds the dialog, places it and runs it, and
 * returns the text only when the dialog is accepted. confirm() keeps the dialog open and shows a
 * message when the name is blank. An event filter on the edit turns Enter into a move to the next
 * control.
 */
#include "reference/name_entry_dialog.h"

#include "ui_name_entry_dialog.h"

#include "data/data_module.h"
#include "data/messenger.h"
#include "widgets/window_placement.h"

#include <QKeyEvent>

NameEntryDialog::NameEntryDialog(DataModule& data, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::NameEntryDialog>()), m_data(data)
{
    m_ui->setupUi(this);
    // Only the height is fixed, to what the layout asks for; the width can still be changed.
    setFixedHeight(sizeHint().height());
    // Enter in the name moves on to "确定", as Tab does.
    m_ui->edtName->installEventFilter(this);
    connect(m_ui->btnOK, &QPushButton::clicked, this, &NameEntryDialog::confirm);
    connect(m_ui->btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

NameEntryDialog::~NameEntryDialog() = default;

std::optional<QString> NameEntryDialog::enterName(DataModule& data, QWidget* parent)
{
    NameEntryDialog dialog(data, parent);
    WindowPlacement::place(&dialog, WindowPlacement::Editor, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // The text is returned untrimmed, so surrounding blanks stay in the name.
    return dialog.name();
}

QString NameEntryDialog::name() const
{
    return m_ui->edtName->text();
}

void NameEntryDialog::confirm()
{
    // A name made only of whitespace counts as blank; focus goes back to the edit so it can be
    // corrected.
    if (name().trimmed().isEmpty()) {
        m_data.messenger().info(blankNameMessage());
        m_ui->edtName->setFocus();
        return;
    }
    accept();
}

bool NameEntryDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild();
            // The key is consumed here, so the dialog's default-button handling never sees it and
            // the dialog does not close.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
