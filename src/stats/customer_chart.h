#pragma once

#include "data/grid_column.h"
#include "print/report_request.h"
#include "stats/stat_values.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class Database;
class RecordSet;

// The customer statistics chart (TfrmCltStatCx "客户统计分析", Action401 "统计"): customers
// counted by a category, as a pie and as a list. The categories are the shop's: each row of
// cfg_stat names a statistic (F_Name) and holds its select (F_SQLtext), which returns one row per
// category with its text in F_name and its count in F_num and takes the dates as the named
// parameters :fromDate and :toDate (text yyyy-MM-dd). The select runs only as one read-only
// statement (StoredQuery).
//
// What the window does with this:
// - Opening: ListBox1 gets names() (the message DataServices::openFailureMessage() when they
//   cannot be read; the list stays empty); the third status panel customerCountText() (a failed
//   count shows DataServices::failureMessage() and leaves the number out); dtpfromDate and
//   dtptoDate openingDates(), both ticked; the chart shows defaultTitle() and no slices; the list
//   listColumns(QString()). Nothing runs yet.
// - A click on a name, and any change of either date picker while a name is selected, runs
//   run() with the selected name and the pickers; a date change without a selected name does
//   nothing. The list's columns become listColumns(name). On success the pie shows the slices
//   (one QPieSlice per Slice: value, markText() as its label, labels visible) under chartTitle;
//   no slices clear the pie. On failure the window shows `error` with Messenger::error, the list
//   is empty and the pie is cleared under defaultTitle().
// - 打印 (Button1): ReportService::print(printRequest(name, list)), which does nothing for an
//   empty list.
class CustomerChart {
public:
    struct Slice {
        QString label; // F_name, at most 50 characters
        double value = 0;
        double percent = 0; // of the sum of all slices' sizes

        // "客户来源A 33.33 %": the label and the percentage, as the pie marks show them.
        QString markText() const;
    };
    struct Result {
        bool ok = false;
        QString error;       // when not ok: what went wrong, for the user
        QString chartTitle;  // "客户来源/客户数分析图"
        QList<Slice> slices; // in row order; empty when there are no rows
        double total = 0;    // the sum of F_num, as the list's footer shows it
    };

    // "客户数分析图", and "<name>/客户数分析图" for a statistic.
    static QString defaultTitle();
    static QString chartTitle(const QString& name);

    // Every statistic name, in F_ID order; rows without a name are left out, a name stored twice
    // is listed twice. Nothing when cfg_stat cannot be read.
    static std::optional<QStringList> names(Database& db, QString* error = nullptr);
    // "客户总数：" and the number of customer orders; nothing when the count failed.
    static std::optional<QString> customerCountText(Database& db, QString* error = nullptr);
    // The date pickers as the window opens: the first of the month to today, both ticked.
    static StatValues::Range openingDates(const QDate& today);

    // Runs the statistic `name` (the first row of that name in F_ID order: a name stored twice
    // runs the first one's statement) for the dates, a ticked picker giving its date and an
    // unticked one 1900-08-14 or 3000-08-14, into `list` (F_name, F_num).
    static Result run(Database& db, const QString& name, const StatValues::Range& dates, RecordSet& list);

    // The list's two columns: F_name titled with the selected name ("项目名称" before any), its
    // footer "合  计"; F_num "数量" with the sum in its footer.
    static QList<GridColumn> listColumns(const QString& name);
    // The print of the list through "frStatFx.frf": Memo1 the chart title, Memo2 the name.
    static ReportRequest printRequest(const QString& name, RecordSet* list);
};
