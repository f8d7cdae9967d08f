/*
 * Drives the first, prior, next and last buttons over a RecordSet. The constructor connects each
 * button it is given to move with that button's step. setRecords connects the record set's
 * current-row, reset, layout and row-count signals to update, which enables the buttons. move asks
 * target for the destination row, then consults the leave check, makes that row current and emits
 * moved.
 */
#include "widgets/record_navigator.h"

#include "data/record_set.h"

#include <QAbstractButton>

RecordNavigator::RecordNavigator(const Buttons& buttons, QObject* parent) : QObject(parent), m_buttons(buttons)
{
    const std::pair<QAbstractButton*, Move> moves[] = {
        {buttons.first, Move::First}, {buttons.prior, Move::Prior}, {buttons.next, Move::Next}, {buttons.last, Move::Last}};
    // A null button is skipped, so a window may show only some of the four.
    for (const auto& [button, step] : moves) {
        if (button)
            connect(button, &QAbstractButton::clicked, this, [this, step = step] { move(step); });
    }
}

void RecordNavigator::setRecords(RecordSet* records)
{
    // Detaches from the previous record set so that its signals no longer reach update.
    if (m_records)
        disconnect(m_records, nullptr, this, nullptr);
    m_records = records;
    if (records) {
        // The buttons follow the list however its current row changes.
        connect(records, &RecordSet::currentRowChanged, this, &RecordNavigator::update);
        connect(records, &QAbstractItemModel::modelReset, this, &RecordNavigator::update);
        connect(records, &QAbstractItemModel::layoutChanged, this, &RecordNavigator::update);
        for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
            connect(records, signal, this, &RecordNavigator::update);
    }
    // Also runs for a null record set, which disables every button.
    update();
}

int RecordNavigator::target(RecordSet& records, Move move)
{
    if (!records.isOpen() || records.rowCount() == 0)
        return -1;
    int row = records.currentRow();
    switch (move) {
    case Move::First:
        row = 0;
        break;
    case Move::Last:
        // Everything is read first, so that the last row is the real last row and not the last one
        // read so far.
        records.fetchAll();
        row = records.rowCount() - 1;
        break;
    case Move::Prior:
    case Move::Next:
        // The enum values of Prior and Next are the row step. For example, current row 4 with Next
        // gives 5. With no current row (-1), Next gives 0 and Prior gives -2, which is then
        // rejected.
        row += int(move);
        // Stepping past the rows read so far reads one more batch, which may bring the new row
        // into range.
        if (row >= records.rowCount() && records.canFetchMore(QModelIndex()))
            records.fetchMore(QModelIndex());
        break;
    }
    return row >= 0 && row < records.rowCount() ? row : -1;
}

bool RecordNavigator::move(Move move)
{
    if (!m_records)
        return false;
    const int row = target(*m_records, move);
    // The leave check is consulted only when the move leads to a row. After a refusal, update
    // brings the buttons back in line with the unchanged row.
    if (row < 0 || (m_leaveCheck && !m_leaveCheck())) {
        update();
        return false;
    }
    m_records->setCurrentRow(row);
    update();
    Q_EMIT moved(row);
    return true;
}

void RecordNavigator::update()
{
    const int row = m_records && m_records->isOpen() ? m_records->currentRow() : -1;
    // Next and last stay enabled while a later row has been read or more rows can still be
    // fetched. With no current row, all four buttons are disabled.
    const bool more =
        row >= 0 && (row < m_records->rowCount() - 1 || m_records->canFetchMore(QModelIndex()));
    for (QAbstractButton* back : {m_buttons.first, m_buttons.prior}) {
        if (back)
            back->setEnabled(row > 0);
    }
    for (QAbstractButton* on : {m_buttons.next, m_buttons.last}) {
        if (on)
            on->setEnabled(more);
    }
}
