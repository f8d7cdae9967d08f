/*
 * Builds the three reminder lists: installations due, repair visits due and periodic maintenance
 * due. For each list, statement() assembles SQL and values from the dialect, the dates and the
 * settings, and open() runs it into a RecordSet through the data services. columns() takes the
 * stored grid layout, falls back to the designed one, and adapts formats and captions to the
 * login. info() is a fixed table, one row per list, read for grid keys, due-today colouring, order
 * opening and report requests. Installations and repairs share dueWithinDays() on their date
 * column; maintenance goes through MaintenanceRule.
 */
#include "stats/reminder_lists.h"

#include "data/custom_settings.h"
#include "data/data_module.h"
#include "data/data_services.h"
#include "data/database.h"
#include "data/dialect.h"
#include "data/grid_formats.h"
#include "data/grid_layout_seed.h"
#include "data/grid_layout_store.h"
#include "data/login_state.h"
#include "data/sql_condition.h"
#include "stats/maintenance_rule.h"
#include "stats/reminder_opener.h"
#include "stats/reminder_settings.h"
#include "stats/stat_member.h"

namespace {

// Installations leave out orders with this status; the maintenance list takes only orders that
// have it.
const QString kServed = QStringLiteral("已服务");
const QString kFixedDate = QStringLiteral("否"); // F_phoneYD: no telephone appointment
constexpr int kRepairFinished = 2;               // F_WXflag

// Every column of `table` (as `alias`) and F_num, the calendar days from today to the date column,
// for the rows whose date lies from today to `days` (clamped to 1..31) days after it and that meet
// the other conditions; by that date. The day count is only shown: the range is tested on the date
// itself, so that the date's index finds the few rows due instead of every row being counted.
SqlStatement dueWithinDays(const Dialect& dialect, const QString& table, const QString& alias,
                           const QString& dateColumn, const QDate& today, int days,
                           const SqlCondition& others)
{
    const QString date = alias + QLatin1Char('.') + dateColumn;
    const QString count = dialect.daysBetween(QStringLiteral("?"), date);
    SqlStatement statement;
    // Each "?" in the dialect's day-count expression is bound to today; these values come first
    // because the select list precedes the WHERE clause in the SQL text.
    for (qsizetype i = count.count(QLatin1Char('?')); i > 0; --i)
        statement.values << today;
    SqlCondition where;
    where.add(QStringLiteral("%1 >= ? AND %1 <= ?").arg(date),
              {today, today.addDays(ReminderSettings::clampDays(days))});
    where.add(others);
    // Rows with the same date are ordered by F_ID, so the order is the same on every run.
    statement.sql = QStringLiteral("SELECT %1.*, %2 AS F_num FROM %3 %1%4 ORDER BY %5, %1.F_ID")
                        .arg(alias, count, table, where.clause(), date);
    // The condition's values follow the day-count values, in the same order as their placeholders.
    statement.values << where.values();
    return statement;
}

} // namespace

ReminderValues ReminderValues::opening(const ReminderSettings& settings, const QDate& today)
{
    // The maintenance month starts as today.
    return {ReminderSettings::clampDays(settings.installationDays),
            ReminderSettings::clampDays(settings.repairDays), today};
}

const ReminderLists::Info& ReminderLists::info(List list)
{
    // The rows are indexed by the List value, so their order must follow the enum's values.
    static const Info lists[Count] = {
        {QStringLiteral(" 安装派送提醒 "), QStringLiteral("提前"), QStringLiteral("天"),
         QStringLiteral("安装派送提醒"), QStringLiteral("rseDate"), QStringLiteral("DBGridEh1"),
         QStringLiteral("QryTable1"), QStringLiteral("awokegl1"), QStringLiteral("frAwokeFx.frf"),
         QStringLiteral("frDBDataSet1"), QStringLiteral("安装派工提醒列表"), true, true},
        {QStringLiteral(" 售后维修提醒 "), QStringLiteral("提前"), QStringLiteral("天"),
         QStringLiteral("售后维修提醒"), QStringLiteral("rseDate1"), QStringLiteral("DBGridEh2"),
         QStringLiteral("QryTable2"), QStringLiteral("awokegl2"), QStringLiteral("frAwokeFx1.frf"),
         QStringLiteral("frDBDataSet2"), QStringLiteral("售后维修提醒列表"), true, false},
        {QStringLiteral("  周期保养提醒  "), QStringLiteral("提醒"), QStringLiteral("月"),
         QStringLiteral("周期保养提醒"), QStringLiteral("dtpDate2"), QStringLiteral("DBGridEh3"),
         QStringLiteral("QryTable3"), QStringLiteral("awokegl3"), QStringLiteral("frAwokeFx2.frf"),
         QStringLiteral("frDBDataSet2"), QStringLiteral("周期性保养提醒列表"), false, true},
    };
    return lists[list];
}

SqlStatement ReminderLists::installations(const Dialect& dialect, const QDate& today, int days)
{
    SqlCondition others;
    // Installations: orders whose F_phoneYD is kFixedDate and that have not been served, dated by
    // F_setupDate.
    others.add(QStringLiteral("c.F_phoneYD = ?"), {kFixedDate})
        .add(QStringLiteral("c.F_status <> ?"), {kServed});
    return dueWithinDays(dialect, QStringLiteral("t_client"), QStringLiteral("c"),
                         QStringLiteral("F_setupDate"), today, days, others);
}

SqlStatement ReminderLists::repairVisits(const Dialect& dialect, const QDate& today, int days)
{
    SqlCondition others;
    // Repairs: visit rows from v_WXrec whose F_WXflag is not kRepairFinished, dated by F_SMtime.
    others.add(QStringLiteral("w.F_WXflag <> ?"), {kRepairFinished});
    return dueWithinDays(dialect, QStringLiteral("v_WXrec"), QStringLiteral("w"), QStringLiteral("F_SMtime"),
                         today, days, others);
}

SqlStatement ReminderLists::maintenanceDue(const Dialect& dialect, const QDate& month, int reminderMonths)
{
    SqlCondition served;
    served.add(QStringLiteral("c.F_status = ?"), {kServed});
    // Only served orders are tested against the maintenance period.
    StatStatement due = MaintenanceRule::dueOrders(dialect, month, reminderMonths, served);
    due.orderBy = QStringLiteral("due.F_ID");
    // Nearly every order is served and has a base date: the orders are read in their stored order,
    // first rows at once, rather than found through the status index and sorted.
    return {due.inOrderListSql(), due.values};
}

SqlStatement ReminderLists::statement(List list, const Dialect& dialect, const ReminderValues& values,
                                      const QDate& today, int reminderMonths)
{
    switch (list) {
    case Installation:
        return installations(dialect, today, values.installationDays);
    case Repair:
        return repairVisits(dialect, today, values.repairDays);
    case Maintenance:
        return maintenanceDue(dialect, values.month, reminderMonths);
    }
    // A value outside the enum gives an empty statement.
    return {};
}

bool ReminderLists::open(DataModule& data, List list, const ReminderValues& values, const QDate& today,
                         RecordSet& records)
{
    // The login's reminder period is passed each time but only the maintenance list uses it.
    const SqlStatement query =
        statement(list, data.db().dialect(), values, today, data.login().reminderMonths);
    return data.services().openQuery(records, query.sql, query.values);
}

std::optional<QList<GridColumn>> ReminderLists::columns(Database& db, List list, const LoginState& login,
                                                        QString* error)
{
    const QString key = info(list).gridKey;
    auto stored = GridLayoutStore::load(db, key, error);
    if (!stored)
        return std::nullopt;
    // A failed load returns nothing; a stored layout that is empty falls back to the designed
    // columns.
    QList<GridColumn> columns = stored->isEmpty() ? GridLayoutSeed::designedColumns(key) : *stored;
    applyLogin(list, login, columns);
    return columns;
}

void ReminderLists::applyLogin(List list, const LoginState& login, QList<GridColumn>& columns)
{
    for (GridColumn& column : columns) {
        // Repairs: every charge in the money format; orders: the installer's wage, as the main list.
        const bool money =
            list == Repair ? GridFormats::kindForField(column.fieldName, 2) == GridFormats::Money
                           : column.fieldName.compare(QLatin1String("F_FWprice"), Qt::CaseInsensitive) == 0;
        if (money)
            column.displayFormat = GridFormats::format(login, GridFormats::Money);
    }
    if (list != Repair)
        CustomSettings::applyFieldCaptions(login.customValues, columns);
}

bool ReminderLists::isDueToday(List list, const QVariant& days)
{
    bool ok = false;
    // A day count that is not a number, or any count other than 0, never marks a row red.
    const int value = days.toInt(&ok);
    return info(list).redWhenDueToday && ok && value == 0;
}

bool ReminderLists::maySetUpReports(const LoginState& login)
{
    // Whitespace and letter case in the operator code are ignored in the comparison.
    return login.operatorCode.trimmed().toLower() == LoginState::superuserCode();
}

bool ReminderLists::openOrder(List list, ReminderOpener& opener, const QVariant& id)
{
    bool ok = false;
    const qint64 orderId = id.toLongLong(&ok);
    // The checks stop at the first failure: the order is located only when the list opens orders
    // and the id converts, and edit rights are checked only after the order is found.
    if (!info(list).opensOrders || !ok || !opener.locateOrder(orderId) || !opener.mayEditOrders())
        return false;
    opener.editCurrentOrder();
    return true;
}

ReportRequest ReminderLists::designRequest(List list, RecordSet* records)
{
    ReportRequest request;
    request.templateName = info(list).templateFile;
    request.ties << ReportRequest::Tie{info(list).reportSource, records};
    request.reportDataSource = info(list).reportSource;
    // printRequest returns this same request, so printing has testEmpty switched off as well.
    request.testEmpty = false;
    return request;
}

ReportRequest ReminderLists::printRequest(List list, RecordSet* records)
{
    return designRequest(list, records);
}
