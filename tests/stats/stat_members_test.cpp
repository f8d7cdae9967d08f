/*
 * Checks the table of statistics members. Members must be found by window name, grid key or
 * action, in any case and with surrounding spaces. Each member needs designed columns, an existing
 * template file and filter and radio labels that do not clash. On each engine, every available
 * member's query must run with all text filters set and with each radio item. It must also return
 * every field that its grid columns and its delivered template read, the template fields being
 * found with a regular expression over the template text.
 */
#include "support/test_database.h"

#include "data/grid_layout_seed.h"
#include "stats/stat_members.h"
#include "support/source_tree.h"
#include "stat_test_support.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

namespace {

// The fields a delivered template reads from frDBDataSet1.
QSet<QString> templateFields(const QString& templateFile)
{
    // If the template cannot be opened, an empty set is returned and no field is then required of
    // the query.
    QFile file(QDir(deliveredTemplatesDir()).filePath(templateFile));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(file.readAll());
    QSet<QString> fields;
    // Matches frDBDataSet1."Name". The name is lower-cased because fields are compared without
    // regard to case.
    static const QRegularExpression field(QStringLiteral("frDBDataSet1\\.\"(\\w+)\""));
    for (auto it = field.globalMatch(text); it.hasNext();)
        fields.insert(it.next().captured(1).toLower());
    return fields;
}

} // namespace

TEST(StatMembers, AreFoundByWindowNameOrGridKeyInAnyCase)
{
    EXPECT_EQ(StatMembers::find("tfrmsptotaltj")->gridKey, "sptotaltj");
    EXPECT_EQ(StatMembers::find("SPTOTALTJ")->windowName, "TfrmSPtotalTj");
    EXPECT_EQ(StatMembers::find(" BYdetailTJ ")->action, "Action414");
    EXPECT_EQ(StatMembers::byAction("action411")->windowName, "TfrmWXdetailTj");
    EXPECT_EQ(StatMembers::find("TfrmNoSuchWindow"), nullptr);
    EXPECT_EQ(StatMembers::all().size(), 12);
}

TEST(StatMembers, EveryMemberHasDesignedColumnsAndUnambiguousLabels)
{
    for (const StatMember& member : StatMembers::all()) {
        SCOPED_TRACE(member.windowName.toStdString());
        EXPECT_FALSE(GridLayoutSeed::designedColumns(member.gridKey).isEmpty());
        EXPECT_TRUE(QFile::exists(QDir(deliveredTemplatesDir()).filePath(member.templateFile)));
        // The command line names filters and radio groups by their plain labels.
        QSet<QString> labels;
        for (const StatFilter& filter : member.filters)
            labels.insert(filter.plainLabel());
        for (const StatChoice& choice : member.choices)
            labels.insert(choice.name);
        // Equal sizes mean no plain label repeats across a member's filters and radio groups.
        EXPECT_EQ(labels.size(), member.filters.size() + member.choices.size());
    }
}

class StatMemberQueryTest : public EngineTest {};

// Every statement is valid on the engine with every filter in use, and gives the fields the
// grid's designed columns and the delivered template read.
TEST_P(StatMemberQueryTest, EveryMemberRunsWithEveryFilterAndGivesTheFieldsItsGridAndTemplateRead)
{
    for (const StatMember& member : StatMembers::all()) {
        if (!member.isAvailable())
            continue;
        SCOPED_TRACE(member.windowName.toStdString());
        StatValues values = StatTest::opening(member);
        // Every text filter is given a value, so each filter's condition takes part in the
        // statement.
        for (QString& text : values.texts)
            text = QStringLiteral("x");
        RecordSet records;
        QString error;
        EXPECT_EQ(StatRun::open(db(), member, values, 1, records, &error), 0) << error.toStdString();
        for (int group = 0; group < member.choices.size(); ++group) {
            for (int item = 0; item < member.choices.at(group).items.size(); ++item) {
                StatValues chosen = StatTest::opening(member);
                // One radio group at a time is moved to each of its items, while the other groups
                // keep their opening values.
                chosen.choices[group] = item;
                EXPECT_EQ(StatRun::open(db(), member, chosen, 1, records, &error), 0) << error.toStdString();
            }
        }

        QSet<QString> fields;
        // The fields come from the last open: the final radio item if there are groups, otherwise
        // the run with every filter set.
        for (int i = 0; i < records.fieldCount(); ++i)
            fields.insert(records.fieldName(i).toLower());
        for (const GridColumn& column : GridLayoutSeed::designedColumns(member.gridKey))
            EXPECT_TRUE(fields.contains(column.fieldName.toLower())) << column.fieldName.toStdString();
        for (const QString& field : templateFields(member.templateFile))
            EXPECT_TRUE(fields.contains(field)) << field.toStdString();
    }
}

INSTANTIATE_ENGINES(StatMemberQueryTest);
