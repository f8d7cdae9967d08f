#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QAbstractItemView;
class QKeyEvent;

// The house keyboard rules of one window. They watch the window's own controls, those added
// later included (a grid's cell editor, a list's line edit), and never the whole application:
//   - Enter moves the focus to the next control as Tab does, except in multi-line text and in
//     a drop-down list that is open; Enter with Ctrl or Shift is left to the control. A grid
//     gets Enter first (for its cells) and the focus moves on when the grid does not use it,
//     unless the window hooks the grid's Enter (hookGrid) or leaves Enter to a control alone
//     (leaveEnterTo: the lists of a list window);
//   - Esc presses the cancel button; a grid cell being edited takes Esc back for itself;
//   - Ctrl+S presses the save button when it is shown and enabled;
//   - keys the window adds with addKey() (Ctrl+A, Ctrl+D ...) come before its controls.
// Without a cancel or save button those keys are left to the window.
//
//   auto* keys = new KeyRules(this);
//   keys->setSaveButton(ui.Button1);
//   keys->setCancelButton(ui.Button2);
//   keys->addKey(Qt::CTRL | Qt::Key_A, [this] { addLine(); });
class KeyRules : public QObject {
    Q_OBJECT
public:
    // A grid's own Enter (with any modifiers): true when the window handled it.
    using GridHook = std::function<bool(int key, Qt::KeyboardModifiers modifiers)>;

    // Watches the window and its controls; the rules live as long as the window.
    explicit KeyRules(QWidget* window);

    void setSaveButton(QAbstractButton* button) { m_save = button; }
    void setCancelButton(QAbstractButton* button) { m_cancel = button; }
    void hookGrid(QAbstractItemView* grid, GridHook hook);
    // Enter in the control (and inside it) is the control's alone: the focus stays.
    void leaveEnterTo(QWidget* control) { m_leftAlone.append(control); }
    void addKey(QKeyCombination keys, std::function<void()> action);

    // Moves the focus to the next control that takes it, as Tab does.
    void moveOn();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Key {
        QKeyCombination keys;
        std::function<void()> action;
    };

    void watch(QWidget* widget);
    bool keyPressed(QWidget* target, const QKeyEvent& event);
    bool enterPressed(QWidget* target, QWidget* origin, int key, Qt::KeyboardModifiers modifiers);

    QWidget* m_window;
    QAbstractButton* m_save = nullptr;
    QAbstractButton* m_cancel = nullptr;
    QHash<QAbstractItemView*, GridHook> m_gridHooks;
    QList<QWidget*> m_leftAlone;
    // The key press being passed from a control to its parents, and that control.
    const QKeyEvent* m_pressed = nullptr;
    QPointer<QWidget> m_pressedIn;
    QList<Key> m_keys;
};
