#pragma once

#include "data/grid_column.h"
#include "data/sql_statement.h"
#include "print/report_request.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

class DataModule;
class Database;
class Dialect;
class RecordSet;
class ReminderOpener;
struct LoginState;
struct ReminderSettings;

// What the reminder window's three panels hold.
struct ReminderValues {
    int installationDays = 1; // rseDate "提前 … 天"
    int repairDays = 1;       // rseDate1 "提前 … 天"
    QDate month;              // dtpDate2 "提醒 … 月" (format "yyyy-MM"): any day of the month

    // The opening values: the days from config.ini (clamped), the month of today.
    static ReminderValues opening(const ReminderSettings& settings, const QDate& today);
};

// The three lists of the business reminders TfrmAwokeGl ("业务提醒"): what is due soon. Every date
// comes from the caller's today, never from the clock; every value is bound.
//
// Window (about 775 x 492, fixed size, centred; modal; opened by Action402 and, when
// ReminderSettings::showsAtStart(), once after the main window's first show):
// - PageControl1 with one tab per list (Info: tab caption, panel label and unit, panel title, grid
//   DBGridEh1-3 over QryTable1-3, grid key). Spin edits rseDate and rseDate1 take 1 to 31, the month
//   picker dtpDate2 shows "yyyy-MM". Read-only grids with one footer row, as the layouts design it:
//   "合计" under 顾客姓名, the sum of 薪资 in the installation list and of the three charges in the
//   repair list; the maintenance list sums nothing, as it may hold every served customer and a sum
//   would read it whole.
// - Bottom row: CheckBox1 "每次启动弹出提醒窗口", btnRef "刷新(&R)", btnSet "报表设置", btnPrint "打印(&P)",
//   btnExport "导出(&E)", Button3 "关闭(&C)".
// - PopupMenu1 on the installation and maintenance grids: N1 "显示字段列表" (field chooser on the active
//   tab's grid), N2 "保存当前设置" (asks DataGridServices' "真的要保存当前网格设置吗？" and saves the active
//   tab's layout under its key on yes), N3 "定位到此记录" (openOrder() on the active tab's current row,
//   then the window closes whatever it found). The repair grid has no popup menu.
// Opening, in order: ReminderSettings::load() into CheckBox1, rseDate, rseDate1; dtpDate2 := today;
// open() every list; btnSet visible only when maySetUpReports(); the grids take columns().
// Changes: rseDate rebuilds the installation list, rseDate1 the repair list, dtpDate2 the
// maintenance list, each at once; btnRef rebuilds all three. A list that fails shows its message and
// stays empty; the others are unaffected.
// Rows: isDueToday() rows draw red text on the button-face colour. A double-click on the
// installation or maintenance list runs openOrder() on its current row; the window stays open.
// Print: ReportService::print(printRequest()) of the active tab (an empty list prints too); 报表设置:
// ReportService::design(designRequest()); export: the active tab's grid under Info::exportTitle.
// Closing (any close): ReminderSettings::save() of CheckBox1, rseDate and rseDate1.
class ReminderLists {
public:
    enum List { Installation = 0, Repair = 1, Maintenance = 2 };
    static constexpr int Count = 3;

    struct Info {
        QString tabCaption;   // " 安装派送提醒 "
        QString panelLabel;   // "提前" before the spin edit or month picker
        QString panelUnit;    // "天" after it
        QString title;        // the panel's title, "安装派送提醒"
        QString valueName;    // rseDate, rseDate1, dtpDate2
        QString gridName;     // DBGridEh1
        QString queryName;    // QryTable1
        QString gridKey;      // cfg_Grid key, "awokegl1"
        QString templateFile; // in Qr/, "frAwokeFx.frf"
        QString reportSource; // the template's data source, frDBDataSet1 or frDBDataSet2
        QString exportTitle;  // "安装派工提醒列表"
        bool redWhenDueToday = false;
        bool opensOrders = false; // double-click and the popup menu open the order of the row
    };
    static const Info& info(List list);

    // Installation and delivery orders with a fixed date (F_phoneYD "否", not left to a telephone
    // appointment), not served (F_status other than "已服务"), whose setup date lies from today to
    // `days` (clamped to 1..31) days after it, both included: every column of t_client and F_num,
    // the calendar days from today to the setup date; by setup date.
    static SqlStatement installations(const Dialect& dialect, const QDate& today, int days);
    // Repair orders not finished (F_WXflag other than 2) whose visit time F_SMtime lies from today
    // to `days` days after it: every column of v_WXrec and F_num, the days until the visit; by
    // visit time.
    static SqlStatement repairVisits(const Dialect& dialect, const QDate& today, int days);
    // Served orders (F_status "已服务") due for periodic maintenance in the month by MaintenanceRule
    // with the period `reminderMonths` (the login's): every column of t_client and F_num, the
    // months since the base date; in the order they were entered.
    static SqlStatement maintenanceDue(const Dialect& dialect, const QDate& month, int reminderMonths);
    static SqlStatement statement(List list, const Dialect& dialect, const ReminderValues& values,
                                  const QDate& today, int reminderMonths);

    // Builds and opens one list through DataServices::openQuery, with the login's reminder period;
    // a failure has shown DataServices::openFailureMessage() and leaves the list empty.
    static bool open(DataModule& data, List list, const ReminderValues& values, const QDate& today,
                     RecordSet& records);

    // The grid's columns: the layout stored under the list's key, else its designed columns, with
    // the login's money format and custom-field captions. Nothing when the layout could not be read.
    static std::optional<QList<GridColumn>> columns(Database& db, List list, const LoginState& login,
                                                    QString* error = nullptr);
    static void applyLogin(List list, const LoginState& login, QList<GridColumn>& columns);

    // A row drawn in red: F_num 0 (due today) in the installation and repair lists; never in the
    // maintenance list, whose month count is never 0.
    static bool isDueToday(List list, const QVariant& days);
    // "报表设置" shows only for the system operator "731".
    static bool maySetUpReports(const LoginState& login);
    // Opens the order of a row of a list that opens orders (F_ID of the row): located in the main
    // list and, when the operator may edit orders, opened in the order editor. True when opened;
    // nothing happens when the main list does not hold the order.
    static bool openOrder(List list, ReminderOpener& opener, const QVariant& id);

    // The active tab's template with its data source tied to the list. Printing does not test for
    // an empty list and sets no MemoDate.
    static ReportRequest printRequest(List list, RecordSet* records);
    static ReportRequest designRequest(List list, RecordSet* records);
};
