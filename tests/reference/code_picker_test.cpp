/*
 * Exercises CodePicker without a dialog: enter() loads the list with a starting text, filter()
 * narrows it, add() writes a new name, and finish() reports how the caller's drop-down should
 * change. The rows come from a t_code table seeded with both spellings of the delivery type, an
 * empty and an all-blank name, and one row of another type. That lets each test tell by-name order
 * from entry order and see blank handling. records() exposes the listed rows. chosenName() and
 * added() expose the picker's state between calls.
 */
#include "support/data_module_test.h"

#include "data/record_set.h"
#include "reference/code_picker.h"

class CodePickerTest : public DataModuleTest {
protected:
    void SetUp() override
    {
        DataModuleTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Entered over time in the list window (PStype) and through a picker (pstype).
        for (const auto& [type, name] : {std::pair{"PStype", "送货"},
                                         {"pstype", "  "},
                                         {"PStype", "Abc"},
                                         {"PStype", ""},
                                         {"pstype", "自提"},
                                         {"PStype", "abd"},
                                         {"area", "北京"}})
            ASSERT_TRUE(db().insert("t_code", {{"F_type", type}, {"F_name", QString::fromUtf8(name)}}));
    }
    QStringList shownNames(CodePicker& picker)
    {
        QStringList names;
        // Reads the F_name column of each row records() currently holds, in that order.
        for (int row = 0; row < picker.records().rowCount(); ++row)
            names << picker.records().value(row, "F_name").toString();
        return names;
    }
    int count(const QString& name)
    {
        // Counts matching names across all types, so a test sees whether exactly one row was
        // written.
        return int(db().scalar("select count(*) from t_code where F_name = ?", {name})->toLongLong());
    }
};

TEST_P(CodePickerTest, EntryListsTheNonBlankNamesByNameWithTheComboTextCurrent)
{
    CodePicker picker(data(), "pstype");
    // The lowercase type in the constructor still lists rows stored as "PStype".
    ASSERT_TRUE(picker.enter(" ABD "));
    // Entry lists by name and leaves out both the empty and the all-blank names.
    ASSERT_EQ(shownNames(picker), (QStringList{"Abc", "abd", "自提", "送货"}));
    // " ABD " is trimmed and matched regardless of case, so "abd" becomes the current row.
    EXPECT_EQ(picker.chosenName(), "abd");
    EXPECT_FALSE(picker.added());

    ASSERT_TRUE(picker.enter("no such name"));
    // With no match, the current row stays on row 0, "Abc".
    EXPECT_EQ(picker.chosenName(), "Abc") << "the first row stays current";
}

TEST_P(CodePickerTest, FilterListsEntryOrderBlanksIncluded)
{
    // An uppercase type still finds both stored spellings.
    CodePicker picker(data(), "PSTYPE");
    const struct {
        const char* typed;
        QStringList names;
    } cases[] = {
        {"", {"送货", "  ", "Abc", "", "自提", "abd"}},
        {"   ", {"送货", "  ", "Abc", "", "自提", "abd"}},
        {"ab", {"Abc", "abd"}},
        {"a_d", {"abd"}},
        {"%提", {"自提"}},
        {"北京", {}},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(picker.filter(QString::fromUtf8(c.typed))) << c.typed;
        EXPECT_EQ(shownNames(picker), c.names) << c.typed;
    }
}

TEST_P(CodePickerTest, AddingWritesAtOnceAndDecidesHowTheDropDownIsRefilled)
{
    // The non-blank delivery names in entry order; a refilled drop-down starts with these.
    const QStringList before = {"送货", "Abc", "自提", "abd"};
    const struct {
        const char* added; // nothing added when empty
        bool accepted;
        bool refill;
        QString chosen;
    } cases[] = {
        {"", true, false, "自提"},
        {"", false, false, ""},
        {"上门", true, true, "上门"},
        {"上门2", false, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.added) + (c.accepted ? " OK" : " cancel"));
        // A fresh picker per case, so added() and the chosen row start clean each time.
        CodePicker picker(data(), CodePicker::deliveryCategory().type);
        ASSERT_TRUE(picker.enter("自提"));
        ASSERT_TRUE(picker.filter("提")) << "an added name shows even when the filter would hide it";
        const QString name = QString::fromUtf8(c.added);
        if (!name.isEmpty()) {
            ASSERT_TRUE(picker.add(name));
            EXPECT_TRUE(picker.added());
            // The added name is listed after "自提" even though the filter "提" would exclude it.
            EXPECT_EQ(shownNames(picker), (QStringList{"自提", name}));
            EXPECT_EQ(count(name), 1) << "written at once";
        }
        const CodePicker::ComboUpdate update = picker.finish(c.accepted);
        EXPECT_EQ(update.refill, c.refill);
        if (c.refill) {
            // An accepted add refills with "上门" alone; the cancelled case also carries the "上门2"
            // it wrote.
            const QStringList added = c.accepted ? QStringList{"上门"} : QStringList{"上门", "上门2"};
            EXPECT_EQ(update.items, before + added);
        }
        EXPECT_EQ(update.select, c.accepted);
        EXPECT_EQ(update.chosen, c.chosen);
    }
    EXPECT_EQ(count("上门2"), 1) << "cancelling does not take an added name back";
    // The row is written under the type the picker was built with, "pstype".
    EXPECT_EQ(db().scalar("select F_type from t_code where F_name = ?", {"上门"})->toString(), "pstype");
    EXPECT_TRUE(messenger.messages().isEmpty()) << shown().join('\n').toStdString();
}

TEST_P(CodePickerTest, AFailedAddLeavesNothingBehind)
{
    CodePicker picker(data(), "pstype");
    ASSERT_TRUE(picker.enter(""));
    // An all-blank name is refused before any write, without a message.
    EXPECT_FALSE(picker.add("   ")) << "a blank name is not written";
    EXPECT_TRUE(messenger.messages().isEmpty());

    refuseChanges("t_code", "INSERT");
    EXPECT_FALSE(picker.add("上门"));
    // The refused insert produces exactly one reported message and nothing else.
    EXPECT_EQ(shown(), QStringList{"3:保存失败，请检测数据库连接！"});
    EXPECT_FALSE(picker.added());
    // The list is still the by-name list from enter("").
    EXPECT_EQ(shownNames(picker), (QStringList{"Abc", "abd", "自提", "送货"}));
    // A failed add marks nothing as added, so cancelling asks for no refill.
    EXPECT_FALSE(picker.finish(false).refill);
}

INSTANTIATE_ENGINES(CodePickerTest);
