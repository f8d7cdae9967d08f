/*
 * Lets an editor window choose or add a name of one t_code type through a RecordSet on that table.
 * enter() reads the type's non-blank names sorted by name and makes current the one matching the
 * drop-down's text. filter() rereads the rows in entry order, narrowed by a contains pattern.
 * add() writes a new row at once and sets m_added. finish() uses m_added to decide whether to
 * reread the distinct names for the caller's drop-down, and on acceptance it adds the chosen name
 * to select.
 */
#include "reference/code_picker.h"

#include "data/data_module.h"
#include "data/database.h"
#include "data/messenger.h"
#include "data/record_set.h"
#include "data/sql_condition.h"
#include "data/value_list.h"
#include "reference/code_list_source.h"

namespace {

const QString kName = QStringLiteral("F_name");

} // namespace

CodePicker::CodePicker(DataModule& data, const QString& type)
    : m_data(data), m_type(type), m_records(std::make_unique<RecordSet>())
{
    m_records->setUpdateTable(QStringLiteral("t_code"));
}

CodePicker::~CodePicker() = default;

bool CodePicker::enter(const QString& comboText)
{
    // Cleared on every entry, so each opening starts with no added name.
    m_added = false;
    if (!m_data.services().openQuery(
            *m_records,
            QStringLiteral(
                "select F_name, F_type from t_code where trim(F_name) <> '' and F_type = ? order by F_name"),
            {m_type}))
        return false;
    RecordSet& rows = *m_records;
    rows.fetchAll();
    const QString wanted = comboText.trimmed();
    for (int row = 0; row < rows.rowCount(); ++row) {
        // The first match found wins; when nothing matches, no row is made current here.
        if (rows.value(row, kName).toString().trimmed().compare(wanted, Qt::CaseInsensitive) == 0) {
            rows.setCurrentRow(row);
            break;
        }
    }
    return true;
}

bool CodePicker::filter(const QString& text)
{
    SqlCondition where;
    where.add(QStringLiteral("F_type = ?"), {m_type});
    // Blank text leaves only the type condition, which shows every row, blank names included.
    if (!text.trimmed().isEmpty())
        where.add(QStringLiteral("F_name") + SqlCondition::likeClause(m_data.db().dialect()),
                  {SqlCondition::typedPattern(SqlCondition::contains(text))});
    return m_data.services().openQuery(*m_records,
                                       QStringLiteral("select F_name, F_type from t_code") + where.clause() +
                                           QStringLiteral(" order by F_ID"),
                                       where.values());
}

bool CodePicker::add(const QString& name)
{
    RecordSet& rows = *m_records;
    // Refused before any row is appended, so nothing is cached or written.
    if (name.trimmed().isEmpty())
        return false;
    // One row, one statement: nothing else is pending in the picker.
    const int row = rows.appendRow();
    if (row < 0 || !rows.setValue(row, kName, name) ||
        !rows.setValue(row, QStringLiteral("F_type"), m_type) || !rows.applyUpdates()) {
        // Removes the appended row again, so the list shows nothing that failed to be written.
        rows.cancelUpdates();
        m_data.messenger().error(addFailedMessage());
        return false;
    }
    rows.acceptUpdates();
    rows.setCurrentRow(row);
    m_added = true;
    return true;
}

QString CodePicker::chosenName() const
{
    return m_records->current(kName).toString();
}

CodePicker::ComboUpdate CodePicker::finish(bool accepted)
{
    ComboUpdate update;
    if (m_added) {
        const SqlStatement names = CodeListSource::distinctNames(m_type);
        // A failed read keeps the drop-down's items rather than emptying it.
        if (auto items =
                ValueList::read(m_data.db(), names.sql, names.values, ValueList::Order::AsQueried, nullptr)) {
            update.refill = true;
            update.items = std::move(*items);
        } else {
            m_data.messenger().error(DataServices::failureMessage());
        }
    }
    if (accepted) {
        update.select = true;
        // Taken from the current row, which add() moves to the newly added name.
        update.chosen = chosenName();
    }
    return update;
}
