#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

struct StatMember;

// What the filter controls of a statistics window hold, in the order of the member's tables.
struct StatValues {
    struct Range {
        QDate from;
        QDate to;
        bool fromTicked = false;
        bool toTicked = false;

        // The bounds the query uses: the date when ticked, else the open range 1900-08-14 to
        // 3000-08-14 (so the no-date value 1900-08-14 stays in).
        QDate fromBound() const;
        QDate toBound() const;
        std::optional<QDate> tickedFrom() const;
        std::optional<QDate> tickedTo() const;
    };

    QList<Range> ranges; // one per date range of the member
    QDate month;         // the month picker; any day of the month
    QStringList texts;   // one per filter, as typed
    QList<int> choices;  // one per radio group: the chosen item

    // A window as it opens: every range from the first of the month to today, only the first
    // ticked; the month picker on today; the boxes empty; each radio group on its designed item.
    static StatValues opening(const StatMember& member, const QDate& today);

    // The trimmed text of a filter; empty for one out of range.
    QString text(int filter) const;
    int choice(int group, const StatMember& member) const;
    const Range* range(int index) const;
};
