#pragma once

#include "reference/tree_kind.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

// The filter controls of a statistics window, as data: what the window shows and what each
// control adds to the query. Object names are the ones the windows carry (`cbbArea`, ...).

// A label or radio item as the command line names it: without the blanks that line the labels
// up and without the closing colon ("区    域：" is "区域", "全    部" is "全部").
QString statPlainLabel(const QString& label);

// One filter box. A trimmed text that is not empty restricts the rows; spaces alone do not.
struct StatFilter {
    enum class Control {
        TextBox,    // free text
        CodeCombo,  // editable drop-down, its list refilled from a code list on every focus
        PickCombo,  // the same, but only an item of the list (or nothing) can be chosen
        FixedCombo, // editable drop-down with fixed items
        FreeCombo,  // drop-down without a list: free text
        TreeText,   // text box with a button that opens the picker on a code tree
    };
    // Contains: the text anywhere in the column; StartsWith: the column begins with it. Either
    // way the text is a LIKE pattern, so a "%" or "_" the user types is a wildcard.
    enum class Match { Contains, StartsWith };

    QString label;      // as the window shows it, "区    域："
    QString objectName; // cbbArea
    Control control = Control::TextBox;
    // CodeCombo, PickCombo: the t_code type of the list, and whether it offers each name once
    // (most boxes) or every row of the list in entry order.
    QString codeType;
    bool distinctList = true;
    QStringList items;             // FixedCombo
    std::optional<TreeKind> tree;  // TreeText
    QString buttonName;            // TreeText: the picker button, sbBuyAddress
    QStringList columns;           // the column matched; several are alternatives (any may match)
    Match match = Match::Contains;
    // When set, the match is wrapped: "F_WXcode IN (SELECT F_WXcode FROM t_PJdetail WHERE %1)".
    QString within;
    // The wage statistics filter orders and repairs with one box: the repair's column where it
    // differs from the order's (wx.F_FWemp beside c.F_FWemp).
    QString repairColumn;

    QString plainLabel() const { return statPlainLabel(label); }
};

// A radio group; each item restricts one column to its value, or nothing.
struct StatChoice {
    QString name;       // what the command line calls the group, "维修状态"
    QString objectName; // RadioGroup1
    QStringList items;  // as shown, "全    部", "未 服 务", ...
    int columns = 1;    // items per row
    int initial = 0;
    QString column;      // F_WXflag
    QVariantList values; // per item; an invalid value restricts nothing
    // The wage statistics: the repair side of the same choice (wx.F_WXflag 0, 1, 2).
    QString repairColumn;
    QVariantList repairValues;

    // The item whose text equals `text` when blanks are ignored ("全部" is "全    部"); -1 if none.
    int itemIndex(const QString& text) const;
};

// A from/to pair of date pickers, each with its own tick box. A ticked picker gives its date;
// an unticked from-picker gives 1900-08-14 and an unticked to-picker 3000-08-14, both inclusive,
// so an unticked from-picker keeps the rows stored without a date.
struct StatDateRange {
    QString label;    // "报修日期："
    QString fromName; // dtpFromDate
    QString toName;   // dtpToDate
    QString column;   // the column restricted, F_bxDate
    QString repairColumn; // the wage statistics: the repair's date, wx.F_SMtime
    // Only the first range of a window starts ticked.
    bool startsTicked = true;
};

// The month picker of the periodic-maintenance statistics (up-down style, "yyyy-MM").
struct StatMonthPicker {
    QString label;      // "周期保养月份："
    QString objectName; // dtpMonth
};
