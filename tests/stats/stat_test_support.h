#pragma once

// Running a statistics member in a test the way its window does, and reading what it listed.

#include "data/database.h"
#include "data/record_set.h"
#include "stats/stat_member.h"
#include "stats/stat_members.h"
#include "stats/stat_run.h"
#include "stats/stat_values.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QStringList>

namespace StatTest {

// The day the tests take for today.
inline QDate today()
{
    return QDate(2024, 5, 20);
}

inline const StatMember& member(const char* windowName)
{
    const StatMember* found = StatMembers::find(QString::fromLatin1(windowName));
    EXPECT_NE(found, nullptr) << windowName;
    return found ? *found : StatMembers::all().first();
}

// The window as it opens on today().
inline StatValues opening(const StatMember& member)
{
    return StatValues::opening(member, today());
}

inline void untickAll(StatValues& values)
{
    for (StatValues::Range& range : values.ranges)
        range.fromTicked = range.toTicked = false;
}

inline void setText(StatValues& values, const StatMember& member, const QString& label, const QString& text)
{
    const int index = member.filterIndex(label);
    ASSERT_GE(index, 0) << label.toStdString();
    values.texts[index] = text;
}

inline void choose(StatValues& values, const StatMember& member, const QString& group, const QString& item)
{
    const int index = member.choiceIndex(group);
    ASSERT_GE(index, 0) << group.toStdString();
    const int chosen = member.choices.at(index).itemIndex(item);
    ASSERT_GE(chosen, 0) << item.toStdString();
    values.choices[index] = chosen;
}

// One field of every row the member lists, in its order.
inline QStringList listed(Database& db, const StatMember& member, const StatValues& values, const QString& field,
                          int reminderMonths = 1)
{
    RecordSet records;
    QString error;
    const auto rows = StatRun::open(db, member, values, reminderMonths, records, &error);
    EXPECT_TRUE(rows.has_value()) << error.toStdString();
    if (!rows || !records.fetchAll())
        return {};
    EXPECT_EQ(*rows, records.rowCount()) << "the count agrees with the rows";
    QStringList found;
    const int column = records.fieldIndex(field);
    EXPECT_GE(column, 0) << field.toStdString();
    for (int row = 0; row < records.rowCount(); ++row)
        found << records.value(row, column).toString();

    // A long list is read in its order instead: the same rows in the same order.
    const StatStatement statement = StatRun::statement(member, values, db.dialect(), reminderMonths);
    RecordSet inOrder;
    EXPECT_TRUE(inOrder.open(db, statement.inOrderListSql(), statement.values) && inOrder.fetchAll())
        << inOrder.lastError().toStdString();
    QStringList sameRows;
    for (int row = 0; row < inOrder.rowCount(); ++row)
        sameRows << inOrder.value(row, field).toString();
    EXPECT_EQ(sameRows, found) << "read in order";
    return found;
}

} // namespace StatTest
