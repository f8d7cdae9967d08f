#pragma once

#include "data/messenger.h"

class QTextStream;

// Shows messages as lines on a stream (standard error for the subcommands). Nobody is there to
// answer a question, so it is written with the answer given in advance.
class ConsoleMessenger final : public Messenger {
public:
    explicit ConsoleMessenger(QTextStream& stream) : m_stream(stream) {}

    int show(const QString& text, Kind kind) override;
    void setAnswer(bool yes) { m_answer = yes ? Yes : No; }

private:
    QTextStream& m_stream;
    int m_answer = No;
};
