#pragma once

#include <QDate>

class Dialect;
class SqlCondition;
struct StatStatement;

// The periodic-maintenance rule, one implementation for the maintenance statistics and the
// reminder window. An order is due for maintenance in a month when its maintenance base date
// F_awokeDate (the order editor's "起始提醒时间：") is set, that is later than 1901-08-14, and the
// number of calendar months from that date to the month is a non-zero multiple of the period N.
// Only year and month count, not the day; a base date after the month gives a negative count,
// which is due too (N = 3 in May 2024: February 2024, November 2023 and August 2024 are due, May
// 2024 is not). N is the login's maintenance reminder period.
class MaintenanceRule {
public:
    // The date that stands for the chosen month: its 2nd day.
    static QDate referenceDate(const QDate& month);
    // The period applied: whole months, anything below 1 counts as 1.
    static int period(int months);

    // Every column of t_client and F_num, the number of months, for the due orders among those
    // `orders` lets through (a condition on the alias c; empty for every order). The statement
    // has no order: callers set StatStatement::orderBy on the alias "due".
    static StatStatement dueOrders(const Dialect& dialect, const QDate& month, int periodMonths,
                                   const SqlCondition& orders);
};
