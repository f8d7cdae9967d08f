#include "support/test_database.h"

#include "data/record_set.h"
#include "widgets/data_grid.h"
#include "widgets/key_rules.h"
#include "widgets/record_navigator.h"
#include "widgets/value_list_panel.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A small editor: a line edit, a drop-down, a memo, a grid and the two buttons.
struct Form {
    QDialog dialog;
    QLineEdit* first = new QLineEdit(&dialog);
    QComboBox* list = new QComboBox(&dialog);
    QPlainTextEdit* memo = new QPlainTextEdit(&dialog);
    DataGrid* grid = new DataGrid(&dialog);
    QLineEdit* last = new QLineEdit(&dialog);
    QPushButton* save = new QPushButton("保存", &dialog);
    QPushButton* cancel = new QPushButton("取消", &dialog);
    KeyRules* keys = new KeyRules(&dialog);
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
    QTest::keyClick(form.list, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(form.memo->hasFocus()) << "the keypad's Enter too";
    QTest::keyClick(form.memo, Qt::Key_Return);
    EXPECT_TRUE(form.memo->hasFocus()) << "a memo takes a new line";
    EXPECT_EQ(form.memo->toPlainText(), "\n");
    form.last->setFocus();
    QTest::keyClick(form.last, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_TRUE(form.last->hasFocus()) << "Shift+Enter is the control's";
    form.save->setFocus();
    QTest::keyClick(form.save, Qt::Key_Return);
    EXPECT_TRUE(form.cancel->hasFocus()) << "a button moves on as well";
    EXPECT_EQ(form.saves, 0);

    // A control made after the rules were installed follows them too.
    auto* late = new QLineEdit(&form.dialog);
    form.dialog.layout()->addWidget(late);
    late->show();
    late->setFocus();
    QTest::keyClick(late, Qt::Key_Return);
    EXPECT_FALSE(late->hasFocus());

    // A grid has Enter first; one that does not use it lets the focus move on, unless the
    // window hooks its Enter or leaves Enter to it.
    form.grid->setFocus();
    QTest::keyClick(form.grid, Qt::Key_Return);
    EXPECT_TRUE(form.last->hasFocus());
    form.keys->leaveEnterTo(form.grid);
    form.grid->setFocus();
    QTest::keyClick(form.grid, Qt::Key_Return);
    EXPECT_TRUE(form.grid->hasFocus());
    int hooked = 0;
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
    records.setChunkSize(3);
    ASSERT_TRUE(records.open(db(), "SELECT * FROM t_code ORDER BY F_ID"));
    QToolButton first, prior, next, last;
    RecordNavigator navigator({&first, &prior, &next, &last}, nullptr);
    navigator.setRecords(&records);
    QList<int> moved;
    QObject::connect(&navigator, &RecordNavigator::moved, [&](int row) { moved << row; });
    bool mayLeave = true;
    int asked = 0;
    navigator.setLeaveCheck([&] {
        ++asked;
        return mayLeave;
    });

    EXPECT_EQ(int(RecordNavigator::Move::First), -2);
    EXPECT_EQ(int(RecordNavigator::Move::Last), 2);
    EXPECT_FALSE(first.isEnabled());
    EXPECT_TRUE(next.isEnabled());
    EXPECT_FALSE(navigator.move(RecordNavigator::Move::Prior)) << "nowhere to go";
    EXPECT_EQ(asked, 0) << "no question for a move that leads nowhere";

    records.setCurrentRow(2); // the last row read so far
    next.click();
    EXPECT_EQ(records.currentRow(), 3) << "reads on";
    last.click();
    EXPECT_EQ(records.currentRow(), 6);
    EXPECT_FALSE(next.isEnabled());
    EXPECT_FALSE(last.isEnabled());
    EXPECT_TRUE(prior.isEnabled());

    mayLeave = false;
    first.click();
    EXPECT_EQ(records.currentRow(), 6) << "the record is kept";
    mayLeave = true;
    first.click();
    EXPECT_EQ(records.currentRow(), 0);
    EXPECT_EQ(moved, (QList<int>{3, 6, 0}));
    EXPECT_EQ(asked, 4);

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
    panel.setTypes({"区域", "品牌"}, {"区域名", "品牌名"});
    int read = 0;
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
    panel.start();
    EXPECT_EQ(types.currentIndex(), 0);
    EXPECT_EQ(chosen, 1) << "once, not for each value added";
    ASSERT_EQ(table.rowCount(), 3);
    EXPECT_EQ(table.item(0, 1)->text(), "全部");
    EXPECT_EQ(table.horizontalHeaderItem(1)->text(), "区域名");
    EXPECT_EQ(panel.chosenValue(), std::nullopt);

    table.setCurrentCell(2, 1);
    EXPECT_EQ(chosen, 2);
    EXPECT_EQ(panel.chosenValue(), std::optional<QString>("朝阳"));
    refresh.click();
    EXPECT_EQ(chosen, 3);
    EXPECT_EQ(panel.chosenValue(), std::nullopt) << "read afresh, the list starts from 全部 again";

    types.setCurrentIndex(1);
    EXPECT_EQ(chosen, 4);
    EXPECT_EQ(table.rowCount(), 1) << "a failed read leaves 全部 alone";
    EXPECT_EQ(table.horizontalHeaderItem(1)->text(), "品牌名");
    EXPECT_EQ(read, 3);
}
