/*
 * Implements the behaviour every record editor shares: it wires the save and cancel buttons, posts
 * the lines grid's open cell, asks before a record is left, and throws away the lines' cached
 * edits when the window closes without being accepted. Both mayLeaveRecord and done post the open
 * cell first, so a value still sitting in a cell editor either counts as a change or is dropped
 * along with the rest.
 */
#include "widgets/editor_dialog.h"

#include "data/messenger.h"
#include "data/record_set.h"
#include "widgets/data_grid.h"
#include "widgets/key_rules.h"
#include "widgets/record_navigator.h"

#include <QAbstractButton>

EditorDialog::EditorDialog(Messenger& messenger, QWidget* parent)
    : QDialog(parent), m_messenger(messenger), m_keys(nullptr)
{
}

EditorDialog::~EditorDialog() = default;

void EditorDialog::setUpEditor(QAbstractButton* saveButton, QAbstractButton* cancelButton)
{
    // This must run before keys() is used, because keys() dereferences m_keys without checking it.
    m_keys = new KeyRules(this);
    m_keys->setSaveButton(saveButton);
    m_keys->setCancelButton(cancelButton);
    connect(saveButton, &QAbstractButton::clicked, this, [this] { save(); });
    connect(cancelButton, &QAbstractButton::clicked, this, &QDialog::reject);
}

void EditorDialog::setLinesGrid(DataGrid* grid)
{
    m_linesGrid = grid;
}

void EditorDialog::setNavigator(RecordNavigator* navigator, bool askBeforeLeaving)
{
    m_navigator = navigator;
    // Without the check the navigator keeps whatever leave check it already had.
    if (askBeforeLeaving)
        navigator->setLeaveCheck([this] { return mayLeaveRecord(); });
}

RecordSet* EditorDialog::lines() const
{
    return m_linesGrid ? m_linesGrid->recordSet() : nullptr;
}

bool EditorDialog::commitGridEdit()
{
    return m_linesGrid && m_linesGrid->commitEdit();
}

bool EditorDialog::mayLeaveRecord()
{
    // The cell is posted first so that hasUnsavedChanges sees its value; the result is ignored
    // because having no open cell is no reason to stay.
    commitGridEdit();
    if (hasUnsavedChanges() && !m_messenger.ask(discardChangesQuestion()))
        return false;
    discardLineEdits();
    return true;
}

void EditorDialog::discardLineEdits()
{
    if (RecordSet* cached = lines())
        cached->cancelUpdates();
}

void EditorDialog::done(int result)
{
    // An accepted close keeps the lines' cache; any other result posts the open cell and then
    // cancels the cache, and closing() runs in both cases.
    if (result != QDialog::Accepted) {
        // Whatever was typed into the lines goes with the window.
        commitGridEdit();
        discardLineEdits();
    }
    closing();
    QDialog::done(result);
}
