/*
 * Exercises the smaller pieces a record window is built from: the Enter, save and cancel key
 * rules, the record navigator over a chunked record set, the value list panel, the editor dialog's
 * leave and close checks, and the colours of grid rows by status. The key-rule tests share a Form
 * whose dialog is shown and activated first, since key clicks only reach focused widgets in an
 * active window. The editor test builds its own EditorDialog subclass, so saves, closings and
 * unsaved changes can be counted while the navigator moves between records and the window closes.
 */
#include "support/scripted_messenger.h"
#include "support/test_database.h"
#include "support/typing.h"

#include "data/grid_column.h"
#include "data/record_set.h"
#include "widgets/data_grid.h"
#include "widgets/editor_dialog.h"
#include "widgets/key_rules.h"
#include "widgets/record_navigator.h"
#include "widgets/status_colours.h"
#include "widgets/value_list_panel.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A small editor: a line edit, a drop-down, a memo, a grid and the two buttons.
struct Form {
    // Every widget is a child of dialog, created in the order listed, which matches the focus
    // order the Enter tests expect.
    QDialog dialog;
    QLineEdit* first = new QLineEdit(&dialog);
    QComboBox* list = new QComboBox(&dialog);
    QPlainTextEdit* memo = new QPlainTextEdit(&dialog);
    DataGrid* grid = new DataGrid(&dialog);
    QLineEdit* last = new QLineEdit(&dialog);
    QPushButton* save = new QPushButton("保存", &dialog);
    QPushButton* cancel = new QPushButton("取消", &dialog);
    KeyRules* keys = new KeyRules(&dialog);
    // Count clicks of the save and cancel buttons, whether the click came from a key or the mouse.
    int saves = 0;
    int cancels = 0;

    Form()
    {
        auto* layout = new QVBoxLayout(&dialog);
        for (QWidget* w : std::initializer_list<QWidget*>{first, list, memo, grid, last, save, cancel})
            layout->addWidget(w);
        list->addItems({"甲", "乙"});
        keys->setSaveButton(save);
        keys->setCancelButton(cancel);
        QObject::connect(save, &QPushButton::clicked, [this] { ++saves; });
        QObject::connect(cancel, &QPushButton::clicked, [this] { ++cancels; });
        dialog.show();
        // Focus and key delivery need an active window; the expectation fails the test if
        // activation does not happen.
        QApplication::setActiveWindow(&dialog);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
    }
};

} // namespace

TEST(KeyRules, EnterMovesOnExceptWhereTheControlTakesIt)
{
    Form form;
    form.first->setFocus();
    QTest::keyClick(form.first, Qt::Key_Return);
    EXPECT_TRUE(form.list->hasFocus()) << "a line edit moves on";
    // Key_Enter with KeypadModifier is what the numeric keypad sends, distinct from Key_Return.
    QTest::keyClick(form.list, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(form.memo->hasFocus()) << "the keypad's Enter too";
    QTest::keyClick(form.memo, Qt::Key_Return);
    EXPECT_TRUE(form.memo->hasFocus()) << "a memo takes a new line";
    EXPECT_EQ(form.memo->toPlainText(), "\n");
    form.last->setFocus();
    QTest::keyClick(form.last, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_TRUE(form.last->hasFocus()) << "Shift+Enter is the control's";
    form.save->setFocus();
    // Return on a focused button moves focus on rather than clicking it, so saves stays 0.
    QTest::keyClick(form.save, Qt::Key_Return);
    EXPECT_TRUE(form.cancel->hasFocus()) << "a button moves on as well";
    EXPECT_EQ(form.saves, 0);

    // A control made after the rules were installed follows them too.
    auto* late = new QLineEdit(&form.dialog);
    form.dialog.layout()->addWidget(late);
    late->show();
    late->setFocus();
    QTest::keyClick(late, Qt::Key_Return);
    // The late edit is last in the layout, so only its loss of focus is checked.
    EXPECT_FALSE(late->hasFocus());

    // A grid has Enter first; one that does not use it lets the focus move on, unless the
    // window hooks its Enter or leaves Enter to it.
    form.grid->setFocus();
    // The grid does not use a plain Return here, so focus moves on to the next control, last.
    QTest::keyClick(form.grid, Qt::Key_Return);
    EXPECT_TRUE(form.last->hasFocus());
    form.keys->leaveEnterTo(form.grid);
    form.grid->setFocus();
    QTest::keyClick(form.grid, Qt::Key_Return);
    EXPECT_TRUE(form.grid->hasFocus());
    int hooked = 0;
    // The hook always returns true and counts its calls; with Enter left to the grid it is never
    // called, even for Ctrl+Return.
    form.keys->hookGrid(form.grid, [&](int, Qt::KeyboardModifiers) { return ++hooked > 0; });
    QTest::keyClick(form.grid, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(hooked, 0) << "left alone comes first";
}

TEST(KeyRules, SaveAndCancelKeysPressTheirButtonsOnlyWhenUsable)
{
    Form form;
    form.first->setFocus();
    QTest::keyClick(form.first, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(form.saves, 1);
    // Disabled and hidden are tried one at a time: the button is enabled again before it is
    // hidden.
    form.save->setEnabled(false);
    QTest::keyClick(form.first, Qt::Key_S, Qt::ControlModifier);
    form.save->setEnabled(true);
    form.save->hide();
    QTest::keyClick(form.first, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(form.saves, 1) << "not while the button is disabled or hidden";
    EXPECT_TRUE(form.first->text().isEmpty()) << "the key is the window's either way";

    int added = 0;
    form.keys->addKey(Qt::CTRL | Qt::Key_A, [&] { ++added; });
    QTest::keyClick(form.first, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(added, 1) << "before the line edit's select-all";

    QTest::keyClick(form.first, Qt::Key_Escape);
    EXPECT_EQ(form.cancels, 1);
    form.cancel->setEnabled(false);
    QTest::keyClick(form.first, Qt::Key_Escape);
    EXPECT_EQ(form.cancels, 1);
    EXPECT_TRUE(form.dialog.isVisible()) << "Esc does not close around a disabled cancel button";
}

class RecordNavigatorTest : public EngineTest {};

TEST_P(RecordNavigatorTest, MovesReadOnAndAskBeforeLeaving)
{
    for (int i = 1; i <= 7; ++i)
        ASSERT_TRUE(db().insert("t_code", {{"F_name", QString::number(i)}}));
    RecordSet records;
    // Three rows per read: after opening only rows 0 to 2 are available, so moving past row 2
    // makes the record set read the next chunk.
    records.setChunkSize(3);
    ASSERT_TRUE(records.open(db(), "SELECT * FROM t_code ORDER BY F_ID"));
    QToolButton first, prior, next, last;
    // The buttons are passed in first, prior, next, last order.
    RecordNavigator navigator({&first, &prior, &next, &last}, nullptr);
    navigator.setRecords(&records);
    QList<int> moved;
    QObject::connect(&navigator, &RecordNavigator::moved, [&](int row) { moved << row; });
    bool mayLeave = true;
    int asked = 0;
    // The leave check counts each question and answers with mayLeave; a false answer must keep the
    // current record.
    navigator.setLeaveCheck([&] {
        ++asked;
        return mayLeave;
    });

    EXPECT_EQ(int(RecordNavigator::Move::First), -2);
    EXPECT_EQ(int(RecordNavigator::Move::Last), 2);
    // Just opened, the navigator is on row 0, so first is disabled and next enabled.
    EXPECT_FALSE(first.isEnabled());
    EXPECT_TRUE(next.isEnabled());
    EXPECT_FALSE(navigator.move(RecordNavigator::Move::Prior)) << "nowhere to go";
    EXPECT_EQ(asked, 0) << "no question for a move that leads nowhere";

    records.setCurrentRow(2); // the last row read so far
    next.click();
    EXPECT_EQ(records.currentRow(), 3) << "reads on";
    // Last reads the remaining rows and lands on row 6, the seventh record, which disables next
    // and last.
    last.click();
    EXPECT_EQ(records.currentRow(), 6);
    EXPECT_FALSE(next.isEnabled());
    EXPECT_FALSE(last.isEnabled());
    EXPECT_TRUE(prior.isEnabled());

    // A refused leave still counts as a question.
    mayLeave = false;
    first.click();
    EXPECT_EQ(records.currentRow(), 6) << "the record is kept";
    mayLeave = true;
    first.click();
    EXPECT_EQ(records.currentRow(), 0);
    // moved fires only for real moves: setCurrentRow(2) and the refused first click add nothing.
    EXPECT_EQ(moved, (QList<int>{3, 6, 0}));
    // Four questions: next, last, the refused first and the accepted first.
    EXPECT_EQ(asked, 4);

    // Closing the record set disables all four buttons.
    records.close();
    for (QToolButton* button : {&first, &prior, &next, &last})
        EXPECT_FALSE(button->isEnabled());
}

INSTANTIATE_ENGINES(RecordNavigatorTest);

TEST(ValueListPanel, ListsAgainOnceForNewValuesAndForEachChoice)
{
    QTableWidget table(0, 2);
    QComboBox types;
    QPushButton refresh;
    ValueListPanel panel(&table, &types, &refresh, nullptr);
    // Two types, each with the header title its value column takes.
    panel.setTypes({"区域", "品牌"}, {"区域名", "品牌名"});
    int read = 0;
    // Counts each read; type 1 fails by returning no list.
    panel.setSource([&](int type) -> std::optional<QStringList> {
        ++read;
        if (type == 1)
            return std::nullopt; // the source reports its failure itself
        return QStringList{"海淀", "朝阳"};
    });
    int chosen = 0;
    QObject::connect(&panel, &ValueListPanel::chosen, [&] { ++chosen; });

    table.setCurrentCell(0, 0);
    types.setCurrentIndex(1);
    EXPECT_EQ(chosen + read, 0) << "nothing happens before the window starts the panel";
    // start resets the type to the first one, reads it once and fills the table with the 全部 row
    // above the two values, reporting a single choice.
    panel.start();
    EXPECT_EQ(types.currentIndex(), 0);
    EXPECT_EQ(chosen, 1) << "once, not for each value added";
    ASSERT_EQ(table.rowCount(), 3);
    EXPECT_EQ(table.item(0, 1)->text(), "全部");
    EXPECT_EQ(table.horizontalHeaderItem(1)->text(), "区域名");
    EXPECT_EQ(panel.chosenValue(), std::nullopt);

    // Selecting row 2 picks 朝阳 and reports one more choice.
    table.setCurrentCell(2, 1);
    EXPECT_EQ(chosen, 2);
    EXPECT_EQ(panel.chosenValue(), std::optional<QString>("朝阳"));
    refresh.click();
    EXPECT_EQ(chosen, 3);
    EXPECT_EQ(panel.chosenValue(), std::nullopt) << "read afresh, the list starts from 全部 again";

    // Switching type reads again; the failed read leaves only the 全部 row, but the header still
    // changes.
    types.setCurrentIndex(1);
    EXPECT_EQ(chosen, 4);
    EXPECT_EQ(table.rowCount(), 1) << "a failed read leaves 全部 alone";
    EXPECT_EQ(table.horizontalHeaderItem(1)->text(), "品牌名");
    // Three reads: start, refresh and the type change; setting the type before start read nothing.
    EXPECT_EQ(read, 3);
}

namespace {

// An editor of the code list rows, with the same rows as its cached lines, built as every record
// editor is: a name field, the lines grid, save and cancel, and the record navigator.
class LinesEditor final : public EditorDialog {
public:
    // The widgets are default member initializers, which run before this body, so all of them
    // exist when they are laid out.
    LinesEditor(Messenger& messenger, RecordSet& records, RecordSet& lines) : EditorDialog(messenger, nullptr)
    {
        auto* layout = new QVBoxLayout(this);
        for (QWidget* w :
             std::initializer_list<QWidget*>{name, grid, saveButton, cancelButton, first, prior, next, last})
            layout->addWidget(w);
        setUpEditor(saveButton, cancelButton);
        GridColumn column;
        column.fieldName = QStringLiteral("F_name");
        grid->setColumns({column});
        grid->setSourceModel(&lines);
        grid->setEditable(true);
        // setLinesGrid and setNavigator hand the grid and navigator to EditorDialog, whose leave
        // and close handling the test below checks.
        setLinesGrid(grid);
        auto* navigator = new RecordNavigator({first, prior, next, last}, this);
        setNavigator(navigator);
        navigator->setRecords(&records);
        // textEdited fires for user edits only, not for setText, so only typing marks the name
        // changed; any navigator move clears the mark.
        connect(name, &QLineEdit::textEdited, this, [this] { nameChanged = true; });
        connect(navigator, &RecordNavigator::moved, this, [this] { nameChanged = false; });
    }

    QLineEdit* name = new QLineEdit(this);
    DataGrid* grid = new DataGrid(this);
    QPushButton* saveButton = new QPushButton("保存", this);
    QPushButton* cancelButton = new QPushButton("取消", this);
    QToolButton* first = new QToolButton(this);
    QToolButton* prior = new QToolButton(this);
    QToolButton* next = new QToolButton(this);
    QToolButton* last = new QToolButton(this);
    bool nameChanged = false;
    int closings = 0;

protected:
    void save() override
    {
        // Commits the open grid cell first, so an edit still in its editor counts, then calls
        // countSave, read back by the test through saves(), and accepts.
        commitGridEdit();
        countSave();
        accept();
    }
    // Changes are a typed name or any pending update in the lines record set.
    bool hasUnsavedChanges() const override { return nameChanged || lines()->hasPendingUpdates(); }
    void closing() override { ++closings; }
};

} // namespace

class EditorDialogTest : public EngineTest {};

TEST_P(EditorDialogTest, LeavingARecordWithChangesAsksAndClosingUnsavedDropsTheLineEdits)
{
    for (const char* name : {"甲", "乙"})
        ASSERT_TRUE(db().insert("t_code", {{"F_type", "area"}, {"F_name", name}}));
    RecordSet records;
    ASSERT_TRUE(records.open(db(), "SELECT * FROM t_code ORDER BY F_ID"));
    RecordSet lines;
    // The lines read the same rows; with an update table set, cell edits become pending updates
    // that can be kept or dropped.
    ASSERT_TRUE(lines.open(db(), "SELECT * FROM t_code ORDER BY F_ID"));
    lines.setUpdateTable("t_code");
    ScriptedMessenger messenger;
    LinesEditor editor(messenger, records, lines);
    editor.show();
    QApplication::setActiveWindow(&editor);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));

    // Moving with nothing changed asks nothing.
    editor.next->click();
    EXPECT_EQ(records.currentRow(), 1);
    EXPECT_TRUE(messenger.texts().isEmpty());

    struct Case {
        const char* name;
        bool changeName; // or a line
        int answer;
        int row;          // where the editor is afterwards
        bool linesEdited; // whether the line edit is still there
    };
    // Cases run in order from row 1: a kept line edit stays on row 1; Yes then discards it and
    // moves to row 0; the kept name stays on row 0 with no line edit; the discarded name moves to
    // row 1.
    const QList<Case> cases = {
        {"a line, kept", false, Messenger::No, 1, true},
        {"a line, discarded", false, Messenger::Yes, 0, false},
        {"the name, kept", true, Messenger::No, 0, false},
        {"the name, discarded", true, Messenger::Yes, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int from = records.currentRow();
        if (c.changeName)
            Typing::retype(editor.name, "丙");
        else
            Typing::typeIntoCell(editor.grid, editor.grid->model()->index(0, 0), "丙");
        messenger.clear();
        messenger.answer(c.answer);
        (from == 0 ? editor.next : editor.prior)->click();
        // The question is asked exactly once per move.
        EXPECT_EQ(messenger.texts(), QStringList{EditorDialog::discardChangesQuestion()});
        EXPECT_EQ(records.currentRow(), c.row);
        EXPECT_EQ(lines.hasPendingUpdates(), c.linesEdited);
        EXPECT_EQ(lines.value(0, "F_name").toString(), c.linesEdited ? "丙" : "甲");
    }

    // Esc closes without a question and the line edits go with the window, the open cell too.
    messenger.clear();
    editor.grid->setFocus();
    editor.grid->setCurrentIndex(editor.grid->model()->index(1, 0));
    editor.grid->edit(editor.grid->currentIndex());
    Typing::typeText(QApplication::focusWidget(), "丁");
    // Esc goes to the name field while the grid's cell editor still holds 丁.
    QTest::keyClick(editor.name, Qt::Key_Escape);
    EXPECT_FALSE(editor.isVisible());
    EXPECT_TRUE(messenger.texts().isEmpty());
    // The open cell's 丁 is dropped as well: both rows keep their original names, closing ran once
    // and nothing was saved.
    EXPECT_FALSE(lines.hasPendingUpdates());
    EXPECT_EQ(lines.value(0, "F_name").toString(), "甲");
    EXPECT_EQ(lines.value(1, "F_name").toString(), "乙");
    EXPECT_EQ(editor.closings, 1);
    EXPECT_EQ(editor.saves(), 0);
    // value_or(-1) turns a failed query into a failing check instead of a count of 0.
    const auto written = db().scalar("SELECT count(*) FROM t_code WHERE F_name IN ('丙', '丁')");
    EXPECT_EQ(written.value_or(-1).toInt(), 0);
}

INSTANTIATE_ENGINES(EditorDialogTest);

TEST(StatusColours, InServiceBlueServedRedWaitingAsTheGridDraws)
{
    using StatusColours::Stage;
    QStandardItemModel model(5, 1);
    model.setHorizontalHeaderLabels({"F_flag"});
    GridColumn column;
    column.fieldName = "F_flag";
    DataGrid grid;
    grid.setColumns({column});
    grid.setSourceModel(&model);
    // One flag per row; the cases below expect only 1 and 2 to map to a stage other than Waiting.
    const QList<int> flags = {0, 1, 2, 3, -1};
    // The callback maps each row to its stage through ofFlag, so the grid's colours follow the
    // flags list.
    StatusColours::apply(grid, [&](int row) { return StatusColours::ofFlag(flags.at(row)); });
    // The expected backgrounds come from the grid's own palette.
    const QPalette palette = grid.palette();

    struct Case {
        int flag;
        Stage stage;
        QColor text;
        QColor background;
    };
    const QList<Case> cases = {
        {0, Stage::Waiting, {}, {}},
        {1, Stage::InService, QColor(0, 0, 230), palette.color(QPalette::ToolTipBase)},
        {2, Stage::Served, QColor(200, 0, 0), palette.color(QPalette::Button)},
        {3, Stage::Waiting, {}, {}},
        {-1, Stage::Waiting, {}, {}},
    };
    for (int row = 0; row < cases.size(); ++row) {
        const Case& c = cases.at(row);
        SCOPED_TRACE(c.flag);
        EXPECT_EQ(StatusColours::ofFlag(c.flag), c.stage);
        const QModelIndex cell = grid.model()->index(row, 0);
        // No brush: the grid's own colour.
        const auto colour = [&](int role) {
            const QVariant brush = cell.data(role);
            return brush.isValid() ? brush.value<QBrush>().color() : QColor();
        };
        // A Waiting row has no brush in either role, so both colours come back as an invalid
        // QColor, equal to the empty expectation.
        EXPECT_EQ(colour(Qt::ForegroundRole), c.text);
        EXPECT_EQ(colour(Qt::BackgroundRole), c.background);
    }
}
