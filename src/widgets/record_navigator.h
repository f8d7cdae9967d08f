#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QAbstractButton;
class RecordSet;

// The four buttons that move through a list of records (first, prior, next, last), as editors
// and list windows show them. A move reads more of a lazily read list where it needs to; the
// buttons are enabled only where a move leads somewhere.
//
//   m_navigator = new RecordNavigator({ui.nbFirst, ui.nbPrior, ui.nbNext, ui.nbLast}, this);
//   m_navigator->setRecords(&orders);
//   m_navigator->setLeaveCheck([this] { return mayLeaveRecord(); });
//   connect(m_navigator, &RecordNavigator::moved, this, &OrderEditor::loadCurrentOrder);
class RecordNavigator : public QObject {
    Q_OBJECT
public:
    // The steps of the buttons: the first and last record, or one record back or on.
    enum class Move { First = -2, Prior = -1, Next = 1, Last = 2 };

    struct Buttons {
        QAbstractButton* first = nullptr;
        QAbstractButton* prior = nullptr;
        QAbstractButton* next = nullptr;
        QAbstractButton* last = nullptr;
    };

    RecordNavigator(const Buttons& buttons, QObject* parent);

    void setRecords(RecordSet* records);
    RecordSet* records() const { return m_records; }
    // Asked before a move that leads somewhere; false keeps the current record.
    void setLeaveCheck(std::function<bool()> check) { m_leaveCheck = std::move(check); }

    // Moves and makes the row current; false when the move led nowhere or was refused.
    bool move(Move move);
    // Enables the buttons by where the list's current row is.
    void update();

    // The row a move leads to (reading more of the list where needed); -1 when none.
    static int target(RecordSet& records, Move move);

Q_SIGNALS:
    // After a move, with the new current row.
    void moved(int row);

private:
    Buttons m_buttons;
    QPointer<RecordSet> m_records;
    std::function<bool()> m_leaveCheck;
};
