// The clearing window over DataClearing (whose statements its own tests cover): the boxes, the
// ticks that go together, 全选 / 不选, and 确定 with the window staying open.

#include "data/data_module.h"
#include "data/database.h"
#include "maintenance/data_clearing_window.h"
#include "support/data_module_test.h"
#include "support/typing.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using Typing::child;

class DataClearingWindowTest : public DataModuleTest {
protected:
    // Builds and shows a window for each test, after the base has set up the database.
    void SetUp() override
    {
        DataModuleTest::SetUp();
        // No window is made when the base skipped the test or failed fatally, so the tests never
        // run against an unusable database.
        if (IsSkipped() || HasFatalFailure())
            return;
        window = std::make_unique<DataClearingWindow>(data());
        window->show();
        QApplication::setActiveWindow(window.get());
    }
    // Boxes are named CheckBox1 to CheckBox8, numbered in the order of their captions.
    QCheckBox* box(int number)
    {
        return child<QCheckBox>(window.get(), QStringLiteral("CheckBox%1").arg(number));
    }
    // Clicks the box where its tick shows.
    void tick(int number) { QTest::mouseClick(box(number), Qt::LeftButton, {}, QPoint(6, box(number)->height() / 2)); }
    // The states of all eight boxes in number order, compared as whole lists so any stray tick
    // shows.
    QList<bool> ticks()
    {
        QList<bool> ticked;
        for (int i = 1; i <= 8; ++i)
            ticked << box(i)->isChecked();
        return ticked;
    }
    void click(const char* button)
    {
        QTest::mouseClick(child<QPushButton>(window.get(), button), Qt::LeftButton);
    }
    // Runs a count query, giving -1 when it yields no value.
    qint64 count(const QString& sql) { return db().scalar(sql).value_or(-1).toLongLong(); }

    std::unique_ptr<DataClearingWindow> window;
};

TEST_P(DataClearingWindowTest, BoxesTickTogetherAndAllAtOnce)
{
    EXPECT_EQ(window->objectName(), "TFrmDataClear");
    EXPECT_EQ(window->windowTitle(), "数据清理");
    EXPECT_EQ(child<QLabel>(window.get(), "lblWarning")->text(),
              "    清理掉不需要的数据，及测试数据，数据被清理将不能恢复，请做好备份");
    const QStringList captions = {"安装送货记录", "商品记录",     "售后回访记录", "售后维修记录",
                                  "商品类型设置", "购买地点设置", "选项设置",     "商品资料"};
    for (int i = 0; i < captions.size(); ++i)
        EXPECT_EQ(box(i + 1)->text(), captions.at(i));
    const QList<bool> none(8, false);
    EXPECT_EQ(ticks(), none);

    // The service orders take their goods lines, visits and repairs along; unticking them
    // leaves those as they are.
    tick(1);
    EXPECT_EQ(ticks(), QList<bool>({true, true, true, true, false, false, false, false}));
    tick(1);
    EXPECT_EQ(ticks(), QList<bool>({false, true, true, true, false, false, false, false}));
    tick(3);
    EXPECT_EQ(ticks(), QList<bool>({false, true, false, true, false, false, false, false}));

    click("btnAll");
    EXPECT_EQ(ticks(), QList<bool>(8, true));
    click("btnNone");
    EXPECT_EQ(ticks(), none);
}

TEST_P(DataClearingWindowTest, EnterGoesThroughTheBoxesAsTheyShowThenTheButtonsPressingNothing)
{
    QStringList visited;
    // Records the focused widget before each of ten Return presses: the eight boxes, then 全选 and
    // 不选.
    for (int i = 0; i < 10; ++i) {
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        visited << focused->objectName();
        QTest::keyClick(focused, Qt::Key_Return);
    }
    EXPECT_EQ(visited, QStringList({"CheckBox1", "CheckBox2", "CheckBox3", "CheckBox4", "CheckBox5", "CheckBox6",
                                    "CheckBox7", "CheckBox8", "btnAll", "btnNone"}));
    // Return neither toggled a box nor pressed 全选 or 不选, and no question showed, so 确定 was never
    // pressed.
    EXPECT_EQ(ticks(), QList<bool>(8, false)) << "Enter pressed 全选";
    EXPECT_TRUE(messenger.texts().isEmpty());
}

TEST_P(DataClearingWindowTest, OkAsksClearsTheTickedGroupsAndStaysOpen)
{
    for (const auto& [type, name] : {std::pair{"pinpai", "海尔"}, std::pair{"area", "海淀区"}})
        ASSERT_TRUE(db().insert("t_code", {{"F_type", type}, {"F_name", name}}));
    ASSERT_TRUE(db().insert("t_goods", {{"F_code", "000001"}, {"F_name", "空调"}}));
    // Brand and other code-list counts taken before any case, so each case can be checked against
    // them.
    const qint64 brands = count("SELECT count(*) FROM t_code WHERE F_type = 'pinpai'");
    const qint64 others = count("SELECT count(*) FROM t_code WHERE F_type <> 'pinpai'");
    const QString question = "数据清理，将删除所有列表框所选中的所有数据表的数据，\n建议您在清理之前，备份当"
                             "前数据，真的要清除当前数据吗？";

    struct Case {
        const char* name;
        QList<int> boxes;
        int answer;
        QStringList messages;
        bool codesCleared;
    };
    // Box 7 is 选项设置: declined it clears nothing; ticked and confirmed it clears every non-brand
    // code; nothing ticked still asks and reports success.
    const QList<Case> cases = {
        {"declined", {7}, Messenger::No, {question}, false},
        {"nothing ticked", {}, Messenger::Yes, {question, "数据清理成功！"}, false},
        {"the code lists", {7}, Messenger::Yes, {question, "数据清理成功！"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Unticking all first keeps the ticks of one case from carrying into the next.
        click("btnNone");
        for (int number : c.boxes)
            tick(number);
        messenger.clear();
        messenger.answer(c.answer);
        click("btnOK");
        EXPECT_EQ(messenger.texts(), c.messages);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(count("SELECT count(*) FROM t_code WHERE F_type <> 'pinpai'"), c.codesCleared ? 0 : others);
        EXPECT_EQ(count("SELECT count(*) FROM t_code WHERE F_type = 'pinpai'"), brands);
        // Box 8 is never ticked, so the goods row survives every case.
        EXPECT_EQ(count("SELECT count(*) FROM t_goods"), 1);
    }
    // Esc is 关闭.
    QTest::keyClick(box(1), Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
}

INSTANTIATE_ENGINES(DataClearingWindowTest);
