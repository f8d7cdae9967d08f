#pragma once

#include "data/messenger.h"

#include <QQueue>
#include <QStringList>

// Keeps every message a maintenance command's work shows, for the command's output, and answers
// its questions with the replies the command queued beforehand (no once they run out).
class CommandMessenger final : public Messenger {
public:
    int show(const QString& text, Kind kind) override
    {
        m_texts << text;
        if (kind != Question)
            return 0;
        return m_answers.isEmpty() ? No : m_answers.dequeue();
    }

    void answer(int reply) { m_answers.enqueue(reply); }
    const QStringList& texts() const { return m_texts; }
    void clear() { m_texts.clear(); }

private:
    QStringList m_texts;
    QQueue<int> m_answers;
};
