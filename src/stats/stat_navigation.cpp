/*
 * Keeps a statistics window's row navigation as a small state machine: a row count, a current row,
 * beginning and end marks, and an array of button states indexed by Button. queried() or
 * queryFailed() must report each Query result before the buttons can move anything; until then
 * every button method returns the row unchanged.
 */
#include "stats/stat_navigation.h"

StatNavigation::StatNavigation(bool gating)
    : m_gating(gating), m_enabled{!gating, !gating, !gating, !gating}, m_outputEnabled(!gating)
{
}

void StatNavigation::enable(Button button, bool on)
{
    m_enabled[int(button)] = on;
}

bool StatNavigation::isEnabled(Button button) const
{
    return m_enabled[int(button)];
}

void StatNavigation::queried(qint64 rows)
{
    // Called first so that the gated buttons are enabled and the old marks cleared before the new
    // count is set. A negative count is clamped to 0, and an empty result then has row -1 with
    // both marks set.
    queryFailed();
    m_rows = qMax<qint64>(0, rows);
    m_row = m_rows > 0 ? 0 : -1;
    m_beginning = true;
    m_end = m_rows == 0;
}

void StatNavigation::queryFailed()
{
    // The gated buttons are enabled before the statement runs.
    if (m_gating) {
        for (bool& on : m_enabled)
            on = true;
        m_outputEnabled = true;
    }
    m_rows = -1;
    m_row = -1;
    m_beginning = m_end = false;
}

int StatNavigation::first()
{
    if (!hasResult())
        return m_row;
    m_row = m_rows > 0 ? 0 : -1;
    m_beginning = true;
    m_end = m_rows == 0;
    enable(Button::First, false);
    enable(Button::Prior, false);
    enable(Button::Next, true);
    enable(Button::Last, true);
    return m_row;
}

int StatNavigation::prior()
{
    if (!hasResult())
        return m_row;
    if (m_beginning) {
        enable(Button::First, false);
        enable(Button::Prior, false);
    } else if (m_row > 0) {
        --m_row;
        m_end = false;
    } else {
        m_beginning = true;
    }
    enable(Button::Next, true);
    enable(Button::Last, true);
    return m_row;
}

int StatNavigation::next()
{
    if (!hasResult())
        return m_row;
    if (m_end) {
        enable(Button::Next, false);
        enable(Button::Last, false);
    } else if (m_row + 1 < m_rows) {
        ++m_row;
        m_beginning = false;
    } else {
        m_end = true;
    }
    enable(Button::First, true);
    enable(Button::Prior, true);
    return m_row;
}

int StatNavigation::last()
{
    if (!hasResult())
        return m_row;
    // With zero rows this gives -1, and both marks stay set.
    m_row = int(m_rows) - 1;
    m_end = true;
    m_beginning = m_rows == 0;
    enable(Button::First, true);
    enable(Button::Prior, true);
    enable(Button::Next, false);
    enable(Button::Last, false);
    return m_row;
}

void StatNavigation::gridMoved(int row)
{
    // Rows outside the result and the current row itself are ignored, so clicking the current row
    // keeps the marks.
    if (!hasResult() || row == m_row || row < 0 || row >= m_rows)
        return;
    m_row = row;
    m_beginning = m_end = false;
}
