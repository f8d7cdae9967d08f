#pragma once

#include <QtGlobal>

// What the reminder window needs from the main window to open an order from its lists. The main
// window implements it; the reminder window never reaches into the main window otherwise.
class ReminderOpener {
public:
    virtual ~ReminderOpener() = default;

    // Makes the order with this F_ID the current row of the main customer list; false when the
    // list does not hold it (filtered out there, say).
    virtual bool locateOrder(qint64 id) = 0;
    // True when the operator may edit orders: the edit command Action202 "修改" is visible.
    virtual bool mayEditOrders() const = 0;
    // Opens the current order of the main list in the order editor (what Action202 does).
    virtual void editCurrentOrder() = 0;
};
