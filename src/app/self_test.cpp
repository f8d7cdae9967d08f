/*
 * Polls for the active modal window every 50 ms, dismissing each one and noting whether it was the
 * login window; passed() needs the login window and no other window before it.
 */
#include "app/self_test.h"

#include "data/subcommand.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTextStream>

#include <cstdlib>

namespace {
constexpr int kPollMs = 50;
// 60000 / 50 = 1200 empty polls in a row, about one minute.
constexpr int kGiveUpPolls = 60 * 1000 / kPollMs;
} // namespace

SelfTest::SelfTest(QTextStream& err) : m_err(err)
{
    // Modal windows run their own event loops, so the timer fires while one is open.
    connect(&m_poll, &QTimer::timeout, this, &SelfTest::poll);
    m_poll.start(kPollMs);
}

void SelfTest::poll()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) {
        if (++m_polls < kGiveUpPolls)
            return;
        m_err << QStringLiteral("corvalin: 一分钟内没有出现登录窗口") << Qt::endl;
        // _Exit ends the process at once, without destructors or atexit handlers.
        std::_Exit(ExitCode::Failure);
    }
    // The counter restarts at each modal window, so the minute counts from the last one.
    m_polls = 0;
    if (modal->objectName() == QLatin1String("TfrmOperLogin")) {
        m_reachedLogin = true;
        // Once the timer stops, later windows are no longer examined.
        m_poll.stop();
    } else {
        QString text = modal->windowTitle();
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            text += QStringLiteral("：") + box->text();
        m_err << QStringLiteral("corvalin: 登录之前出现了窗口“%1”").arg(text) << Qt::endl;
        m_sawOther = true;
    }
    // Dialogs are rejected so their exec returns as cancelled; other widgets are closed.
    if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->reject();
    else
        modal->close();
}
