/*
 * Keeps one t_code list at a time, the rows of the current tab's type, in a RecordSet whose edits
 * stay cached until written, and switches between Browse and Editing state. open() or selectTab()
 * picks the tab and load() reads its rows; selectTab() and refresh() are refused while editing.
 * add() and edit() enter Editing. save() stamps every row with the tab's type and writes all
 * cached edits through writeEdits() in one transaction, while cancel() drops them. remove() works
 * only in Browse state and writes its deletion at once through the same writeEdits().
 */
#include "reference/code_list_editor.h"

#include "data/data_module.h"
#include "data/database.h"
#include "data/messenger.h"
#include "data/record_set.h"
#include "reference/code_list_tab.h"

namespace {

const QString kName = QStringLiteral("F_name");
const QString kType = QStringLiteral("F_type");

} // namespace

CodeListEditor::CodeListEditor(DataModule& data) : m_data(data), m_records(std::make_unique<RecordSet>())
{
    // applyUpdates() writes the cached edits back to t_code.
    m_records->setUpdateTable(QStringLiteral("t_code"));
}

CodeListEditor::~CodeListEditor() = default;

const CodeListTab& CodeListEditor::tab() const
{
    return CodeListTab::all().at(m_tab);
}

QString CodeListEditor::type() const
{
    return tab().type();
}

bool CodeListEditor::load()
{
    return m_data.services().openQuery(
        *m_records,
        QStringLiteral("select F_ID, F_code, F_name, F_type from t_code where F_type = ? order by F_ID"),
        {type()});
}

bool CodeListEditor::open()
{
    m_tab = 0;
    m_state = State::Browse;
    return load();
}

bool CodeListEditor::selectTab(int index)
{
    if (m_state != State::Browse || index < 0 || index >= CodeListTab::all().size())
        return false;
    // The tab changes before the read, so the new tab is still current after a failed load;
    // CodeListWindow::showTab relies on this.
    m_tab = index;
    return load();
}

bool CodeListEditor::refresh()
{
    if (m_state != State::Browse)
        return false;
    return load();
}

CodeListEditor::Commands CodeListEditor::commands() const
{
    const bool browsing = m_state == State::Browse;
    Commands c;
    // The two groups are complementary: Browse enables the browsing commands and tabs, and Editing
    // enables only save, cancel and grid editing.
    c.add = c.edit = c.remove = c.print = c.refresh = c.exit = c.tabs = browsing;
    c.save = c.cancel = c.gridEditable = !browsing;
    return c;
}

bool CodeListEditor::hasPendingChanges() const
{
    return m_records->hasPendingUpdates();
}

int CodeListEditor::add()
{
    if (!m_records->isOpen())
        return -1;
    m_state = State::Editing;
    return m_records->appendRow();
}

bool CodeListEditor::edit()
{
    // A second edit() while already editing succeeds without any message.
    if (m_state == State::Editing)
        return true;
    if (m_records->rowCount() == 0) {
        m_data.messenger().error(emptyEditMessage());
        return false;
    }
    m_state = State::Editing;
    return true;
}

bool CodeListEditor::save()
{
    if (m_state != State::Editing)
        return false;
    RecordSet& rows = *m_records;
    const QString ownType = type();
    // Fetched first so that rowCount() in the loop below covers the whole list.
    rows.fetchAll();
    for (int row = 0; row < rows.rowCount(); ++row) {
        // Every row is stamped, changed or not, so a row stored as "pstype" is rewritten as
        // "PStype", the type of the TPStype tab.
        rows.setValue(row, kType, ownType);
        // A row left blank is kept as an empty name rather than no name at all.
        if (rows.value(row, kName).isNull())
            rows.setValue(row, kName, QString(""));
    }
    // On failure the state stays Editing and the cached edits stay, so the user can try again or
    // cancel.
    if (!writeEdits()) {
        m_data.messenger().error(saveFailedMessage());
        return false;
    }
    m_state = State::Browse;
    return true;
}

void CodeListEditor::cancel()
{
    m_records->cancelUpdates();
    m_state = State::Browse;
}

bool CodeListEditor::remove()
{
    RecordSet& rows = *m_records;
    if (m_state != State::Browse)
        return false;
    if (rows.rowCount() == 0) {
        m_data.messenger().info(emptyDeleteMessage());
        return false;
    }
    // With no current row (-1) the first row is the one asked about and removed.
    const int row = rows.currentRow() >= 0 ? rows.currentRow() : 0;
    if (m_data.messenger().show(deleteQuestion(tab().caption, rows.value(row, kName).toString()),
                                Messenger::Question) == Messenger::No)
        return false;
    rows.removeRow(row);
    if (!writeEdits()) {
        // Undoes the cached removal, so the row is back in the list after a failed delete.
        rows.cancelUpdates();
        m_data.messenger().error(DataServices::deleteFailureMessage());
        return false;
    }
    return true;
}

bool CodeListEditor::writeEdits()
{
    // Rolled back before any message is shown, so that no lock is held while the user reads it.
    Transaction transaction(m_data.db());
    // Short-circuits: an inactive transaction skips applyUpdates(), and a failed apply skips
    // commit(); any of the three failures rolls back.
    if (!transaction.isActive() || !m_records->applyUpdates() || !transaction.commit()) {
        transaction.rollback();
        return false;
    }
    // The edits count as written only after the commit succeeded; on failure they stay pending.
    m_records->acceptUpdates();
    return true;
}
