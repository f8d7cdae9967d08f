#pragma once

#include "data/dialect.h"
#include "stats/stat_controls.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

class Dialect;
struct StatValues;

// The statement of one statistics query, with its values for the "?" marks.
struct StatStatement {
    QString sql;     // without the order
    QVariantList values;
    QString orderBy; // "c.F_setupDate, hp.F_ID"; empty for none
    // The same rows with every condition but the date range of the ordering column hidden from
    // the indexes (same values), so that a long list is read in its order, first rows at once,
    // instead of found through another index and sorted whole first. Empty: as `sql`.
    QString inOrderSql;
    // GROUP BY results are computed whole before the first row: counting them costs as much as
    // reading them, so they are read once instead of counted and read.
    bool grouped = false;
    // Types of computed columns that neither the schema nor the driver tell (a date the engine
    // hands over as text, a sum that starts with a whole number).
    QList<QPair<QString, ColumnType>> fieldTypes;

    // The rows in their order, found through the indexes, or read in order.
    QString listSql() const;
    QString inOrderListSql() const;
    // "SELECT count(*) ..." of the same rows.
    QString countSql() const;
};

// One member of the statistics family: a read-only report window with a filter panel over one
// grid, or the same report on the command line. Everything that tells the twelve members apart
// is here; the frame (toolbar, navigation, print, export, layout, keys) is the same for all.
//
// Frame rules a window follows (the core pieces named are in stats/):
// - Opening: values from StatValues::opening(); the grid layout loaded under `gridKey` (designed
//   columns from GridLayoutSeed), then StatRun::applyFormats(); with `gating`, tbFirst, tbPrior,
//   tbNext, tbLast, tbPrint, tbSet and tbExpert are disabled until the first Query (StatNavigation).
//   No query runs on opening.
// - Query (tbQuery, Ctrl+Q): StatRun::open(); the third status panel shows StatRun::countText().
//   On failure the window shows DataServices::openFailureMessage(), the grid is empty and the
//   count keeps its old text.
// - Navigation: StatNavigation (its beginning and end marks).
// - Print (tbPrint): StatRun::printRequest() through ReportService::print(), which does nothing
//   for an empty result; design (tbSet): StatRun::designRequest(); export (tbExpert): the grid
//   under `exportTitle`.
// - Title click: nothing before the first Query; the marker flips, and the rows are reordered
//   unless sortsOnTitleClick() says no (the memo guard).
// - Popup N1 "显示字段列表" runs the field chooser; N2 "保存当前设置" asks "真的要保存当前网格设置吗？"
//   and saves the layout under `gridKey` on yes.
// - Code-list boxes refill from StatRun::listItems() each time they receive focus; a failed read
//   shows DataServices::failureMessage() and keeps the old items. Tree buttons open the tree
//   window in its picker role on the filter's tree with the box's text and write back its answer.
// - Keys: Ctrl+Q Query, Esc exit, PgUp/PgDn/Home/End prior/next/first/last when enabled; Enter
//   moves to the next control (in the grid too). Status panels 150, 150, 100, 50 pixels.
struct StatMember {
    enum class PrintLine {
        Period, // printPrefix + from + " 至 " + to of the first date range
        Month,  // "保养月份：" + the month picker as yyyy-MM
        None,   // no MemoDate text
    };
    // How the grid colours its rows.
    enum class RowColours {
        None,
        RepairState,      // F_WXflag 1 blue text on the tooltip colour, 2 red on the button face
        NegativeQuantity, // F_amount below zero (as a whole number): red on the button face
    };
    // A number format of the login (GridFormats kinds: 1 money, 2 quantity, 3 price) on one column.
    struct ColumnFormat {
        QString field;
        int kind = 0;
    };
    // A column shown as words instead of its values (the kind of a stock movement); a value
    // without a word shows blank. Sorting and exports keep the values.
    struct ValueWords {
        QString field;
        QList<QPair<int, QString>> words;
    };
    // Builds the query from the values; reminderMonths is the login's maintenance period.
    using Builder = StatStatement (*)(const StatMember& member, const StatValues& values, const Dialect& dialect,
                                      int reminderMonths);

    QString windowName;    // objectName of the window, TfrmSPtotalTj
    QString caption;       // window title
    QString action;        // main-window command, Action405
    QString actionCaption; // its menu text
    QString gridKey;       // cfg_Grid key for loading and saving the layout
    QString templateFile;  // in Qr/, any letter case
    QString exportTitle;
    PrintLine printLine = PrintLine::None;
    QString printPrefix; // "安装日期：自 " for a Period line
    int gridFormatKind = 0; // SetGridFormats kind (1, 2, 3), 0 for none
    QList<ColumnFormat> columnFormats;
    bool gating = false;    // toolbar buttons disabled until the first Query
    bool memoGuard = false; // a title click on a "mem" column only flips the marker
    bool footer = true;     // one footer row (sums) under the grid
    RowColours rowColours = RowColours::None;
    QList<ValueWords> valueWords;

    QList<StatDateRange> ranges;
    std::optional<StatMonthPicker> month;
    QList<StatFilter> filters;
    QList<StatChoice> choices;

    Builder build = nullptr; // none while the member's computation is not available

    bool isAvailable() const { return build != nullptr; }
    // The filter whose plain label is `label` (padding and colon ignored); -1 when none.
    int filterIndex(const QString& label) const;
    int choiceIndex(const QString& name) const;
    // False when a title click on the column must leave the order as it is (the memo guard).
    bool sortsOnTitleClick(const QString& fieldName) const;
    // What the grid shows for a value of the field: the word of a ValueWords column ("" for a
    // value without one), nothing for a column shown as it is.
    std::optional<QString> displayWord(const QString& fieldName, const QVariant& value) const;
    // RowColours::NegativeQuantity: the quantity, taken as a whole number (rounded, halves to
    // even), is below zero.
    static bool isNegativeQuantity(const QVariant& amount);
};
