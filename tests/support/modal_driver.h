#pragma once

// Drives a modal dialog from a test: the action runs on the dialog once it is open, while the
// code under test waits in exec().
//
//   const auto picker = whenModalOpens([](QWidget* modal) { ... });
//   window->pickSomething(); // opens the dialog
//
// The driver fails the test when the dialog has not opened by the time the driver goes out of
// scope, or within the time limit; either way it disarms itself, so that it never acts on a
// dialog of a later step or test.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <source_location>

class [[nodiscard]] ModalDriver {
public:
    static constexpr int kTimeLimitMs = 15000;

    ModalDriver(std::function<void(QWidget*)> action, std::source_location where)
        : m_state(std::make_shared<State>())
    {
        m_state->where = where;
        m_state->clock.start();
        m_state->timer.setInterval(10);
        QObject::connect(&m_state->timer, &QTimer::timeout,
                         [state = std::weak_ptr<State>(m_state), action = std::move(action)] {
                             const auto alive = state.lock();
                             if (alive)
                                 poll(*alive, action);
                         });
        m_state->timer.start();
    }
    ~ModalDriver()
    {
        m_state->timer.stop();
        if (!m_state->ran && !m_state->expired)
            ADD_FAILURE_AT(m_state->where.file_name(), int(m_state->where.line()))
                << "the dialog this step waits for never opened";
    }
    ModalDriver(const ModalDriver&) = delete;
    ModalDriver& operator=(const ModalDriver&) = delete;

    bool ran() const { return m_state->ran; }

private:
    struct State {
        QTimer timer;
        QElapsedTimer clock;
        std::source_location where;
        bool ran = false;
        bool expired = false;
    };

    static void poll(State& state, const std::function<void(QWidget*)>& action)
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) {
            if (state.clock.elapsed() > kTimeLimitMs) {
                state.timer.stop();
                state.expired = true;
                ADD_FAILURE_AT(state.where.file_name(), int(state.where.line()))
                    << "no dialog opened within " << kTimeLimitMs << " ms";
            }
            return;
        }
        state.timer.stop();
        state.ran = true;
        // Keys and focus checks need the dialog to be the active window, which a loaded
        // machine may not have made it yet.
        QApplication::setActiveWindow(modal);
        action(modal);
    }

    std::shared_ptr<State> m_state;
};

inline ModalDriver whenModalOpens(std::function<void(QWidget*)> action,
                                  std::source_location where = std::source_location::current())
{
    return ModalDriver(std::move(action), where);
}
