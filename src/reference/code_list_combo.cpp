/*
 * Keeps a combo box filled with the names of one code-list type. attach makes the helper a child
 * of the combo, so it is deleted with it, and fills it once. When refillOnFocus is set, the event
 * filter on the combo and on its line edit calls refill each time either gains focus.
 */
#include "reference/code_list_combo.h"

#include "data/data_module.h"
#include "data/data_services.h"
#include "data/messenger.h"
#include "reference/code_list_source.h"
#include "widgets/combo_items.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QSignalBlocker>

CodeListCombo::CodeListCombo(QComboBox* combo, DataModule& data, const QString& type, Options options)
    : QObject(combo), m_combo(combo), m_data(data), m_type(type), m_options(options)
{
    if (options.refillOnFocus) {
        combo->installEventFilter(this);
        if (QLineEdit* edit = combo->lineEdit())
            edit->installEventFilter(this);
    }
}

CodeListCombo* CodeListCombo::attach(QComboBox* combo, DataModule& data, const QString& type)
{
    return attach(combo, data, type, Options());
}

CodeListCombo* CodeListCombo::attach(QComboBox* combo, DataModule& data, const QString& type, Options options)
{
    auto* helper = new CodeListCombo(combo, data, type, options);
    helper->refill();
    return helper;
}

void CodeListCombo::refill()
{
    const SqlStatement source =
        m_options.allNames ? CodeListSource::names(m_type) : CodeListSource::distinctNames(m_type);
    const std::optional<QStringList> read =
        m_data.services().pickListValues(source.sql, source.values, nullptr);
    if (!read) {
        // The names read before stay offered; the failure is said as any failed read says it.
        m_data.messenger().error(DataServices::failureMessage());
        return;
    }
    QStringList items = *read; // the statements leave blank names out
    const QString shown = m_combo->currentText();
    // With signals blocked, refilling does not look like the user changing the selection or the
    // text.
    const QSignalBlocker quiet(m_combo);
    if (m_options.blankFirst)
        items.prepend(QString());
    if (m_combo->isEditable()) {
        ComboItems::fill(m_combo, items);
        // Setting index -1 and then the edit text restores exactly what was typed, even text
        // matching no name, without selecting an entry.
        m_combo->setCurrentIndex(-1);
        m_combo->setEditText(shown);
        return;
    }
    // A fixed list keeps a shown value the names lack by appending it: names A and B with C shown
    // become A, B, C with C selected. Empty shown text selects the blank entry when blankFirst is
    // set, and no entry otherwise.
    if (!shown.isEmpty() && !items.contains(shown))
        items << shown;
    ComboItems::fill(m_combo, items);
    m_combo->setCurrentIndex(int(items.indexOf(shown)));
}

bool CodeListCombo::eventFilter(QObject* watched, QEvent* event)
{
    // Opening the list itself moves the focus to its pop-up and back: no reason to read again.
    if (event->type() == QEvent::FocusIn && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
        refill();
    return QObject::eventFilter(watched, event);
}
