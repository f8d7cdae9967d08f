/*
 * Checks the code list editor, its tabs and the code picker against one database through the data
 * module. Rows are put straight into t_code with put, changed through the editor's record model
 * with type, and read back with stored as "name|type", so a test sees both the name and the exact
 * spelling of its type. The tests cover tab order, the browse and editing states and the commands
 * each allows, when saves and deletes write at once or write nothing, which names the pick lists
 * offer, and the messages shown on refused or failed writes.
 */
#include "support/data_module_test.h"

#include "data/record_set.h"
#include "reference/code_list_editor.h"
#include "reference/code_list_source.h"
#include "reference/code_list_tab.h"
#include "reference/code_picker.h"

class CodeListEditorTest : public DataModuleTest {
protected:
    void put(const QString& type, const QVariant& name)
    {
        ASSERT_TRUE(db().insert("t_code", {{"F_type", type}, {"F_name", name}}))
            << db().lastError().toStdString();
    }
    // "name|type" of every stored row of the list (types compare without regard to case), in
    // entry order; a missing name reads "<null>".
    QStringList stored(const QString& type)
    {
        QStringList rows;
        // Ordered by F_ID so rows come back in the order they were inserted, which the expected
        // lists follow.
        auto query = db().exec("select F_name, F_type from t_code where F_type = ? order by F_ID", {type});
        EXPECT_TRUE(query);
        while (query && query->next())
            rows << (query->value(0).isNull() ? QString("<null>") : query->value(0).toString()) + '|' +
                        query->value(1).toString();
        return rows;
    }
    QStringList shownNames(RecordSet& records)
    {
        QStringList names;
        for (int row = 0; row < records.rowCount(); ++row)
            names << records.value(row, "F_name").toString();
        return names;
    }
    int tabOf(const QString& type)
    {
        // Looks the tab up by type in CodeListTab::all(); an unknown type records a failure and
        // falls back to index 0, the first tab, so the test goes on.
        const auto& tabs = CodeListTab::all();
        for (int i = 0; i < tabs.size(); ++i) {
            if (tabs.at(i).type() == type)
                return i;
        }
        ADD_FAILURE() << "no tab for " << type.toStdString();
        return 0;
    }
    void type(CodeListEditor& editor, int row, const QString& name)
    {
        // Writes through the model's setData on the F_name column, so the change stays pending in
        // the model until the editor saves or cancels.
        ASSERT_TRUE(editor.records().setData(
            editor.records().index(row, editor.records().fieldIndex("F_name")), name));
    }
};

TEST_P(CodeListEditorTest, TabsKeepTheirOrderAndTheTypeComesFromTheObjectName)
{
    QStringList types;
    for (const CodeListTab& tab : CodeListTab::all())
        types << tab.type();
    // Eighteen tabs in this order; the last type differs from its tab's object name, which is
    // checked next.
    EXPECT_EQ(types, (QStringList{"area", "ifsonghuo", "fwemp", "fwtype", "pgemp", "hfemp", "xsemp", "hfitem",
                                  "setuppos", "wxinfo", "pjname", "wxtype", "wxstatus", "FWtaidu", "PStype",
                                  "pinpai", "unit", "abSheet1"}));
    EXPECT_EQ(CodeListTab::all().last().objectName, "TabSheet1");

    CodeListEditor editor(data());
    ASSERT_TRUE(editor.open());
    // Opening selects the first tab.
    EXPECT_EQ(editor.type(), "area");
    EXPECT_EQ(editor.tab().columnTitle(), "区    域");

    // The special characters list is stored under the type its tab's object name gives.
    ASSERT_TRUE(editor.selectTab(tabOf("abSheet1")));
    EXPECT_EQ(editor.tab().caption, " 特殊字符 ");
    // add gives the new row's index; the save writes it under the selected tab's type.
    type(editor, editor.add(), "★");
    ASSERT_TRUE(editor.save());
    EXPECT_EQ(stored("abSheet1"), QStringList{"★|abSheet1"});
}

TEST_P(CodeListEditorTest, EditingLocksTheOtherCommandsUntilSaveOrCancel)
{
    put("area", "北京");
    CodeListEditor editor(data());
    ASSERT_TRUE(editor.open());
    // In browse, every command and tab switching is on, while save, cancel and grid editing are
    // off; editing swaps the two sets.
    const auto browse = editor.commands();
    EXPECT_TRUE(browse.add && browse.edit && browse.remove && browse.print && browse.refresh && browse.exit &&
                browse.tabs);
    EXPECT_FALSE(browse.save || browse.cancel || browse.gridEditable);

    ASSERT_TRUE(editor.edit());
    const auto editing = editor.commands();
    EXPECT_TRUE(editing.save && editing.cancel && editing.gridEditable);
    EXPECT_FALSE(editing.add || editing.edit || editing.remove || editing.print || editing.refresh ||
                 editing.exit || editing.tabs);
    // While editing, switching tabs and deleting are refused, and the list stays on its type.
    EXPECT_FALSE(editor.selectTab(1));
    EXPECT_FALSE(editor.remove());
    EXPECT_EQ(editor.type(), "area");

    type(editor, 0, "上海");
    type(editor, editor.add(), "广州");
    EXPECT_TRUE(editor.hasPendingChanges());
    // Cancel drops both the changed name and the added row: nothing reaches t_code and no message
    // is shown.
    editor.cancel();
    EXPECT_EQ(editor.state(), CodeListEditor::State::Browse);
    EXPECT_EQ(shownNames(editor.records()), QStringList{"北京"});
    EXPECT_EQ(stored("area"), QStringList{"北京|area"});
    EXPECT_TRUE(messenger.messages().isEmpty());
}

TEST_P(CodeListEditorTest, ABlankNameIsStoredButNeverOffered)
{
    CodeListEditor editor(data());
    ASSERT_TRUE(editor.open());
    // Added with no name typed; after the save it reads "|area", an empty name rather than
    // "<null>".
    editor.add(); // left as it is
    type(editor, editor.add(), "   ");
    type(editor, editor.add(), "北京");
    type(editor, editor.add(), " 上海 ");
    ASSERT_TRUE(editor.save());
    EXPECT_EQ(stored("area"), (QStringList{"|area", "   |area", "北京|area", " 上海 |area"}));

    // Both statements, one asking for the type in upper case, must offer only the two names with
    // text, and the spaced name keeps its surrounding spaces.
    for (const SqlStatement& statement :
         {CodeListSource::distinctNames("area"), CodeListSource::names("AREA")}) {
        const auto picks = data().services().pickListValues(statement.sql, statement.values, nullptr);
        EXPECT_EQ(picks, (QStringList{"北京", " 上海 "})) << statement.sql.toStdString();
    }
    CodePicker picker(data(), "area");
    ASSERT_TRUE(picker.enter(""));
    // The picker shows the same two names, in an order other than entry order, the space-led name
    // first.
    EXPECT_EQ(shownNames(picker.records()), (QStringList{" 上海 ", "北京"}));
}

TEST_P(CodeListEditorTest, SavingGivesEveryRowTheTabsSpellingOfTheType)
{
    // Added through the order editor's picker, which spells the type in lower case.
    CodePicker picker(data(), CodePicker::deliveryCategory().type);
    ASSERT_TRUE(picker.enter(""));
    ASSERT_TRUE(picker.add("送货上门"));
    EXPECT_EQ(stored("pstype"), QStringList{"送货上门|pstype"});

    CodeListEditor editor(data());
    ASSERT_TRUE(editor.open());
    ASSERT_TRUE(editor.selectTab(tabOf("PStype")));
    EXPECT_EQ(editor.tab().caption, " 派送类别 ");
    EXPECT_EQ(shownNames(editor.records()), QStringList{"送货上门"});
    ASSERT_TRUE(editor.edit());
    type(editor, editor.add(), "自提");
    ASSERT_TRUE(editor.save());
    // The older row also carries the tab's spelling after the save, so saving rewrites the type of
    // every row of the list, not only of new rows.
    EXPECT_EQ(stored("pstype"), (QStringList{"送货上门|PStype", "自提|PStype"}));
    EXPECT_EQ(editor.state(), CodeListEditor::State::Browse);
    EXPECT_FALSE(editor.hasPendingChanges());
}

TEST_P(CodeListEditorTest, HostileNamesAreStoredVerbatimInEveryListAndFilterSafely)
{
    // Quotes with a comparison fragment, "%", "_", backslashes, "!", a 500-character name and an
    // inner space.
    const QStringList hostile = {"O'Neil \"大\" ' or '1'='1", "100%",     "a_b", "C:\\dir\\", "50!",
                                 QString(500, QChar(u'长')),  "空调 冰箱"};
    CodeListEditor editor(data());
    ASSERT_TRUE(editor.open());
    // Each tab stores all seven names and reads them back unchanged.
    for (int tab = 0; tab < CodeListTab::all().size(); ++tab) {
        ASSERT_TRUE(editor.selectTab(tab));
        for (const QString& name : hostile)
            type(editor, editor.add(), name);
        ASSERT_TRUE(editor.save()) << editor.type().toStdString();
        QStringList expected;
        for (const QString& name : hostile)
            expected << name + '|' + editor.type();
        EXPECT_EQ(stored(editor.type()), expected) << editor.type().toStdString();
    }
    EXPECT_TRUE(messenger.messages().isEmpty()) << shown().join('\n').toStdString();

    // Typed into the picker's filter, each name finds itself; "%" and "_" stay wildcards.
    CodePicker picker(data(), "pinpai");
    // "%" or "_" typed alone match all seven names as wildcards, a single quote finds only the
    // name containing one, and a fragment such as the spaced pair finds the name containing it.
    const struct {
        QString typed;
        QStringList found;
    } cases[] = {
        {hostile[0], {hostile[0]}},   {"100%", {"100%"}}, {"a_b", {"a_b"}},
        {"C:\\dir\\", {"C:\\dir\\"}}, {"50!", {"50!"}},   {QString(500, QChar(u'长')), {hostile[5]}},
        {"调 冰", {"空调 冰箱"}},     {"_", hostile},     {"%", hostile},
        {"'", {hostile[0]}},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(picker.filter(c.typed)) << c.typed.toStdString();
        EXPECT_EQ(shownNames(picker.records()), c.found) << c.typed.toStdString();
    }
}

TEST_P(CodeListEditorTest, EmptyListsRefuseEditAndDelete)
{
    CodeListEditor editor(data());
    ASSERT_TRUE(editor.open());
    EXPECT_FALSE(editor.edit());
    EXPECT_EQ(editor.state(), CodeListEditor::State::Browse);
    EXPECT_FALSE(editor.remove());
    // One message per refusal, as kind and text: the edit gives kind 3, the remove kind 0.
    EXPECT_EQ(shown(), (QStringList{"3:此表为空，没有记录需要修改！", "0:此表是空表，不需要删除！"}));
}

TEST_P(CodeListEditorTest, DeleteAsksAndWritesAtOnce)
{
    put("fwemp", "张三");
    put("fwemp", "李四");
    put("area", "李四");
    CodeListEditor editor(data());
    ASSERT_TRUE(editor.open());
    ASSERT_TRUE(editor.selectTab(tabOf("fwemp")));
    // Row 1 is the second fwemp row put above.
    editor.records().setCurrentRow(1);

    // Answered No, nothing is deleted; answered Yes, the row goes at once without a save.
    messenger.answer(Messenger::No);
    EXPECT_FALSE(editor.remove());
    EXPECT_EQ(stored("fwemp").size(), 2);
    messenger.answer(Messenger::Yes);
    EXPECT_TRUE(editor.remove());
    // The question is asked once per remove attempt, so it appears twice.
    EXPECT_EQ(shown(), QStringList(2, "1:真的要删除 \" 服务人员 \"李四吗？"));
    EXPECT_EQ(stored("fwemp"), QStringList{"张三|fwemp"});
    // The area row with the same name stays, so the delete is limited to the selected list.
    EXPECT_EQ(stored("area"), QStringList{"李四|area"});
    EXPECT_FALSE(editor.hasPendingChanges());
}

TEST_P(CodeListEditorTest, AFailedWriteKeepsTheEditsAndWritesNothing)
{
    put("area", "北京");
    put("area", "上海");
    CodeListEditor editor(data());
    ASSERT_TRUE(editor.open());
    ASSERT_TRUE(editor.edit());
    type(editor, 0, "北京市");
    type(editor, editor.add(), "广州");
    // From here t_code refuses inserts, so a save holding a new row cannot be written.
    refuseChanges("t_code", "INSERT");

    EXPECT_FALSE(editor.save());
    EXPECT_EQ(shown(), QStringList{"3:保存失败，请检测数据库连接！"});
    // The failed save keeps the editor editing with every typed change, while t_code still holds
    // the old names, the edited first row included: none of the save is written.
    EXPECT_EQ(editor.state(), CodeListEditor::State::Editing);
    EXPECT_EQ(shownNames(editor.records()), (QStringList{"北京市", "上海", "广州"}));
    EXPECT_EQ(stored("area"), (QStringList{"北京|area", "上海|area"}));

    allowChanges("t_code", "INSERT");
    // With inserts allowed again, the same pending edits save without being typed again.
    ASSERT_TRUE(editor.save());
    EXPECT_EQ(stored("area"), (QStringList{"北京市|area", "上海|area", "广州|area"}));

    // A delete that cannot be written leaves the row where it was.
    refuseChanges("t_code", "DELETE");
    messenger.clear();
    messenger.answer(Messenger::Yes);
    // The failed delete leaves all three rows shown and no pending change.
    EXPECT_FALSE(editor.remove());
    EXPECT_EQ(messenger.lastText(), "删除操作失败，请检查数据连接... ");
    EXPECT_EQ(shownNames(editor.records()), (QStringList{"北京市", "上海", "广州"}));
    EXPECT_FALSE(editor.hasPendingChanges());
}

INSTANTIATE_ENGINES(CodeListEditorTest);
