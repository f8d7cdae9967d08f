/*
 * Drives the code list window through its tool buttons, keys and tabs against a seeded t_code
 * table and checks three things: what the grid shows, which commands are enabled and what ends up
 * stored. Each test calls open() first, since every helper looks up widgets inside the window it
 * creates. Rows are typed in with typeNewName(), and stored() reads the table back in entry order,
 * so expectations can compare spelling and order exactly. Report previews go to a recording
 * viewer, and questions and errors go to the fixture's messenger, whose answers a test sets before
 * the action that asks.
 */
#include "support/data_module_test.h"
#include "support/recording_viewer.h"
#include "support/typing.h"

#include "data/record_set.h"
#include "reference/code_list_editor.h"
#include "reference/code_list_window.h"
#include "widgets/data_grid.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QTest>
#include <QToolButton>

#include <memory>

class CodeListWindowTest : public DataModuleTest {
protected:
    void SetUp() override
    {
        DataModuleTest::SetUp();
        // A skipped engine or a failed base setup leaves no usable database, so seeding would only
        // add failures.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Delivery categories as the list window wrote them, and one a picker added.
        for (const auto& [type, name] : {std::pair{"PStype", "市区"}, {"pstype", "郊区"}, {"area", "海淀区"}})
            ASSERT_TRUE(db().insert("t_code", {{"F_type", type}, {"F_name", QString::fromUtf8(name)}}));
    }
    void TearDown() override
    {
        // The window is built on data(), so it is destroyed before the base fixture tears down
        // what that call returns.
        window.reset();
        DataModuleTest::TearDown();
    }

    void open()
    {
        window = std::make_unique<CodeListWindow>(data());
        window->setReportViewer(viewer);
        window->show();
        // Key clicks in the tests go to the focused widget, so the window must really be active
        // before any test types.
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    // Every tool button, including each tab, is found by its object name; a wrong name fails
    // inside Typing::child rather than returning a usable button.
    QToolButton* button(const QString& name) { return Typing::child<QToolButton>(window.get(), name); }
    DataGrid* grid() { return Typing::child<DataGrid>(window.get(), "DBGridEh1"); }
    // Tabs are tool buttons, so switching the list shown is just a click on the tab's button.
    void showTab(const QString& objectName) { button(objectName)->click(); }
    // The grid has a single visible column here, and its header carries the tab's caption.
    QString columnTitle() { return grid()->model()->headerData(0, Qt::Horizontal).toString(); }
    QStringList shownNames()
    {
        QStringList names;
        // Reads column 0 of every model row in model order, which is the order the window presents
        // them.
        for (int row = 0; row < grid()->model()->rowCount(); ++row)
            names << grid()->model()->index(row, 0).data().toString();
        return names;
    }
    // The stored rows of the list as "type:name", in entry order.
    QStringList stored(const QString& type)
    {
        QStringList rows;
        // Ordering by F_ID gives insertion order, which is what lets tests check that a save keeps
        // rows in the order they were entered.
        auto query = db().exec("select F_type, F_name from t_code where F_type = ? order by F_ID", {type});
        // A failed query is recorded as a test failure but still yields an empty list, so the
        // caller's comparison reports too.
        EXPECT_TRUE(query);
        while (query && query->next())
            rows << query->value(0).toString() + ":" + query->value(1).toString();
        return rows;
    }
    // The first name through "新增" (Ctrl+A), further ones with Down in the grid.
    void typeNewName(const QString& name)
    {
        // While browsing, Add is enabled and Ctrl+A opens the first new row; once editing, Add is
        // disabled (see "00011000") and Down in the open cell appends the next row.
        if (button("tbAdd")->isEnabled())
            QTest::keyClick(window.get(), Qt::Key_A, Qt::ControlModifier);
        else
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QWidget* cell = QApplication::focusWidget();
        ASSERT_NE(cell, nullptr);
        // Typing is only meaningful if the focus has moved into an editor inside the grid's
        // viewport; otherwise the text would land elsewhere.
        ASSERT_TRUE(grid()->viewport()->isAncestorOf(cell)) << "the new row's cell is open for typing";
        Typing::typeText(cell, name);
        QTest::keyClick(cell, Qt::Key_Return);
        // Return commits the cell; processing events lets the grid and buttons settle before the
        // next step reads them.
        QCoreApplication::processEvents();
    }
    // Which of the window's commands are enabled, in tool bar order.
    QString enabledCommands()
    {
        // One character per button in the listed order, '1' when enabled: for example "11100111"
        // means add, edit and delete on, save and cancel off, print, refresh and exit on.
        QString marks;
        for (const char* name :
             {"tbAdd", "tbEdit", "tbDelete", "tbSave", "tbCancel", "tbPrint", "tbRefresh", "tbExit"})
            marks += button(name)->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        return marks;
    }

    // Passed to the window in open(); tests read its count of previews to see whether printing
    // happened.
    RecordingViewer viewer;
    std::unique_ptr<CodeListWindow> window;
};

TEST_P(CodeListWindowTest, BrowsesTheListOfEachTabUnderItsCaption)
{
    open();
    EXPECT_EQ(window->objectName(), "TFrmCodeMan");
    // The window starts on the area tab, so only the area row is listed and the column carries
    // that tab's caption.
    EXPECT_EQ(window->windowTitle(), "选项");
    EXPECT_EQ(columnTitle(), "区    域");
    EXPECT_EQ(shownNames(), QStringList{"海淀区"});
    // Browsing state: nothing to save or cancel, and the grid is read-only until an edit starts.
    EXPECT_EQ(enabledCommands(), "11100111");
    EXPECT_FALSE(grid()->isEditable());

    // The list a picker added to under the readers' spelling is the tab's list.
    showTab("TPStype");
    EXPECT_EQ(columnTitle(), "派送类别");
    // Both spellings of the delivery type appear on this tab, in entry order, and the count label
    // counts both rows.
    EXPECT_EQ(shownNames(), (QStringList{"市区", "郊区"}));
    EXPECT_EQ(Typing::child<QLabel>(window.get(), "pnlCount")->text(), "记录数：2");
}

TEST_P(CodeListWindowTest, SaveWritesEveryRowUnderTheTabsOwnTypeAndNamesVerbatim)
{
    // Quotes, SQL wildcard and escape characters, a 500-character name and an all-blank name must
    // each survive a save unchanged.
    const QString hostile[] = {"O'Brien \"大\"", "50%_off\\", QString(500, QChar(0x5BB6)), "  "};
    open();
    showTab("TPStype");
    for (const QString& name : hostile)
        typeNewName(name);
    // Editing: only save and cancel, no other list.
    EXPECT_EQ(enabledCommands(), "00011000");
    // While editing, the other tabs are disabled as well as the other commands, so unsaved rows
    // cannot be carried to another list.
    EXPECT_FALSE(button("Tarea")->isEnabled());
    EXPECT_TRUE(grid()->isEditable());

    // Ctrl+S saves and returns the window to browsing, which the "11100111" that follows checks.
    QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(enabledCommands(), "11100111");
    // The two seeded rows come first and keep their order; the added names follow in typing order,
    // all under the tab's own spelling "PStype".
    QStringList expected = {"PStype:市区", "PStype:郊区"};
    for (const QString& name : hostile)
        expected << "PStype:" + name;
    EXPECT_EQ(stored("PStype"), expected) << "the picker's 'pstype' row is rewritten too";
    EXPECT_TRUE(messenger.messages().isEmpty()) << messenger.lastText().toStdString();
}

TEST_P(CodeListWindowTest, ListsAreStoredUnderTheirTabsObjectName)
{
    const struct {
        const char* tab;
        const char* type;
    } cases[] = {{"TabSheet1", "abSheet1"}, {"Tunit", "unit"}, {"TFWtaidu", "FWtaidu"}};
    open();
    for (const auto& c : cases) {
        showTab(c.tab);
        typeNewName("名称");
        // Saving through the button rather than Ctrl+S; each tab's single new row must land under
        // that tab's type alone.
        button("tbSave")->click();
        EXPECT_EQ(stored(c.type), QStringList{QString(c.type) + ":名称"}) << c.tab;
    }
}

TEST_P(CodeListWindowTest, AnEmptyListHasNothingToEditOrDelete)
{
    open();
    showTab("Tunit");
    // On the empty unit list, Edit reports an error and Delete an information message; neither
    // starts editing.
    button("tbEdit")->click();
    QTest::keyClick(grid(), Qt::Key_Delete);
    ASSERT_EQ(messenger.messages().size(), 2);
    EXPECT_EQ(messenger.messages()[0].kind, Messenger::Error);
    EXPECT_EQ(messenger.messages()[0].text, "此表为空，没有记录需要修改！");
    EXPECT_EQ(messenger.messages()[1].kind, Messenger::Info);
    EXPECT_EQ(messenger.messages()[1].text, "此表是空表，不需要删除！");
    EXPECT_EQ(enabledCommands(), "11100111") << "still browsing";
}

TEST_P(CodeListWindowTest, DeleteAsksAndWritesAtOnce)
{
    open();
    showTab("TPStype");
    grid()->setFocus();
    // Row 1 on the delivery tab is the second seeded name, which the confirmation question quotes
    // together with the tab caption.
    grid()->setCurrentIndex(grid()->model()->index(1, 0));
    messenger.answer(Messenger::No);
    QTest::keyClick(grid(), Qt::Key_Delete);
    EXPECT_EQ(messenger.lastText(), "真的要删除 \" 派送类别 \"郊区吗？");
    // Declining the question writes nothing, so both stored rows remain.
    EXPECT_EQ(stored("PStype").size(), 2);

    messenger.answer(Messenger::Yes);
    // Deleting needs no save: after a Yes the row is gone from the table and the grid at once.
    button("tbDelete")->click();
    EXPECT_EQ(stored("PStype"), QStringList{"PStype:市区"});
    EXPECT_EQ(shownNames(), QStringList{"市区"});
}

TEST_P(CodeListWindowTest, EscCancelsTheEditsThenCloses)
{
    open();
    typeNewName("朝阳区");
    // The first Escape only discards the typed row and returns to browsing; the window stays open.
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(shownNames(), QStringList{"海淀区"});
    EXPECT_EQ(enabledCommands(), "11100111");
    // With nothing left to cancel, Escape closes the window, and the discarded row was never
    // stored.
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(stored("area"), QStringList{"area:海淀区"});
}

TEST_P(CodeListWindowTest, ClosingWithUnsavedEditsAsksFirst)
{
    open();
    typeNewName("朝阳区");
    messenger.answer(Messenger::No);
    // Closing with an unsaved row asks first; answering No keeps the window open with its edits.
    window->close();
    EXPECT_EQ(messenger.lastText(), "当前列表的修改尚未保存，真的要放弃修改并退出吗？");
    EXPECT_TRUE(window->isVisible());

    messenger.answer(Messenger::Yes);
    // Answering Yes closes the window and discards the row rather than saving it.
    window->close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(stored("area"), QStringList{"area:海淀区"}) << "nothing written";
}

TEST_P(CodeListWindowTest, PrintsTheListButNotAnEmptyOne)
{
    open();
    button("tbPrint")->click();
    // The area list has a row, so Print opens one preview.
    EXPECT_EQ(viewer.previews, 1);
    showTab("Tunit");
    button("tbPrint")->click();
    // The unit list is empty, so Print opens no further preview and the count stays at 1.
    EXPECT_EQ(viewer.previews, 1);
}

// The TEST_P cases above run once for each parameter this macro supplies.
INSTANTIATE_ENGINES(CodeListWindowTest);
