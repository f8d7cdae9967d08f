#pragma once

#include <QObject>
#include <QTimer>

class QTextStream;

// `corvalin --self-test`: the program starts as usual, and the first modal window decides. The
// login window means the installation works: it is closed and the check has passed. Any other
// (a message, the database folder dialog) is written to standard error and closed, and the check
// has failed. Without any modal window within a minute, the program ends with a failure.
class SelfTest : public QObject {
public:
    explicit SelfTest(QTextStream& err);

    bool passed() const { return m_reachedLogin && !m_sawOther; }

private:
    void poll();

    QTextStream& m_err;
    QTimer m_poll;
    int m_polls = 0;
    bool m_reachedLogin = false;
    bool m_sawOther = false;
};
