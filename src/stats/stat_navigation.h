#pragma once

#include <QtGlobal>

// The navigation of a statistics window's toolbar: which of "首项", "前项", "后项", "末项" are
// enabled, the current row, and the result's beginning and end marks that decide them.
//
// The beginning mark stands right after a Query, after First, and after a Prior that tried to
// pass the first row; the end mark after Last and after a Next that tried to pass the last row;
// any successful move clears both. Prior at the beginning mark disables First and Prior without
// moving; Next at the end mark disables Next and Last. So Prior right after a Query disables
// First and Prior at once, while Prior on the first row reached by stepping back changes
// nothing visible the first time and disables them the second time. Moving in the grid moves
// the row (clearing the marks) but leaves the buttons as they are.
//
// With toolbar gating the four buttons and print, design and export start disabled and are
// enabled by every Query; without it they start enabled and a Query leaves them as the last
// command set them. Before the first Query (or after one that failed) there is no result and
// the buttons move nothing.
class StatNavigation {
public:
    enum class Button { First, Prior, Next, Last };

    explicit StatNavigation(bool gating);

    // A Query opened `rows` rows (the first row current), or failed.
    void queried(qint64 rows);
    void queryFailed();

    // The buttons: each returns the row to make current (-1 when there is none).
    int first();
    int prior();
    int next();
    int last();
    // The user chose a row in the grid.
    void gridMoved(int row);

    bool isEnabled(Button button) const;
    // tbPrint, tbSet, tbExpert.
    bool outputEnabled() const { return m_outputEnabled; }
    int currentRow() const { return m_row; }
    bool atBeginning() const { return m_beginning; }
    bool atEnd() const { return m_end; }

private:
    void enable(Button button, bool on);
    bool hasResult() const { return m_rows >= 0; }

    bool m_gating;
    bool m_enabled[4];
    bool m_outputEnabled;
    qint64 m_rows = -1; // no result yet
    int m_row = -1;
    bool m_beginning = false;
    bool m_end = false;
};
