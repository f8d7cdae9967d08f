#include "widgets/key_rules.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QChildEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

// The nearest widget of the type from the target up to (not beyond) the window.
template <typename T> T* enclosing(QWidget* target, const QWidget* window)
{
    for (QWidget* widget = target; widget; widget = widget->parentWidget()) {
        if (auto* found = qobject_cast<T*>(widget))
            return found;
        if (widget == window)
            break;
    }
    return nullptr;
}

bool isEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

KeyRules::KeyRules(QWidget* window) : QObject(window), m_window(window)
{
    watch(window);
}

void KeyRules::hookGrid(QAbstractItemView* grid, GridHook hook)
{
    m_gridHooks.insert(grid, std::move(hook));
}

void KeyRules::addKey(QKeyCombination keys, std::function<void()> action)
{
    m_keys.append({keys, std::move(action)});
}

void KeyRules::moveOn()
{
    // What Tab does: the window moves the focus on from the control that has it.
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(m_window, &tab);
}

void KeyRules::watch(QWidget* widget)
{
    widget->installEventFilter(this);
    for (QWidget* child : widget->findChildren<QWidget*>())
        child->installEventFilter(this);
}

bool KeyRules::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ChildAdded: {
        // Controls made later (cell editors, pop-ups) follow the rules too.
        QObject* child = static_cast<QChildEvent*>(event)->child();
        if (child->isWidgetType())
            child->installEventFilter(this);
        return false;
    }
    case QEvent::KeyRelease:
        // The key pressed before is done with.
        m_pressed = nullptr;
        return false;
    case QEvent::KeyPress: {
        auto* target = qobject_cast<QWidget*>(watched);
        // Dialogs opened over the window and pop-up lists keep their own keys.
        if (!target || target->window() != m_window || !m_window->isVisible())
            return false;
        return keyPressed(target, *static_cast<QKeyEvent*>(event));
    }
    default:
        return false;
    }
}

bool KeyRules::keyPressed(QWidget* target, const QKeyEvent& event)
{
    // A key a control did not use comes on to its parents: the rules judge it by the control it
    // was pressed in, and act on it once.
    const bool passedOn = &event == m_pressed && m_pressedIn && m_pressedIn != target;
    if (!passedOn) {
        m_pressed = &event;
        m_pressedIn = target;
    }
    QWidget* origin = passedOn ? m_pressedIn.data() : target;
    const int key = event.key();
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    for (const Key& own : m_keys) {
        if (!passedOn && own.keys.key() == key && own.keys.keyboardModifiers() == modifiers) {
            own.action();
            return true;
        }
    }
    if (m_save && !passedOn && key == Qt::Key_S && modifiers == Qt::ControlModifier) {
        if (m_save->isEnabled() && m_save->isVisible())
            m_save->click();
        return true;
    }
    if (key == Qt::Key_Escape && modifiers == Qt::NoModifier) {
        // A cell being edited takes back that cell only.
        if (QAbstractItemView* view = enclosing<QAbstractItemView>(origin, m_window);
            view && view->viewport()->isAncestorOf(origin))
            return false;
        if (!m_cancel)
            return false;
        if (m_cancel->isEnabled())
            m_cancel->click();
        return true;
    }
    if (isEnter(key))
        return enterPressed(target, origin, key, modifiers);
    return false;
}

bool KeyRules::enterPressed(QWidget* target, QWidget* origin, int key, Qt::KeyboardModifiers modifiers)
{
    for (QWidget* control : std::as_const(m_leftAlone)) {
        if (control == origin || control->isAncestorOf(origin))
            return false;
    }
    if (QAbstractItemView* view = enclosing<QAbstractItemView>(origin, m_window)) {
        if (const auto hook = m_gridHooks.constFind(view); hook != m_gridHooks.cend())
            return origin == target && (*hook)(key, modifiers);
        // The grid has Enter first, for its cells.
        if (origin == target)
            return false;
    }
    if (modifiers != Qt::NoModifier)
        return false;
    // Multi-line text takes Enter as a new line, an open list as its choice.
    if (enclosing<QPlainTextEdit>(origin, m_window) || enclosing<QTextEdit>(origin, m_window))
        return false;
    if (QComboBox* combo = enclosing<QComboBox>(origin, m_window); combo && combo->view()->isVisible())
        return false;
    moveOn();
    return true;
}
