/*
 * GUI tests that drive the main window through its real widgets, actions, keys and mouse clicks
 * against a test database, then check the listed orders, the count panel, the messages shown, the
 * menus a login grants, detail deletes, exit with backup, and restore. Each test first fills
 * tables with addOrder and addLine, then calls open(), which builds the window with a recording
 * report viewer, a fixed today, and a URL opener and program starter that only record what they
 * are given. Messages go to the fixture's messenger, which records each text and kind and hands
 * out answers queued beforehand with answer(). Every test runs once for each parameter that
 * INSTANTIATE_ENGINES supplies.
 */
#include "support/data_module_test.h"
#include "support/recording_viewer.h"

#include "data/ini_file.h"
#include "app/main_window.h"
#include "data/data_module.h"
#include "support/scripted_messenger.h"
#include "data/sql_condition.h"
#include "data/sql_value.h"
#include "maintenance/data_backup.h"
#include "operators/permissions.h"
#include "print/report_viewer.h"
#include "support/modal_driver.h"
#include "support/typing.h"
#include "reference/code_tree_items.h"
#include "widgets/data_grid.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>
#include <memory>
#include <optional>

namespace {

// The window's idea of today is fixed to this date, so the default range (1 May to 20 May, as the
// first test checks) and the backup schedule do not depend on the clock.
const QDate kToday(2024, 5, 20); // a Monday
// The default buy date of every order. It lies inside the default range, so an open order added
// without overrides is listed at once.
const QDate kInMonth(2024, 5, 10);

// Short local name for the shared keystroke helper, used by search() and by the tests that type
// without querying.
void typeText(QWidget* widget, const QString& text)
{
    Typing::typeText(widget, text);
}

} // namespace

// Fixture for every test below. The inherited default login shows in the status bar as 系统管理员, as
// the first test checks. The fields at the end hold the window and what its stubbed services
// recorded.
class MainWindowTest : public SystemOperatorTest {
protected:
    // The window is built on data() in open(), so it is destroyed first. Its record sets are
    // released while the data module that DataModuleTest::TearDown tears down still exists.
    void TearDown() override
    {
        window.reset();
        DataModuleTest::TearDown();
    }

    // Inserts one t_client row from defaults. Each given field either overwrites the default of
    // the same column or is appended. For example, addOrder("00000002", {{"F_status", "已服务"}})
    // keeps the other defaults and changes only the status. The default client name is "顾客" plus
    // the code, e.g. 顾客00000001, which later shows up in the order-delete question.
    void addOrder(const QString& code, const SqlValues& fields = {})
    {
        SqlValues row = {{"F_code", code},       {"F_client", "顾客" + code}, {"F_buyDate", kInMonth},
                         {"F_status", "未服务"}, {"F_OperName", "杨东"},      {"F_area", "海淀区"}};
        // Each override is matched by column name against every default entry. The flag records
        // whether any entry matched, so that a column without a default is added once instead of
        // being lost.
        for (const auto& [column, value] : fields) {
            bool replaced = false;
            for (auto& [name, old] : row) {
                if (name == column) {
                    old = value;
                    replaced = true;
                }
            }
            if (!replaced)
                row.append({column, value});
        }
        ASSERT_TRUE(db().insert("t_client", row)) << db().lastError().toStdString();
    }

    // Inserts one goods line into t_HPrec for the given order code. The code is put first, ahead
    // of the caller's fields.
    void addLine(const QString& order, const SqlValues& fields)
    {
        SqlValues row = fields;
        row.prepend({"F_code", order});
        ASSERT_TRUE(db().insert("t_HPrec", row)) << db().lastError().toStdString();
    }

    // The window as the program shows it after a login.
    void open()
    {
        // The window gets the fixture's data module, so it sees the rows inserted before open()
        // and the login set by logIn().
        window = std::make_unique<MainWindow>(data());
        window->setReportViewer(viewer);
        // Set before applyLogin and show, so the first list query already uses the fixed date for
        // its default range.
        window->setToday(kToday);
        // Help commands open their files through this. The stub only records the URL and reports
        // success, so nothing is launched.
        window->setUrlOpener([this](const QUrl& url) {
            openedUrls << url;
            return true;
        });
        // Each start is recorded as one string, the program followed by its arguments joined with
        // spaces, e.g. "/usr/bin/xdg-open" plus the notes path. Tests compare started against such
        // strings.
        window->setProgramStarter([this](const QString& program, const QStringList& arguments) {
            started << (QStringList{program} + arguments).join(' ');
            return true;
        });
        // Applies the current login's grants to the menus and the tool bar before the window is
        // shown. Tests that change the login later call it again.
        window->applyLogin();
        window->show();
        // Shortcuts reach the active window only.
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // The login as the login window leaves it: the operator, the role and what it grants.
    void logIn(const QString& code, const QString& role)
    {
        data().login().operatorCode = code;
        data().login().roleCode = role;
        data().login().grantedCommands = Permissions::readGrants(db(), role).value_or(QSet<QString>());
    }

    // Looks up a named child anywhere under the window. A missing child is recorded as a non-fatal
    // failure that carries its name, and null is returned.
    template <typename T> T* find(const QString& name)
    {
        T* child = window->findChild<T*>(name);
        EXPECT_NE(child, nullptr) << name.toStdString();
        return child;
    }
    QAction* action(const QString& name) { return find<QAction>(name); }

    // Codes of the listed orders, in list order.
    QStringList listed()
    {
        // fetchAll comes first so that rowCountLoaded covers every row. Without it, a list loaded
        // in batches, like the 3010-order one, would be read only in part.
        RecordSet& orders = window->orders();
        orders.fetchAll();
        QStringList codes;
        for (int row = 0; row < orders.rowCountLoaded(); ++row)
            codes << orders.value(row, "F_code").toString();
        return codes;
    }

    // The status-bar panel that shows 客户总数 followed by the count, e.g. "客户总数：2".
    QString countPanel() { return find<QLabel>("pnlCount")->text(); }

    // Clicks the radio button that lists orders of every status. The default choice hides 已服务
    // orders, as the first test shows.
    void chooseStatusAll() { QTest::mouseClick(find<QRadioButton>("rbAll"), Qt::LeftButton); }

    // Picks the search field, clears the value and types the text, then runs the pending query at
    // once instead of waiting for the typing pause. Clearing is needed because typing appends to
    // what the edit already holds.
    void search(const QString& field, const QString& typed)
    {
        find<QComboBox>("ComboBox1")->setCurrentText(field);
        auto* edit = find<QLineEdit>("Edit1");
        edit->clear();
        typeText(edit, typed);
        // The user pauses: the list is queried once.
        window->runPendingListQuery();
    }

    // Counts the recorded messages that are errors and have exactly this text. Each comparison
    // adds 1 or 0.
    int errorsWith(const QString& text)
    {
        int n = 0;
        for (const auto& m : messenger.messages())
            n += m.text == text && m.kind == Messenger::Error;
        return n;
    }

    // Reads a goods item's stock straight from t_goods. A missing item gives an invalid QVariant,
    // which converts to 0.0.
    double stock(const QString& goods)
    {
        return db()
            .scalar("SELECT F_amount FROM t_goods WHERE F_code = ?", {goods})
            .value_or(QVariant())
            .toDouble();
    }

    // Counts report previews, so a test can check that a print command showed nothing.
    RecordingViewer viewer;
    std::unique_ptr<MainWindow> window;
    // Filled by the URL opener stub, in call order.
    QList<QUrl> openedUrls;
    // Filled by the program starter stub, one "program arguments" string per start.
    QStringList started;
};

TEST_P(MainWindowTest, StartsOnThisMonthsOpenOrdersAndCountsThem)
{
    // Three orders split by the default filters: 0001 is open and dated in May, 0002 is served,
    // and 0003 is dated 30 April, one day before the default range starts.
    addOrder("00000001");
    addOrder("00000002", {{"F_status", "已服务"}});
    addOrder("00000003", {{"F_buyDate", QDate(2024, 4, 30)}});
    open();
    EXPECT_EQ(find<QDateEdit>("dtpFromDate")->date(), QDate(2024, 5, 1));
    EXPECT_EQ(find<QDateEdit>("dtpToDate")->date(), kToday);
    EXPECT_EQ(listed(), QStringList{"00000001"});
    EXPECT_EQ(countPanel(), "客户总数：1");
    EXPECT_EQ(find<QLabel>("pnlOperator")->text(), " 系统管理员");
    EXPECT_EQ(find<QLabel>("pnlUserCaption")->text(), " 当前用户");
    EXPECT_TRUE(window->windowTitle().startsWith("Corvalin v"));

    // Listing every status adds 0002 but still leaves out 0003, which only widening the date range
    // brings in.
    chooseStatusAll();
    EXPECT_EQ(listed(), (QStringList{"00000001", "00000002"}));
    find<QDateEdit>("dtpFromDate")->setDate(QDate(2024, 4, 1));
    // Changing a date schedules a query just like typing does, so the test runs it instead of
    // waiting.
    window->runPendingListQuery();
    EXPECT_EQ(listed(), (QStringList{"00000001", "00000002", "00000003"}));
    EXPECT_EQ(countPanel(), "客户总数：3");
    // Narrowing to served orders while the wide range is still in place leaves only 0002.
    QTest::mouseClick(find<QRadioButton>("rbServed"), Qt::LeftButton);
    EXPECT_EQ(listed(), QStringList{"00000002"});
    EXPECT_EQ(messenger.count(), 0) << messenger.texts().join('\n').toStdString();
}

// Many orders: the list shows before they are counted and the count follows on the next turn
// of the event loop, unless the list was read again meanwhile.
TEST_P(MainWindowTest, ManyOrdersAreCountedOnceTheListShows)
{
    // The recursive CTE numbers i from 1 to 3010 and inserts codes C100001 to C103010 with names
    // 王1 to 王3010, all open and dated today. That makes the list large enough that counting is
    // deferred.
    const int many = 3010;
    ASSERT_TRUE(db().exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                          "INSERT INTO t_client (F_code, F_client, F_buyDate, F_status) "
                          "SELECT 'C' || (100000 + i), '王' || i, ?, '未服务' FROM n",
                          {many, kToday}))
        << db().lastError().toStdString();
    open();
    // Lets the deferred count run. Before this event-loop turn, the panel may still show no final
    // count.
    QCoreApplication::processEvents();
    EXPECT_EQ(countPanel(), QString("客户总数：%1").arg(many));
    // The window's own count and the panel must agree.
    EXPECT_EQ(window->orderCount(), many);

    // 王1, 王10 to 王19, 王100 to 王199, 王1000 to 王1999: few enough to be counted at once, and
    // the count still to come for the list before must not replace it.
    chooseStatusAll();
    search("顾客姓名", "王1");
    QCoreApplication::processEvents();
    EXPECT_EQ(countPanel(), "客户总数：1111");
    EXPECT_EQ(messenger.count(), 0) << messenger.texts().join('\n').toStdString();
}

TEST_P(MainWindowTest, OwnOrdersOnlyOperatorSeesOnlyHisOrders)
{
    // Orders 0001 and 0003 belong to 苏浩 and 0002 to 杨东. The login below restricts 苏浩 to his own
    // orders, the served 0003 among them once every status is listed.
    addOrder("00000001", {{"F_OperName", "苏浩"}});
    addOrder("00000002", {{"F_OperName", "杨东"}});
    addOrder("00000003", {{"F_OperName", "苏浩"}, {"F_status", "已服务"}});
    data().login().operatorName = "苏浩";
    data().login().ownOrdersOnly = true;
    open();
    chooseStatusAll();
    EXPECT_EQ(listed(), (QStringList{"00000001", "00000003"}));
    // Every client name contains 顾客, so the search matches all three orders. The restriction to
    // own orders must still apply on top of it.
    search("顾客姓名", "顾客");
    EXPECT_EQ(listed(), (QStringList{"00000001", "00000003"}));
    EXPECT_EQ(countPanel(), "客户总数：2");
}

TEST_P(MainWindowTest, TypingIntoTheSearchValueListsAtOnceForEachField)
{
    addOrder("00000001", {{"F_client", "王小明"}, {"F_movePhone", "13800138000"}, {"F_memo2", "满意"}});
    addOrder("00000002", {{"F_client", "李四"}, {"F_movePhone", "13911112222"}, {"F_memo2", "不太满意"}});
    addLine("00000001", {{"F_HPname", "海尔冰箱"}, {"F_TMcode", "690123"}});
    addLine("00000002", {{"F_HPname", "格力空调"}, {"F_TMcode", "690456"}});
    open();
    chooseStatusAll();
    // Each case is a search field, a typed value, and the codes expected in the list. The count
    // panel must agree with the number of codes.
    const struct {
        const char* field;
        const char* typed;
        // The results show how values match. 小明 finds 王小明 in the middle of the name. A typed %
        // works as a wildcard: 139%22 matches 13911112222 but not 13800138000. 满意 finds only the
        // opinion that is exactly 满意, not 不太满意. A lone quote finds nothing and does not break the
        // query. The unselected field with an empty value lists both orders.
        QStringList codes;
    } cases[] = {
        {"顾客姓名", "小明", {"00000001"}},
        {"移动电话", "139%22", {"00000002"}},
        {"顾客意见", "满意", {"00000001"}},
        {"商品名称", "空调", {"00000002"}},
        {"条    码", "690", {"00000001", "00000002"}},
        {"单据编号", "'", {}},
        {"--未选择--", "", {"00000001", "00000002"}},
    };
    for (const auto& c : cases) {
        search(c.field, c.typed);
        EXPECT_EQ(listed(), c.codes) << c.field;
        EXPECT_EQ(countPanel(), QString("客户总数：%1").arg(c.codes.size()));
    }
}

TEST_P(MainWindowTest, ChangingTheSearchFieldClearsTheValueAndOffersThePickerOnlyForGoodsTypes)
{
    addOrder("00000001", {{"F_client", "王小明"}});
    addOrder("00000002", {{"F_client", "李四"}});
    open();
    search("顾客姓名", "王");
    EXPECT_EQ(listed(), QStringList{"00000001"});
    // The picker button next to the search value. It is shown only while the goods-type field is
    // chosen.
    auto* picker = find<QToolButton>("sbBuyAddress");
    EXPECT_FALSE(picker->isVisibleTo(window.get()));
    // Choosing another field clears the typed 王 and lists both orders again, without a pause.
    find<QComboBox>("ComboBox1")->setCurrentText("商品类型");
    EXPECT_TRUE(find<QLineEdit>("Edit1")->text().isEmpty());
    EXPECT_EQ(listed(), (QStringList{"00000001", "00000002"}));
    EXPECT_TRUE(picker->isVisibleTo(window.get()));
    find<QComboBox>("ComboBox1")->setCurrentText("家庭地址");
    EXPECT_FALSE(picker->isVisibleTo(window.get()));
}

TEST_P(MainWindowTest, EachListTypeFillsTheValueListAndFiltersByTheClickedValue)
{
    // The two orders differ in every column the value lists draw on, so each list type offers
    // exactly two values besides 全部.
    addOrder("00000001", {{"F_area", "海淀区"},
                          {"F_FWemp", "王悦"},
                          {"F_IFsonghuo", "是"},
                          {"F_setupPOS", "客厅"},
                          {"F_XSemp", "赵六"},
                          {"F_PGemp", "钱七"},
                          {"F_OperName", "杨东"},
                          {"F_FWtype", "安装"},
                          {"F_PStype", "送货"},
                          {"F_FWtaidu", "满意"}});
    addOrder("00000002", {{"F_area", "朝阳区"},
                          {"F_FWemp", "张琪"},
                          {"F_IFsonghuo", "否"},
                          {"F_setupPOS", "卧室"},
                          {"F_XSemp", "孙八"},
                          {"F_PGemp", "周九"},
                          {"F_OperName", "许军"},
                          {"F_FWtype", "维修"},
                          {"F_PStype", "自提"},
                          {"F_FWtaidu", "一般"}});
    addLine("00000001", {{"F_HPname", "海尔冰箱"}, {"F_pinPai", "海尔"}});
    addLine("00000002", {{"F_HPname", "格力空调"}, {"F_pinPai", "格力"}});
    open();
    chooseStatusAll();
    auto* types = find<QComboBox>("cbbListType");
    auto* values = find<QTableWidget>("vleList");
    // Twelve list types. For each one, the value list must have 全部 first and selected, a header
    // naming the type, and one row per distinct value.
    ASSERT_EQ(types->count(), 12);
    for (int type = 0; type < types->count(); ++type) {
        SCOPED_TRACE(types->itemText(type).toStdString());
        types->setCurrentIndex(type);
        ASSERT_EQ(values->rowCount(), 3);
        EXPECT_EQ(values->item(0, 1)->text(), "全部");
        EXPECT_EQ(values->currentRow(), 0);
        EXPECT_EQ(values->horizontalHeaderItem(1)->text(), types->itemText(type));
        EXPECT_EQ(listed().size(), 2);
        // The value of order 1 is the one that is not order 2's.
        for (int row = 1; row <= 2; ++row) {
            QTest::mouseClick(values->viewport(), Qt::LeftButton, {},
                              values->visualItemRect(values->item(row, 1)).center());
            ASSERT_EQ(listed().size(), 1);
        }
        // The order listed for row 2. Clicking row 1 must list a different order, which proves
        // each value filters for its own order.
        const QString second = listed().first();
        QTest::mouseClick(values->viewport(), Qt::LeftButton, {},
                          values->visualItemRect(values->item(1, 1)).center());
        EXPECT_NE(listed().first(), second) << "each value lists its own order";
        QTest::mouseClick(values->viewport(), Qt::LeftButton, {},
                          values->visualItemRect(values->item(0, 1)).center());
        EXPECT_EQ(listed().size(), 2) << "全部";
    }
}

TEST_P(MainWindowTest, PurchasePlaceNodeFiltersOnDoubleClickOnly)
{
    // Purchase places as code-tree nodes. Each path begins with two backslashes, and a child's
    // path extends its parent's: 一楼空调区 sits under 总店.
    for (const auto& [code, name, path] :
         {std::tuple{"001", "总店", "\\\\总店"}, std::tuple{"001001", "一楼空调区", "\\\\总店\\一楼空调区"},
          std::tuple{"002", "海淀分店", "\\\\海淀分店"}}) {
        ASSERT_TRUE(db().insert(
            "t_treecode",
            {{"F_code", code}, {"F_name", name}, {"F_likecode", path}, {"F_flag", "buyaddress"}}));
    }
    // Order 1 was bought at a child of 总店, order 2 at another store, and order 3 has no place.
    // Filtering by 总店 should therefore list only order 1.
    addOrder("00000001", {{"F_buyAddress", "\\\\总店\\一楼空调区"}});
    addOrder("00000002", {{"F_buyAddress", "\\\\海淀分店"}});
    addOrder("00000003", {{"F_buyAddress", ""}});
    open();
    auto* tree = find<QTreeWidget>("tvTree");
    QTreeWidgetItem* root = tree->topLevelItem(0);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->text(0), "购买地点");
    QTreeWidgetItem* store = root->child(0);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(CodeTreeItems::path(store), "\\\\总店");

    // Shows the tab holding the tree, so its items are on screen and can take clicks.
    find<QTabWidget>("PageControl2")->setCurrentIndex(1);
    // Scrolls the item into view before taking its rect, so the click lands on it. A double-click
    // is preceded by a single click, as a user's would be.
    auto click = [&](QTreeWidgetItem* item, bool twice) {
        tree->scrollToItem(item);
        const QPoint at = tree->visualItemRect(item).center();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
        if (twice)
            QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
    };
    click(store, false);
    EXPECT_EQ(listed().size(), 3) << "selecting alone lists nothing new";
    click(store, true);
    EXPECT_EQ(listed(), QStringList{"00000001"});
    // Another filter change keeps the chosen place.
    search("顾客姓名", "顾客");
    EXPECT_EQ(listed(), QStringList{"00000001"});
    // Double-clicking the root 购买地点 drops the place filter, so all three orders are listed again.
    click(root, true);
    EXPECT_EQ(listed().size(), 3);
}

TEST_P(MainWindowTest, OrderCommandsRefuseWithTheirMessages)
{
    // Order 1 is being served, order 2 is served, and order 3 has only blanks as its installer.
    // The installer check must therefore treat whitespace as none.
    addOrder("00000001", {{"F_status", "正在服务"}, {"F_FWemp", "王悦"}});
    addOrder("00000002", {{"F_status", "已服务"}, {"F_FWemp", "王悦"}});
    addOrder("00000003", {{"F_status", "正在服务"}, {"F_FWemp", "  "}});
    open();
    chooseStatusAll();
    const struct {
        const char* code; // current order; empty for an empty list
        const char* action;
        const char* message;
    } cases[] = {
        {"00000001", "Action202", "此客户记录，已经派工，不能再修改！"},
        {"00000002", "Action207", "此客户记录，已经完工，不能再派工！"},
        {"00000003", "Action208", "此客户记录，没有指定服务人员，不能再完工！"},
        {"", "Action202", "此表为空，没有客户记录需要修改！"},
        {"", "Action207", "此表为空，没有客户记录需要修改！"},
        {"", "Action208", "此表为空，没有客户记录需要修改！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.action) + " " + c.code);
        // An empty code stands for an empty list. 无此单号 matches no order, so the current order is
        // none.
        if (*c.code) {
            search("单据编号", c.code);
        } else {
            search("单据编号", "无此单号");
        }
        messenger.clear();
        action(c.action)->trigger();
        ASSERT_EQ(messenger.count(), 1);
        EXPECT_EQ(messenger.lastText(), c.message);
        EXPECT_EQ(messenger.messages().last().kind, Messenger::Error);
    }
    // The keys and the double-click reach the same commands.
    search("单据编号", "00000001");
    auto* grid = find<DataGrid>("DBGridEh1");
    // Ctrl+E and a double-click on the order grid must each reach the edit command and give its
    // refusal for the order being served.
    const std::function<void()> presses[] = {
        [&] { QTest::keyClick(grid, Qt::Key_E, Qt::ControlModifier); },
        [&] {
            const QPoint cell = grid->visualRect(grid->model()->index(0, 0)).center();
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell);
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell);
        },
    };
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i == 0 ? "Ctrl+E" : "double-click");
        messenger.clear();
        presses[i]();
        EXPECT_EQ(messenger.texts(), QStringList{"此客户记录，已经派工，不能再修改！"});
    }
    // Allowed: dispatching again an order being served, completing one with its installer.
    search("单据编号", "00000001");
    messenger.clear();
    for (const char* name : {"Action207", "Action208"}) {
        QString opened;
        // The hook watches for the next modal window, records its object name and closes it with
        // Escape. It is kept in a named variable for the duration of the trigger.
        const auto opens1 = whenModalOpens([&](QWidget* modal) {
            opened = modal->objectName();
            QTest::keyClick(modal, Qt::Key_Escape);
        });
        action(name)->trigger();
        EXPECT_EQ(opened, QStringLiteral("TfrmCltEdit")) << name;
    }
    EXPECT_TRUE(messenger.texts().isEmpty());
}

TEST_P(MainWindowTest, DetailCommandsRefuseWithTheirMessages)
{
    // A served order with one goods line and no visits or repairs. It gives the completed-order
    // refusals on tab 0 and the empty-table ones on tabs 1 and 2.
    addOrder("00000001", {{"F_status", "已服务"}});
    addLine("00000001", {{"F_HPname", "海尔冰箱"}});
    open();
    chooseStatusAll();
    auto* tabs = find<QTabWidget>("PageControl1");
    const struct {
        bool emptyList;
        int tab;
        const char* action;
        const char* message; // null: a question comes
    } cases[] = {
        {false, 0, "Action601", "此客户记录，已经完工，不能修改货品记录！"},
        {false, 0, "Action602", "此客户记录，已经完工，不能修改货品记录！"},
        {false, 0, "Action603", "此客户记录，已经完工，不能删除货品记录！"},
        {false, 1, "Action602", "此表为空，没有回访记录需要修改！"},
        {false, 1, "Action603", "此表为空，没有记录需要删除！"},
        {false, 2, "Action602", "此表为空，没有维修记录需要修改！"},
        {true, 0, "Action601", "请选择需要增加货品记录的客户！"},
        {true, 1, "Action601", "请选择需要增加电话回访记录的客户！"},
        {true, 2, "Action601", "请选择需要增加售后回访记录的客户！"},
        {true, 0, "Action602", "此表为空，没有产品记录需要修改！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.action) + " tab " + std::to_string(c.tab));
        // The same action gives a different message depending on whether an order is current and
        // which detail tab is shown. So each case sets both before triggering.
        search("单据编号", c.emptyList ? "无此单号" : "00000001");
        tabs->setCurrentIndex(c.tab);
        messenger.clear();
        action(c.action)->trigger();
        ASSERT_EQ(messenger.count(), 1);
        EXPECT_EQ(messenger.lastText(), c.message);
        EXPECT_EQ(messenger.messages().last().kind, Messenger::Error);
    }
    // None of the refused commands removed the single goods line.
    EXPECT_EQ(db().scalar("SELECT count(*) FROM t_HPrec").value().toInt(), 1);
}

TEST_P(MainWindowTest, DeletingACompletedOrderAsksThenReturnsItsStock)
{
    // Goods G1 starts with 10 in stock. The completed order's two lines for G1 took 3 and 5.
    ASSERT_TRUE(db().insert("t_goods", {{"F_code", "G1"}, {"F_name", "冰箱"}, {"F_amount", 10.0}}));
    // Completed through the program, which took the stock.
    addOrder("00000001", {{"F_status", "已服务"}, {"F_client", "王小明"}, {"F_stockTaken", true}});
    addLine("00000001", {{"F_HPcode", "G1"}, {"F_amount", 3.0}});
    addLine("00000001", {{"F_HPcode", "G1"}, {"F_amount", 5.0}});
    ASSERT_TRUE(db().insert("t_HFrec", {{"F_code", "00000001"}}));
    addOrder("00000002", {{"F_status", "已服务"}});
    open();
    chooseStatusAll();
    ASSERT_EQ(window->orders().currentRow(), 0);
    EXPECT_EQ(window->goodsLines().rowCount(), 2);

    // Answering no must leave everything as it was: both orders, and stock still at 10.
    messenger.answer(Messenger::No);
    action("Action203")->trigger();
    // The question names the client, 王小明, taken from the current order.
    EXPECT_EQ(messenger.lastText(),
              "删除当前用户，将删除当前用户所有相关记录，\n真的要删除当前用户王小明吗？");
    EXPECT_EQ(messenger.messages().last().kind, Messenger::Question);
    EXPECT_EQ(listed().size(), 2);
    EXPECT_DOUBLE_EQ(stock("G1"), 10);

    messenger.answer(Messenger::Yes);
    // The Delete key in the order grid reaches the same delete command. Answered yes, it returns
    // the 3 + 5 taken, so 10 becomes 18, and it removes the order's goods lines and visits with
    // it.
    QTest::keyClick(find<DataGrid>("DBGridEh1"), Qt::Key_Delete);
    // Two messages in all: the question answered no above and this one answered yes, with nothing
    // else shown.
    EXPECT_EQ(messenger.count(), 2) << messenger.texts().join('\n').toStdString();
    EXPECT_EQ(listed(), QStringList{"00000002"});
    EXPECT_EQ(countPanel(), "客户总数：1");
    EXPECT_DOUBLE_EQ(stock("G1"), 18);
    EXPECT_EQ(db().scalar("SELECT count(*) FROM t_HPrec").value().toInt(), 0);
    EXPECT_EQ(db().scalar("SELECT count(*) FROM t_HFrec").value().toInt(), 0);
}

TEST_P(MainWindowTest, TypingListsAgainOncePausedAndRefreshDoesNotWait)
{
    addOrder("00000001");
    addOrder("00000002");
    open();
    chooseStatusAll();
    ASSERT_EQ(countPanel(), "客户总数：2");
    find<QComboBox>("ComboBox1")->setCurrentText("单据编号");
    // Typing only schedules a query, so the panel still shows the earlier count of 2.
    typeText(find<QLineEdit>("Edit1"), "0002");
    EXPECT_EQ(countPanel(), "客户总数：2") << "no query per keystroke";
    window->runPendingListQuery();
    EXPECT_EQ(listed(), QStringList{"00000002"});

    // The value becomes 00029, which matches no order. The refresh button lists at once without
    // waiting for the pause.
    typeText(find<QLineEdit>("Edit1"), "9");
    QTest::mouseClick(find<QPushButton>("BitBtn1"), Qt::LeftButton);
    EXPECT_EQ(countPanel(), "客户总数：0");
    // What the search listed is not listed once more when the pause ends.
    int queries = 0;
    // Counts every reopening of the order list from here on. The pending query and 400 ms of
    // waiting must not trigger one, because the refresh already listed the typed value.
    QObject::connect(&window->orders(), &RecordSet::opened, [&] { ++queries; });
    window->runPendingListQuery();
    QTest::qWait(400);
    EXPECT_EQ(queries, 0);
}

TEST_P(MainWindowTest, DeleteOnAnEmptyListOrInTheSearchValueAsksNothing)
{
    addOrder("00000001");
    open();
    search("单据编号", "0001");
    messenger.clear();
    // Delete edits the typed text; it does not delete the order.
    QTest::keyClick(find<QLineEdit>("Edit1"), Qt::Key_Backspace);
    QTest::keyClick(find<QLineEdit>("Edit1"), Qt::Key_Home);
    QTest::keyClick(find<QLineEdit>("Edit1"), Qt::Key_Delete);
    EXPECT_EQ(find<QLineEdit>("Edit1")->text(), "00");
    EXPECT_EQ(messenger.count(), 0);
    // With no order listed, the delete command returns without asking anything.
    search("单据编号", "无此单号");
    action("Action203")->trigger();
    EXPECT_EQ(messenger.count(), 0);
}

TEST_P(MainWindowTest, DetailDeleteAsksAndRemovesTheVisitOrTheRepairWithItsParts)
{
    addOrder("00000001");
    ASSERT_TRUE(db().insert("t_HFrec", {{"F_code", "00000001"}, {"F_HFemp", "李敏"}}));
    // A repair W1 with one part, 压缩机, linked through F_WXcode. The parts list follows the current
    // repair, which is why it shows one row.
    ASSERT_TRUE(db().insert("t_WXrec", {{"F_code", "00000001"}, {"F_WXcode", "W1"}, {"F_WXflag", 1}}));
    ASSERT_TRUE(db().insert("t_PJdetail", {{"F_WXcode", "W1"}, {"F_name", "压缩机"}}));
    open();
    auto* tabs = find<QTabWidget>("PageControl1");
    EXPECT_EQ(window->parts().rowCount(), 1) << "the parts of the current repair";

    tabs->setCurrentIndex(1);
    messenger.answer(Messenger::Yes);
    // The detail delete button on the visits tab asks the visit question. Answered yes, it removes
    // the visit.
    QTest::mouseClick(find<QToolButton>("btnDetailDelete"), Qt::LeftButton);
    EXPECT_EQ(messenger.lastText(), "真的要删除当前回访记录吗？");
    EXPECT_EQ(db().scalar("SELECT count(*) FROM t_HFrec").value().toInt(), 0);

    tabs->setCurrentIndex(2);
    // Answered no, the repair stays. Answered yes, the repair and its part both go, and the
    // repairs list is empty afterwards.
    messenger.answer(Messenger::No);
    action("Action603")->trigger();
    EXPECT_EQ(messenger.lastText(), "真的要删除当前维修记录吗？");
    EXPECT_EQ(db().scalar("SELECT count(*) FROM t_WXrec").value().toInt(), 1);
    messenger.answer(Messenger::Yes);
    action("Action603")->trigger();
    EXPECT_EQ(db().scalar("SELECT count(*) FROM t_WXrec").value().toInt(), 0);
    EXPECT_EQ(db().scalar("SELECT count(*) FROM t_PJdetail").value().toInt(), 0);
    EXPECT_EQ(window->repairs().rowCount(), 0);
}

TEST_P(MainWindowTest, DeleteInADetailGridAsksForThatTabsRowNotTheOrder)
{
    addOrder("00000001");
    addLine("00000001", {{"F_HPname", "海尔冰箱"}});
    ASSERT_TRUE(db().insert("t_HFrec", {{"F_code", "00000001"}, {"F_HFemp", "李敏"}}));
    ASSERT_TRUE(db().insert("t_WXrec", {{"F_code", "00000001"}, {"F_WXcode", "W1"}, {"F_WXflag", 1}}));
    open();
    auto* tabs = find<QTabWidget>("PageControl1");
    // Each detail tab with its grid and the question its Delete key must ask. The grid needs
    // focus, because the key acts on the focused grid.
    const struct {
        int tab;
        const char* grid;
        const char* question;
    } cases[] = {
        {0, "DBGridEh2", "真的要删除当前产品记录吗？"},
        {1, "DBGridEh3", "真的要删除当前回访记录吗？"},
        {2, "DBGridEh4", "真的要删除当前维修记录吗？"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.grid);
        tabs->setCurrentIndex(c.tab);
        auto* grid = find<QWidget>(c.grid);
        grid->setFocus();
        messenger.clear();
        messenger.answer(Messenger::No);
        QTest::keyClick(grid, Qt::Key_Delete);
        EXPECT_EQ(messenger.texts(), QStringList{c.question});
    }
    // Answered yes in the visit grid: the visit goes, the order and its other records stay.
    tabs->setCurrentIndex(1);
    find<QWidget>("DBGridEh3")->setFocus();
    messenger.answer(Messenger::Yes);
    QTest::keyClick(find<QWidget>("DBGridEh3"), Qt::Key_Delete);
    EXPECT_EQ(db().scalar("SELECT count(*) FROM t_HFrec").value().toInt(), 0);
    EXPECT_EQ(db().scalar("SELECT count(*) FROM t_client").value().toInt(), 1);
    EXPECT_EQ(db().scalar("SELECT count(*) FROM t_HPrec").value().toInt(), 1);
    EXPECT_EQ(db().scalar("SELECT count(*) FROM t_WXrec").value().toInt(), 1);

    // In the order list it is still the order's delete.
    find<QWidget>("DBGridEh1")->setFocus();
    messenger.clear();
    messenger.answer(Messenger::No);
    QTest::keyClick(find<QWidget>("DBGridEh1"), Qt::Key_Delete);
    // The default client name from addOrder appears in the order question, which is answered no so
    // the order stays.
    EXPECT_EQ(messenger.texts(), QStringList{"删除当前用户，将删除当前用户所有相关记录，\n真的要删除当前用户顾客00000001吗？"});
    EXPECT_EQ(db().scalar("SELECT count(*) FROM t_client").value().toInt(), 1);
}

TEST_P(MainWindowTest, RowColoursFollowTheStatusAndEarlyDatesShowBlank)
{
    // The setup dates are a no-date value, the display threshold itself, and a real date. The
    // first shows blank; the threshold and the real date are shown as dates.
    addOrder("00000001", {{"F_status", "未服务"}, {"F_setupDate", SqlDates::noDate()}});
    addOrder("00000002", {{"F_status", "正在服务"}, {"F_setupDate", SqlDates::displayThreshold()}});
    addOrder("00000003", {{"F_status", "已服务"}, {"F_setupDate", QDate(2024, 5, 12)}});
    open();
    chooseStatusAll();
    auto* grid = find<DataGrid>("DBGridEh1");
    // The column is found by field name, so the check does not depend on the grid's column order.
    const int setup = grid->positionOf("F_setupDate");
    ASSERT_GE(setup, 0);
    QAbstractItemModel* model = grid->model();
    auto text = [&](int row) { return model->index(row, setup).data().toString(); };
    auto colour = [&](int row) {
        return model->index(row, 0).data(Qt::ForegroundRole).value<QBrush>().color();
    };
    EXPECT_EQ(text(0), "");
    EXPECT_EQ(text(1), "1901-08-14");
    EXPECT_EQ(text(2), "2024-05-12");
    // Status colours: an order not yet served keeps the default foreground (no role data), one
    // being served is blue (0, 0, 230), and a served one is (200, 0, 0).
    EXPECT_FALSE(model->index(0, 0).data(Qt::ForegroundRole).isValid());
    EXPECT_EQ(colour(1), QColor(0, 0, 230));
    EXPECT_EQ(colour(2), QColor(200, 0, 0));
}

TEST_P(MainWindowTest, RoleWithOnly305SeesOnlyTheDispatchSlipUnderOutput)
{
    // Role R1 is granted only command 305. The operator logged in with it must see the output menu
    // with that single entry.
    ASSERT_TRUE(db().insert("PartLimit", {{"F_PartCode", "R1"}, {"F_LmtCode", "305"}}));
    logIn("002", "R1");
    open();
    auto* output = find<QMenu>("mnuOutput");
    EXPECT_TRUE(output->menuAction()->isVisible());
    QStringList shown;
    for (QAction* item : output->actions()) {
        if (item->isVisible() && !item->isSeparator())
            shown << item->text();
    }
    EXPECT_EQ(shown, QStringList{"安装送货派工表单"});
    // Menus left with no granted command are hidden. View, Tools and Help stay visible without any
    // grant.
    for (const char* menu : {"mnuFile", "mnuEdit", "mnuStat", "mnuData"})
        EXPECT_FALSE(find<QMenu>(menu)->menuAction()->isVisible()) << menu;
    for (const char* menu : {"mnuView", "mnuTools", "mnuHelp"})
        EXPECT_TRUE(find<QMenu>(menu)->menuAction()->isVisible()) << menu;
    EXPECT_FALSE(action("Action201")->isVisible()) << "gone from the tool bar too";
    EXPECT_FALSE(find<QToolBar>("ToolBar1")->findChild<QAction*>("tbPrintSetAction")->isVisible());
    // The re-login button needs no grant, so it stays visible.
    EXPECT_TRUE(action("ToolButton1")->isVisible()) << "re-login needs no permission";
    // Its key no longer deletes either.
    addOrder("00000001");
    // Lists the order added after open() directly, without a typing pause. The Delete key then has
    // an order to act on and still asks nothing, because delete is not granted.
    window->runListQuery();
    QTest::keyClick(find<DataGrid>("DBGridEh1"), Qt::Key_Delete);
    EXPECT_EQ(messenger.count(), 0);
}

TEST_P(MainWindowTest, RoleWithoutDataCommandsHasNoDataMenuWhile731SeesAll)
{
    // Role R2 has 201, 202 and 301 but nothing from 5xx. So the data menu is hidden, while edit
    // shows with 202 and without 203.
    for (const char* code : {"201", "202", "301"})
        ASSERT_TRUE(db().insert("PartLimit", {{"F_PartCode", "R2"}, {"F_LmtCode", code}}));
    logIn("003", "R2");
    open();
    EXPECT_FALSE(find<QMenu>("mnuData")->menuAction()->isVisible());
    EXPECT_TRUE(find<QMenu>("mnuEdit")->menuAction()->isVisible());
    EXPECT_TRUE(action("Action202")->isVisible());
    EXPECT_FALSE(action("Action203")->isVisible());

    // Operator 731 with an empty role sees every menu and every sampled command once the login is
    // applied again.
    logIn("731", "");
    window->applyLogin();
    for (const char* menu : {"mnuFile", "mnuEdit", "mnuOutput", "mnuStat", "mnuData"})
        EXPECT_TRUE(find<QMenu>(menu)->menuAction()->isVisible()) << menu;
    for (int code : {101, 107, 201, 210, 301, 306, 401, 414, 501, 504})
        EXPECT_TRUE(action(QString("Action%1").arg(code))->isVisible()) << code;
}

TEST_P(MainWindowTest, PrintedFormsDoNothingOnAnEmptyList)
{
    open();
    // With nothing listed, each printed form returns without a message and without a preview.
    for (const char* name : {"Action303", "Action304", "Action305", "Action306"})
        action(name)->trigger();
    EXPECT_EQ(messenger.count(), 0);
    EXPECT_EQ(viewer.previews, 0);
}

TEST_P(MainWindowTest, ExitAsksFirstAndOffersABackupByTheSetting)
{
    open();
    // Answered no, the window refuses to close and stays visible.
    messenger.answer(Messenger::No);
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(messenger.texts(), QStringList{"真的要退出“Corvalin”软件吗？"});
    messenger.answer(Messenger::No);
    // Escape in the order grid asks the same exit question, the second message in all.
    QTest::keyClick(find<DataGrid>("DBGridEh1"), Qt::Key_Escape);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(messenger.count(), 2) << "Esc asks the same";

    // Whether the backup is offered on exit, by the ibak setting and the day: 0 never; 1 on 21
    // May; 2 on Monday 20 May but not on 21 May; 3 on 1 June but not on 20 May.
    const struct {
        int ibak;
        QDate today;
        bool offered;
    } cases[] = {
        {0, kToday, false},
        {1, QDate(2024, 5, 21), true},
        {2, kToday, true},
        {2, QDate(2024, 5, 21), false},
        {3, QDate(2024, 6, 1), true},
        {3, kToday, false},
    };
    // Agreeing backs up into the backup folder, one file per day.
    const QString folder = QDir(home.path()).filePath("backups");
    // The backup folder is stored in sysInfo, so an accepted backup is written there under
    // DataBackup::fileName of the day.
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(db().exec("UPDATE sysInfo SET F_BakPath = ?", {folder}));
    for (const auto& c : cases) {
        config.setValue("config", "ibak", c.ibak);
        // Empties the folder, so the file check below reflects only the current case.
        for (const QString& file : QDir(folder).entryList(QDir::Files))
            QFile::remove(QDir(folder).filePath(file));
        // Each case gets a fresh window built after the setting is written, with its own day set
        // after open().
        window.reset();
        messenger.clear();
        open();
        window->setToday(c.today);
        // Two yes answers: the first for the exit question, the second for the backup offer when
        // one comes.
        messenger.answer(Messenger::Yes);
        messenger.answer(Messenger::Yes);
        EXPECT_TRUE(window->close());
        QStringList expected{"真的要退出“Corvalin”软件吗？"};
        if (c.offered)
            expected << "软件关闭，要备份当前数据吗？";
        EXPECT_EQ(messenger.texts(), expected) << c.ibak << " " << c.today.toString().toStdString();
        EXPECT_EQ(QFileInfo::exists(QDir(folder).filePath(DataBackup::fileName(c.today))), c.offered)
            << c.ibak << " " << c.today.toString().toStdString();
    }
}

TEST_P(MainWindowTest, ToolsStartTheDesktopsProgramsOrSaySoWhenThereAreNone)
{
    open();
    // With no program found, each tool shows a message (the first names 计算器) and nothing is
    // started.
    window->setProgramFinder([](const QString&) { return QString(); });
    action("N24")->trigger();
    action("N25")->trigger();
    EXPECT_EQ(messenger.count(), 2);
    EXPECT_TRUE(messenger.texts().at(0).contains("计算器"));
    EXPECT_TRUE(started.isEmpty());

    // Finds only galculator and xdg-open. The notes command creates 便笺.txt in the home folder and
    // passes its path to xdg-open.
    window->setProgramFinder([](const QString& name) {
        return name == "galculator" || name == "xdg-open" ? "/usr/bin/" + name : QString();
    });
    action("N24")->trigger();
    action("N25")->trigger();
    const QString notes = QDir(home.path()).filePath("便笺.txt");
    EXPECT_EQ(started, QStringList({"/usr/bin/galculator", "/usr/bin/xdg-open " + notes}));
    EXPECT_TRUE(QFile::exists(notes));
}

TEST_P(MainWindowTest, HelpCommandsOpenTheDeliveredFiles)
{
    QDir(home.path()).mkpath("help");
    // Empty help files under the home folder. Only their presence matters.
    for (const char* name : {"help/index.html", "WenTi.txt", "README.TXT"}) {
        QFile file(QDir(home.path()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    open();
    action("nHelp")->trigger();
    action("nWenti")->trigger();
    action("nWenJian")->trigger();
    ASSERT_EQ(openedUrls.size(), 3);
    EXPECT_TRUE(openedUrls.at(0).toLocalFile().endsWith("help/index.html"));
    // README.TXT is found even though its name is upper case.
    EXPECT_TRUE(openedUrls.at(2).toLocalFile().endsWith("README.TXT")) << "found whatever the letter case";
    // The missing-file message is checked only when whatisnew.txt is absent from the application
    // folder.
    if (!QFile::exists(QDir(QCoreApplication::applicationDirPath()).filePath("whatisnew.txt"))) {
        action("nGongNeng")->trigger();
        EXPECT_EQ(messenger.lastText(), "找不到文件“whatisnew.txt”，请检查程序目录是否完整。");
    }
}

TEST_P(MainWindowTest, TabLeavesTheDetailListForItsButtons)
{
    addOrder("00000001", {});
    addLine("00000001", {{"F_HPname", "海尔冰箱"}});
    open();
    // The window is made active so that QApplication::focusWidget reports focus inside it.
    QApplication::setActiveWindow(window.get());
    auto* lines = find<DataGrid>("DBGridEh2");
    lines->setFocus();
    // Tab leaves the goods grid for the detail add button instead of moving between cells.
    QTest::keyClick(lines, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), find<QToolButton>("btnDetailAdd"));
}

TEST_P(MainWindowTest, ReportDesignOpensTheReportManagerAlone)
{
    open();
    QString opened;
    // Hook that records the object name of the next modal window and closes it with Escape.
    const auto opens2 = whenModalOpens([&](QWidget* modal) {
        opened = modal->objectName();
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    action("Action302")->trigger();
    EXPECT_EQ(opened, QStringLiteral("TFrmReportGl"));
    EXPECT_TRUE(messenger.texts().isEmpty());
}

TEST_P(MainWindowTest, ViewToggles)
{
    open();
    // The first action hides the tool bar and the second the status bar. Triggering the first
    // again shows the tool bar.
    find<QAction>("nshitu1")->trigger();
    EXPECT_FALSE(find<QToolBar>("ToolBar1")->isVisible());
    find<QAction>("nshitu3")->trigger();
    EXPECT_FALSE(window->statusBar()->isVisible());
    find<QAction>("nshitu1")->trigger();
    EXPECT_TRUE(find<QToolBar>("ToolBar1")->isVisible());
}

TEST_P(MainWindowTest, GoodsOpensTheCatalogue)
{
    open();
    QString opened;
    // Yes is queued before Escape, so a question asked as the catalogue closes is answered.
    const auto catalogue = whenModalOpens([&](QWidget* modal) {
        opened = modal->objectName();
        messenger.answer(Messenger::Yes);
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    action("Action210")->trigger();
    EXPECT_EQ(opened, QStringLiteral("TfrmGoodSet"));
}

TEST_P(MainWindowTest, CompactionKeepsTheListWorking)
{
    addOrder("00000001");
    addOrder("00000002");
    open();
    // Compaction reports success, and the order list and count still work afterwards.
    action("Action503")->trigger();
    EXPECT_EQ(messenger.texts(), QStringList{"压缩数据库成功！"});
    EXPECT_EQ(listed().size(), 2);
    EXPECT_EQ(countPanel(), "客户总数：2");
}

TEST_P(MainWindowTest, EditorsCanPinTheDetailListsToAnOrder)
{
    addOrder("00000001");
    addOrder("00000002", {{"F_client", "王小明"}, {"F_phone", "010-1"}, {"F_buyDate", kInMonth}});
    addLine("00000001", {{"F_HPname", "甲"}});
    addLine("00000002", {{"F_HPname", "乙"}, {"F_price", 2.5}, {"F_amount", 1.0}});
    open();
    // Pins the detail lists to order 0002. Changing the current order to 0001 does not reload them
    // while pinned.
    window->loadDetailsFor("00000002");
    EXPECT_EQ(window->goodsLines().value(0, "F_HPname").toString(), "乙");
    window->orders().setCurrentRow(0);
    EXPECT_EQ(window->goodsLines().value(0, "F_HPname").toString(), "乙") << "pinned while the editor works";
    // A cached change of quantity or price keeps the amount right.
    window->goodsLines().setValue(0, "F_amount", 4.0);
    EXPECT_DOUBLE_EQ(window->goodsLines().value(0, "F_totalprice").toDouble(), 10.0);
    // Drops the cached change. Relinking then follows the current order again, which is row 0,
    // 0001 with line 甲.
    window->goodsLines().cancelUpdates();
    window->relinkDetails();
    EXPECT_EQ(window->goodsLines().value(0, "F_HPname").toString(), "甲");

    window->orders().setCurrentRow(1);
    // The summary lists each field on its own line. Empty fields stay with a blank value, and the
    // area 海淀区 comes from addOrder's defaults.
    EXPECT_EQ(window->customerInfo(), "\n  顾客姓名:王小明\n  固定电话:010-1\n  移动电话:\n  家庭地址:\n"
                                      "  区    域:海淀区\n  购买地点:\n  购买日期:2024-05-10");
}

TEST_P(MainWindowTest, AdvancedSearchStaysDownInRedUntilPressedAgain)
{
    addOrder("00000001", {{"F_client", "王小明"}});
    addOrder("00000002", {{"F_client", "李四"}});
    addOrder("00000003", {{"F_client", "王五"}, {"F_status", "已服务"}});
    open();
    auto* button = find<QPushButton>("SpeedButton2");
    // A search that returns no condition counts as cancelled. The button stays up and the list
    // keeps its two open orders.
    window->setAdvancedSearch([]() -> std::optional<SqlCondition> { return std::nullopt; });
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_FALSE(button->isChecked()) << "cancelled";
    EXPECT_EQ(listed().size(), 2);

    // A condition for names starting with 王. While it is applied, served order 0003 is listed as
    // well, so the status filter is not added on top.
    window->setAdvancedSearch([] {
        SqlCondition where;
        where.add("F_client LIKE ?", {"王%"});
        return std::optional(where);
    });
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(button->isChecked());
    EXPECT_TRUE(button->styleSheet().contains("red"));
    EXPECT_EQ(listed(), (QStringList{"00000001", "00000003"}));
    EXPECT_EQ(countPanel(), "客户总数：2");
    // Pressing again drops the condition. The list goes back to the two open orders under the
    // status filter.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_FALSE(button->isChecked());
    EXPECT_EQ(listed(), (QStringList{"00000001", "00000002"}));
    EXPECT_EQ(messenger.count(), 0);
}

TEST_P(MainWindowTest, TheDataMenuOpensTheMaintenanceWindows)
{
    open();
    const struct {
        const char* action;
        const char* window;
        // Only the two imports have a sample workbook. Its path is read from the dialog's
        // edtSample box.
        const char* sample; // the import's sample workbook
    } cases[] = {
        {"Action501", "TFrmDataClear", nullptr},
        {"Action502", "TFrmDataBack", nullptr},
        {"Action505", "TfrmExcelImport", "sample1.xls"},
        {"Action506", "TfrmExcelImport", "sample2.xls"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        QString opened;
        QString sample;
        const auto driver = whenModalOpens([&](QWidget* dialog) {
            opened = dialog->objectName();
            if (auto* box = dialog->findChild<QLineEdit*>("edtSample"))
                sample = box->text();
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        action(c.action)->trigger();
        EXPECT_EQ(opened, c.window);
        if (c.sample)
            EXPECT_TRUE(sample.endsWith(c.sample)) << sample.toStdString();
    }
    EXPECT_TRUE(messenger.texts().isEmpty());
    EXPECT_TRUE(window->isVisible());
}

// A restore lets the lists go, replaces the database and lists it again; asked to start again,
// the program ends without its exit question.
TEST_P(MainWindowTest, RestoreListsTheRestoredDataOrEndsTheProgram)
{
    // The backup folder is stored in sysInfo, then the backup is written while only order 0001
    // exists. Order 0002 is added after it, so a restore must drop 0002.
    const QString folder = QDir(home.path()).filePath("backups");
    ASSERT_TRUE(db().exec("UPDATE sysInfo SET F_BakPath = ?", {folder}));
    addOrder("00000001");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString backup = QDir(folder).filePath(DataBackup::fileName(kToday));
    QString error;
    ASSERT_TRUE(DataBackup::writeBackup(db(), backup, &error)) << error.toStdString();
    addOrder("00000002");
    open();
    ASSERT_EQ(listed(), QStringList({"00000001", "00000002"}));

    for (const bool restart : {false, true}) {
        SCOPED_TRACE(restart ? "to start again" : "working on");
        if (restart)
            addOrder("00000003");
        messenger.clear();
        // Answers are taken in order: yes to losing what came since the backup, then whether to
        // start again.
        messenger.answer(Messenger::Yes);                           // lose what came since
        messenger.answer(restart ? Messenger::Yes : Messenger::No); // start again?
        std::optional<ModalDriver> prompt;
        std::optional<ModalDriver> files;
        // Each modal driver is set inside the previous one's callback, so it waits for the next
        // dialog in the chain: the backup window, then the input prompt, then the file chooser.
        // prompt and files live outside the lambda so they outlive it.
        const auto backupWindow = whenModalOpens([&](QWidget* dialog) {
            prompt.emplace([&](QWidget* input) {
                qobject_cast<QInputDialog*>(input)->setTextValue("274958");
                qobject_cast<QDialog*>(input)->accept();
                files.emplace([&](QWidget* chooser) {
                    auto* fileDialog = qobject_cast<QFileDialog*>(chooser);
                    ASSERT_NE(fileDialog, nullptr);
                    // The list let the database go.
                    EXPECT_FALSE(window->orders().isOpen());
                    fileDialog->findChild<QLineEdit*>("fileNameEdit")->setText(backup);
                    static_cast<QDialog*>(fileDialog)->accept();
                }, std::source_location::current());
            }, std::source_location::current());
            QTest::mouseClick(dialog->findChild<QPushButton*>("btnRestore"), Qt::LeftButton);
            // Without a restart, Escape closes the backup window and the main window lists only
            // what the backup held.
            if (!restart)
                QTest::keyClick(dialog, Qt::Key_Escape);
        });
        action("Action502")->trigger();
        EXPECT_EQ(messenger.texts(), QStringList({"此操作将使上次备份以来的所有数据丢失，是否继续？",
                                                  "数据恢复成功,重新启动当前程序吗？"}));
        if (!restart) {
            EXPECT_TRUE(window->isVisible());
            EXPECT_EQ(listed(), QStringList{"00000001"});
        } else {
            // With a restart, the window is closed, and only the two restore messages were shown,
            // with no exit question.
            EXPECT_FALSE(window->isVisible());
        }
    }
}

TEST_P(MainWindowTest, FileCommandsOpenThePasswordOperatorAndCodeListWindows)
{
    open();
    const struct {
        const char* action;
        const char* window;
    } cases[] = {{"Action102", "TfrmModPass"}, {"Action103", "TFrmOperGl"}, {"Action104", "TFrmCodeMan"}};
    // Each file command opens its own window, which the hook identifies by object name and closes
    // with Escape.
    for (const auto& c : cases) {
        QString opened;
        const auto driver = whenModalOpens([&](QWidget* modal) {
            opened = modal->objectName();
            QTest::keyClick(modal, Qt::Key_Escape);
        });
        action(c.action)->trigger();
        EXPECT_EQ(opened, c.window) << c.action;
    }
    EXPECT_TRUE(messenger.texts().isEmpty()) << messenger.lastText().toStdString();
}

// Instantiates every TEST_P of the fixture with the parameters the macro supplies.
INSTANTIATE_ENGINES(MainWindowTest);
