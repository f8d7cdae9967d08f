/*
 * Records each message in order and answers questions from the queued replies, falling back to the
 * default answer once the queue is empty.
 */
#include "support/scripted_messenger.h"

#include <QStringList>

int ScriptedMessenger::show(const QString& text, Kind kind)
{
    m_messages.append({text, kind});
    if (kind != Question)
        return 0;
    return m_answers.isEmpty() ? m_defaultAnswer : m_answers.dequeue();
}

QStringList ScriptedMessenger::texts() const
{
    QStringList result;
    for (const Message& m : m_messages)
        result << m.text;
    return result;
}
