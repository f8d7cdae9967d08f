/*
 * Holds the filter values of a statistics window and reads them back. It turns unticked, invalid
 * or missing entries into open bounds, empty text or -1, so query building needs no checks of its
 * own.
 */
#include "stats/stat_values.h"

#include "data/sql_value.h"
#include "stats/stat_member.h"

QDate StatValues::Range::fromBound() const
{
    // An invalid date counts as unticked and gives the open start.
    return fromTicked && from.isValid() ? from : SqlDates::openRangeStart();
}

QDate StatValues::Range::toBound() const
{
    return toTicked && to.isValid() ? to : SqlDates::openRangeEnd();
}

std::optional<QDate> StatValues::Range::tickedFrom() const
{
    // Empty for an unticked or invalid side, so the print caption leaves that side open.
    if (fromTicked && from.isValid())
        return from;
    return std::nullopt;
}

std::optional<QDate> StatValues::Range::tickedTo() const
{
    if (toTicked && to.isValid())
        return to;
    return std::nullopt;
}

StatValues StatValues::opening(const StatMember& member, const QDate& today)
{
    StatValues values;
    const QDate firstOfMonth(today.year(), today.month(), 1);
    for (const StatDateRange& range : member.ranges)
        values.ranges << Range{firstOfMonth, today, range.startsTicked, range.startsTicked};
    values.month = today;
    for (qsizetype i = 0; i < member.filters.size(); ++i)
        values.texts << QString();
    for (const StatChoice& choice : member.choices)
        values.choices << choice.initial;
    return values;
}

QString StatValues::text(int filter) const
{
    return texts.value(filter).trimmed();
}

int StatValues::choice(int group, const StatMember& member) const
{
    if (group < 0 || group >= member.choices.size())
        return -1;
    // If choices is shorter than the member's groups, the group's initial item is used. An index
    // outside the group's items, such as 3 of 3, gives -1.
    const int chosen = choices.value(group, member.choices.at(group).initial);
    return chosen >= 0 && chosen < member.choices.at(group).items.size() ? chosen : -1;
}

const StatValues::Range* StatValues::range(int index) const
{
    return index >= 0 && index < ranges.size() ? &ranges.at(index) : nullptr;
}
