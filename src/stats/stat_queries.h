#pragma once

#include "stats/stat_member.h"
#include "stats/stat_values.h"

class Dialect;
class SqlCondition;

// The statements of the statistics members and the pieces they share. Every value is bound:
// a filter's text becomes a LIKE pattern (a "%" or "_" the user types stays a wildcard, a
// quote is a quote), dates are bound as dates.
namespace StatQueries {

// "column >= ? AND column <= ?" with the range's bounds (ticked dates or the open range).
void addRange(SqlCondition& where, const QString& column, const StatValues::Range& range);
// The condition of one filter for its typed text; nothing when the text is blank. `repairSide`
// takes the filter's repair column where it has one (the wage statistics).
SqlCondition filterCondition(const StatFilter& filter, const QString& typed, const Dialect& dialect,
                             bool repairSide = false);
// Every filter with text, in the order of the member's table, then every radio group's item.
void addFilters(SqlCondition& where, const StatMember& member, const StatValues& values, const Dialect& dialect);
void addChoices(SqlCondition& where, const StatMember& member, const StatValues& values);

// TfrmBYdetailTJ: the orders due for periodic maintenance in the month (MaintenanceRule), with
// F_num, by setup date.
StatStatement maintenanceDue(const StatMember& member, const StatValues& values, const Dialect& dialect,
                             int reminderMonths);
// TfrmSPdetailTj: one row per goods line of the orders set up in the range, by setup date.
StatStatement goodsInstalled(const StatMember& member, const StatValues& values, const Dialect& dialect,
                             int reminderMonths);
// TfrmSPtotalTj: the same lines summed per goods and order attributes.
StatStatement goodsInstalledTotals(const StatMember& member, const StatValues& values, const Dialect& dialect,
                                   int reminderMonths);
// TfrmHFdetailTj: the return visits of the range with their customer, by visit date.
StatStatement visits(const StatMember& member, const StatValues& values, const Dialect& dialect,
                     int reminderMonths);
// TfrmFWitemDetailTJ: the return visits with their five charges, by visit date.
StatStatement visitCharges(const StatMember& member, const StatValues& values, const Dialect& dialect,
                           int reminderMonths);
// TfrmWXdetailTj: the repair orders (v_WXrec) of the three ranges, by report date.
StatStatement repairs(const StatMember& member, const StatValues& values, const Dialect& dialect,
                      int reminderMonths);
// TfrmWXtotalTJ: their charges and wages summed per service type, warranty, status, service
// staff, cause and wage recorder.
StatStatement repairTotals(const StatMember& member, const StatValues& values, const Dialect& dialect,
                           int reminderMonths);

// The five below are computed in one statement each (no table shared between workstations).
// TfrmKCHPdetailTJ: every catalogue item with its stock, stock value and its totals of receipts,
// returns and sales of served orders, by goods code.
StatStatement stockTotals(const StatMember& member, const StatValues& values, const Dialect& dialect,
                          int reminderMonths);
// TfrmHpJTHdetailTJ: every receipt (F_flag 1), return (2, negative) and line of a served order
// (3, negative, dated by the order's purchase date), newest first.
StatStatement stockMovements(const StatMember& member, const StatValues& values, const Dialect& dialect,
                             int reminderMonths);
// TfrmAZGtotalTj: the wages of orders (by setup date) and repairs (by visit date) summed per
// staff member, with the number of jobs, by staff name.
StatStatement wageTotals(const StatMember& member, const StatValues& values, const Dialect& dialect,
                         int reminderMonths);
// TfrmAZGdetailTj: the same wages per order code, staff member, attitude and service date, with
// the order's customer, by order code.
StatStatement wages(const StatMember& member, const StatValues& values, const Dialect& dialect, int reminderMonths);
// TfrmFWitemTotalTJ: the charges of the return visits in the range summed per item over the
// five slots, by item; empty slots make no row.
StatStatement chargeTotals(const StatMember& member, const StatValues& values, const Dialect& dialect,
                           int reminderMonths);

} // namespace StatQueries
