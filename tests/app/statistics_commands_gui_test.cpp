// The statistics menu of the main window: each command opens its own statistics window, the
// customer chart included.

#include "support/data_module_test.h"
#include "support/modal_driver.h"

#include "app/main_window.h"
#include "stats/stat_members.h"

#include <QAction>
#include <QTest>

// The window is destroyed in TearDown before DataModuleTest's own TearDown, so it never outlives
// the data it was built on.
class StatisticsCommandsTest : public SystemOperatorTest {
protected:
    void TearDown() override
    {
        window.reset();
        DataModuleTest::TearDown();
    }

    std::unique_ptr<MainWindow> window;
};

TEST_P(StatisticsCommandsTest, EachCommandOpensItsWindow)
{
    window = std::make_unique<MainWindow>(data());
    window->applyLogin();
    window->show();

    // The customer chart command is not among StatMembers, so it is added first; commands and
    // expected windows stay paired by index.
    QStringList commands = {"Action401"};
    QStringList expected = {"TfrmCltStatCx"};
    for (const StatMember& member : StatMembers::all()) {
        commands << member.action;
        expected << member.windowName;
    }
    for (int i = 0; i < commands.size(); ++i) {
        SCOPED_TRACE(commands.at(i).toStdString());
        auto* action = window->findChild<QAction*>(commands.at(i));
        ASSERT_NE(action, nullptr);
        QString opened;
        QString title;
        // Runs when a modal window opens: it records its object name and title, then Escape closes
        // it so trigger() returns.
        const auto driver = whenModalOpens([&](QWidget* modal) {
            opened = modal->objectName();
            title = modal->windowTitle();
            QTest::keyClick(modal, Qt::Key_Escape);
        });
        action->trigger();
        EXPECT_EQ(opened, expected.at(i));
        EXPECT_FALSE(title.isEmpty());
    }
    EXPECT_EQ(shown(), QStringList()) << "no command says it is not yet available";
}

INSTANTIATE_ENGINES(StatisticsCommandsTest);
