#pragma once

#include "data/grid_column.h"
#include "data/sql_statement.h"
#include "print/report_request.h"
#include "stats/stat_member.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class Database;
class Dialect;
class RecordSet;
struct LoginState;
struct StatValues;

// One statistics query, the same for the window and the command line: the statement of a
// member for the filter values, its rows and their count, the print caption, the grid columns.
class StatRun {
public:
    static constexpr qint64 SortedPlanLimit = 3000;

    // The member's statement; an empty one for a member whose computation is not available.
    // reminderMonths is the login's maintenance period (LoginState::reminderMonths).
    static StatStatement statement(const StatMember& member, const StatValues& values, const Dialect& dialect,
                                   int reminderMonths);

    // The Query: opens the member's rows into `records` and returns their number, for
    // countText(). Detail lists are counted and then read as the grid scrolls (more than
    // SortedPlanLimit rows in their order, StatStatement::inOrderSql); grouped results are read
    // once, whole. Nothing when a statement failed or the member is not available (`error` says
    // why); the record set is then closed.
    static std::optional<qint64> open(Database& db, const StatMember& member, const StatValues& values,
                                      int reminderMonths, RecordSet& records, QString* error = nullptr);
    // The totals of the result's columns `fields` over all its rows, computed by the engine, so
    // that the footer of a long list needs no reading of every row. Nothing when a field is no
    // plain column name or the statement failed (`error` says why).
    static std::optional<QList<double>> sums(Database& db, const StatMember& member, const StatValues& values,
                                             int reminderMonths, const QStringList& fields,
                                             QString* error = nullptr);
    // The third status panel: "记录数/25".
    static QString countText(qint64 rows);

    // The MemoDate text of a print ("安装日期：自 2024-05-01 至 2024-05-31", "保养月份：2024-05");
    // empty for the members that set none.
    static QString printLine(const StatMember& member, const StatValues& values);
    // What tbPrint hands to ReportService::print: the member's template, frDBDataSet1 tied to the
    // result (also as the report's own data source) and the MemoDate line. The service does
    // nothing for an empty result.
    static ReportRequest printRequest(const StatMember& member, const StatValues& values, RecordSet* records);
    // tbSet: the same without the caption and the emptiness test.
    static ReportRequest designRequest(const StatMember& member, RecordSet* records);

    // The items of a code-list box, read each time it receives focus: the names of the filter's
    // code list, blank ones left out. Nothing when the read failed (the box keeps its items).
    static SqlStatement listSource(const StatFilter& filter);
    static std::optional<QStringList> listItems(Database& db, const StatFilter& filter, QString* error = nullptr);

    // The grid's columns: the layout stored under the member's key, else its designed columns,
    // with the member's number formats applied. Nothing when the layout could not be read.
    static std::optional<QList<GridColumn>> columns(Database& db, const StatMember& member, const LoginState& login,
                                                    QString* error = nullptr);
    // The login's number formats on the columns, as the member applies them on opening: by the
    // grid kind's rules (GridFormats::kindForField), then on the named columns.
    static void applyFormats(const StatMember& member, const LoginState& login, QList<GridColumn>& columns);
};
