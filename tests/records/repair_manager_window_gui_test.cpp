/*
 * Drives the repair manager window through its widgets and keys against a seeded database, and
 * checks what it lists, totals, deletes, prints and opens. The fixture seeds two orders, five
 * repairs with different report dates and progress flags, part lines and two part-name codes. It
 * then copies the delivered print templates into the test home. open() must run before any helper
 * that finds a child widget, since they all search inside the window it creates. listed() and
 * current() read the window's repair record set, while the count panel, grid and lookup table are
 * read as the user sees them. The last test starts from the main window instead and catches the
 * modal windows it opens.
 */
#include "records/record_window_test.h"
#include "records/repair_test_data.h"

#include "app/main_window.h"
#include "data/record_set.h"
#include "records/repair_manager_window.h"
#include "support/modal_driver.h"
#include "support/recording_viewer.h"
#include "support/source_tree.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

using namespace RepairTestData;

namespace {

// The window works on the data module's day: a repair saved in it is reported that day.
const QDate kToday = DataModuleTest::today();
// First day of the data module's month. With today at 2024-05-20 it is 2024-05-01, the default
// start of the listed range.
const QDate kMonthStart(kToday.year(), kToday.month(), 1);
// Three days before the month's first day always falls in the previous month (2024-04-28 in the
// example above), so repair 00000005 stays outside the default range in every test.
const QDate kLastMonth = kMonthStart.addDays(-3);

} // namespace

class RepairManagerWindowTest : public RecordWindowTest {
protected:
    void SetUp() override
    {
        RecordWindowTest::SetUp();
        // A skipped or failed base setup leaves no usable database, so seeding would only add
        // failures.
        if (IsSkipped() || HasFatalFailure())
            return;
        addOrder(db(), "00000001", {{"F_client", "张三"}, {"F_movePhone", "13812345678"}});
        addOrder(db(), "00000002", {{"F_client", "李四"}, {"F_movePhone", "13900000000"}});
        // Progress flags as the status tests read them: 0 is listed by default, 1 under
        // rbInService and 2 under rbServed. Repairs 00000001 and 00000002 sit on the month's first
        // day, while 00000003 and 00000004 sit on today.
        addRepair(db(), "00000001", "00000001", {{"F_BXdate", kMonthStart}, {"F_WXflag", 0}});
        // Only this repair stores a repair date, which the repair-date test relies on.
        addRepair(db(), "00000002", "00000002",
                  {{"F_BXdate", kMonthStart}, {"F_WXflag", 1}, {"F_XFdate", QDate(1900, 8, 14)}});
        addRepair(db(), "00000001", "00000003", {{"F_BXdate", kToday}, {"F_WXflag", 2}});
        addRepair(db(), "00000002", "00000004", {{"F_BXdate", kToday}, {"F_WXflag", 0}});
        addRepair(db(), "00000001", "00000005", {{"F_BXdate", kLastMonth}, {"F_WXflag", 0}});
        // The belt is on the lines of 00000002 and 00000003, which is what the part-name filter
        // returns. 00000003 holds two lines, which is checked after the deletions.
        addPart(db(), "00000002", "皮带", 1, 20);
        addPart(db(), "00000003", "压缩机", 1, 300);
        addPart(db(), "00000003", "皮带", 1, 20);
        addPart(db(), "00000004", "电容", 2, 10);
        // Codes of type pjname fill the part-name lookup, giving it these two rows beside the
        // all-row.
        addCode(db(), "pjname", "压缩机");
        addCode(db(), "pjname", "皮带");
        // The delivered templates of the window's printed forms.
        const QString delivered = deliveredTemplatesDir() + "/";
        // The print and design tests read the window's templates from Qr under the test home.
        ASSERT_TRUE(QDir(home.path()).mkpath("Qr"));
        for (const QString& name : {RepairManagerWindow::listTemplate(), RepairManagerWindow::slipTemplate()})
            ASSERT_TRUE(QFile::copy(delivered + name, QDir(home.path()).filePath("Qr/" + name)));
    }

    void TearDown() override
    {
        // The window was built on data(), so it is destroyed before the base class tears that
        // down.
        window.reset();
        RecordWindowTest::TearDown();
    }

    void open()
    {
        // The window gets the data module's day rather than the clock's, so its default date range
        // matches kToday.
        window = std::make_unique<RepairManagerWindow>(data(), nullptr, kToday);
        // Set before start() so previews and designs go to the recording viewer, whose counters
        // the print test reads.
        window->setReportViewer(viewer);
        window->start();
        window->show();
        window->activateWindow();
        // Key clicks sent to the grid need the window to be active.
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // Searches inside the window made by open(), so open() must come first.
    template <typename T> T* find(const QString& name) { return child<T>(window.get(), name); }

    // Codes of the listed repairs, in list order.
    QStringList listed()
    {
        RecordSet& repairs = window->repairs();
        // Every row is fetched first, so rowCount covers the whole list and not only the rows
        // loaded so far.
        repairs.fetchAll();
        QStringList codes;
        for (int row = 0; row < repairs.rowCount(); ++row)
            codes << repairs.value(row, "F_WXcode").toString();
        return codes;
    }
    QString current() { return window->repairs().current("F_WXcode").toString(); }
    QString countPanel() { return find<QLabel>("pnlCount")->text(); }
    void click(const char* name) { QTest::mouseClick(find<QAbstractButton>(name), Qt::LeftButton); }
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Keys go to the grid, where the window handles Delete, Ctrl+E and the move keys.
        QTest::keyClick(find<DataGrid>("DBGridEh1"), Qt::Key(key), modifiers);
    }
    void chooseValue(const QString& type, const QString& value)
    {
        // Choosing the list type refills vleList, so the value is looked up only afterwards.
        find<QComboBox>("cbbListType")->setCurrentText(type);
        auto* values = find<QTableWidget>("vleList");
        const auto items = values->findItems(value, Qt::MatchExactly);
        // Exactly one matching cell is required, so a duplicate or missing value fails here
        // instead of selecting a wrong row.
        ASSERT_EQ(items.size(), 1) << value.toStdString();
        // Column 1 holds the shown value, and selecting its cell filters the list.
        values->setCurrentCell(items.first()->row(), 1);
    }

    RecordingViewer viewer;
    std::unique_ptr<RepairManagerWindow> window;
};

TEST_P(RepairManagerWindowTest, OpeningListsThisMonthsRepairsNotServed)
{
    // Repair 00000001 gets a charge of 95 and an extra of 30, and it is listed by default.
    ASSERT_TRUE(
        db().exec("UPDATE t_WXrec SET F_SFtotalprice = 95, F_XZprice = 30 WHERE F_WXcode = '00000001'"));
    // The value 1200.5 goes on one listed repair (00000004) and on one served repair (00000003).
    ASSERT_TRUE(
        db().exec("UPDATE t_WXrec SET F_SFtotalprice = 1200.5 WHERE F_WXcode IN ('00000003', '00000004')"));
    open();
    EXPECT_EQ(window->objectName(), "TfrmWXrecMan");
    EXPECT_EQ(window->windowTitle(), "售后维修管理");
    // Only flag-0 repairs reported between the month's first day and today are listed. 00000002
    // and 00000003 carry other flags, and 00000005 falls in last month.
    EXPECT_EQ(listed(), QStringList({"00000001", "00000004"}));
    EXPECT_EQ(countPanel(), "记录数：2");
    EXPECT_EQ(find<QDateEdit>("dtpFromDate")->date(), kMonthStart);
    EXPECT_EQ(find<QDateEdit>("dtpToDate")->date(), kToday);
    EXPECT_FALSE(find<QCheckBox>("chkFromDate1")->isChecked());
    EXPECT_FALSE(find<QCheckBox>("chkToDate1")->isChecked());
    EXPECT_EQ(find<QComboBox>("ComboBox1")->currentIndex(), -1);

    auto* values = find<QTableWidget>("vleList");
    EXPECT_EQ(values->horizontalHeaderItem(1)->text(), "顾客姓名");
    // The all-row plus the two customers.
    ASSERT_EQ(values->rowCount(), 3);
    EXPECT_EQ(values->item(0, 1)->text(), "全部");
    EXPECT_EQ(values->item(0, 0)->text(), "0");
    EXPECT_EQ(values->item(1, 1)->text(), "李四");
    EXPECT_EQ(values->item(2, 1)->text(), "张三");
    EXPECT_EQ(values->item(2, 0)->text(), "2");
    EXPECT_EQ(find<QComboBox>("cbbListType")->count(), 11);

    DataGrid* grid = find<DataGrid>("DBGridEh1");
    ASSERT_EQ(grid->gridColumnCount(), 30);
    EXPECT_EQ(grid->gridColumn(0).title, "顾客姓名");
    EXPECT_EQ(grid->gridColumn(29).title, "修复日期");
    // The footer totals the listed repairs.
    EXPECT_EQ(grid->footerText(0), "合计");
    // 95 + 1200.5 over 00000001 and 00000004 gives 1,295.50. Only 00000001 has an extra, so that
    // column shows 30.00.
    EXPECT_EQ(grid->footerText(grid->positionOf("F_sfTotalPrice")), "1,295.50");
    EXPECT_EQ(grid->footerText(grid->positionOf("F_XZprice")), "30.00");
    click("rbAll");
    // rbAll adds 00000002, which has no charge, and 00000003 at 1200.5, so the total is 95 +
    // 1200.5 + 1200.5 = 2496.
    EXPECT_EQ(grid->footerText(grid->positionOf("F_sfTotalPrice")), "2,496.00");
}

TEST_P(RepairManagerWindowTest, StatusChoicesAndTheirColours)
{
    open();
    click("rbAll");
    // The date range still applies, so 00000005 stays out.
    EXPECT_EQ(listed(), QStringList({"00000001", "00000002", "00000003", "00000004"}));
    click("rbServed");
    EXPECT_EQ(listed(), QStringList({"00000003"}));
    DataGrid* grid = find<DataGrid>("DBGridEh1");
    // Served rows show red and in-service rows blue, read here from the first cell's foreground.
    EXPECT_EQ(grid->model()->index(0, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(200, 0, 0));
    click("rbInService");
    EXPECT_EQ(listed(), QStringList({"00000002"}));
    EXPECT_EQ(grid->model()->index(0, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(0, 0, 230));
    EXPECT_EQ(countPanel(), "记录数：1");
}

TEST_P(RepairManagerWindowTest, ARepairDateEndCountsOnlyWhenTicked)
{
    open();
    click("rbAll");
    // The end date is set while its tick is off.
    find<QDateEdit>("dtpFromDate1")->setDate(QDate(2000, 1, 1));
    EXPECT_EQ(listed().size(), 4) << "an end without its tick changes nothing";
    EXPECT_FALSE(find<QDateEdit>("dtpFromDate1")->isEnabled());
    click("chkFromDate1");
    // Ticking the box is what drops 00000002, the only repair with a stored repair date; unticking
    // brings it back.
    EXPECT_EQ(listed(), QStringList({"00000001", "00000003", "00000004"})) << "00000002 has no repair date";
    click("chkFromDate1");
    EXPECT_EQ(listed().size(), 4);
}

TEST_P(RepairManagerWindowTest, SearchingAColumnAndChoosingAnotherClearsTheText)
{
    open();
    click("rbAll");
    auto* type = find<QComboBox>("ComboBox1");
    type->setCurrentText("移动电话");
    auto* text = find<QLineEdit>("Edit1");
    text->setFocus();
    // "138" matches only the mobile number of order 00000001, whose in-range repairs are 00000001
    // and 00000003.
    typeText(text, "138");
    EXPECT_EQ(listed(), QStringList({"00000001", "00000003"}));
    // Changing the searched column empties the text, which lifts the filter.
    type->setCurrentText("家庭地址");
    EXPECT_EQ(text->text(), "");
    EXPECT_EQ(listed().size(), 4);
}

TEST_P(RepairManagerWindowTest, APartNameListsTheRepairsThatUsedIt)
{
    open();
    click("rbAll");
    find<QComboBox>("cbbListType")->setCurrentText("配件名称");
    auto* values = find<QTableWidget>("vleList");
    EXPECT_EQ(values->horizontalHeaderItem(1)->text(), "配件名称");
    // The all-row plus the two pjname codes.
    ASSERT_EQ(values->rowCount(), 3);
    chooseValue("配件名称", "皮带");
    EXPECT_EQ(listed(), QStringList({"00000002", "00000003"}));
    // Row 0 is the all-row, which lifts the filter.
    values->setCurrentCell(0, 1);
    EXPECT_EQ(listed().size(), 4);
}

TEST_P(RepairManagerWindowTest, DeletingARepairTakesItsPartsAndStaysOnTheNextOne)
{
    open();
    click("rbAll");
    // Under rbAll, row 1 is 00000002.
    window->repairs().setCurrentRow(1);
    ASSERT_EQ(current(), "00000002");
    // The scripted answer is given to the confirmation that Delete raises; No keeps the list
    // unchanged.
    messenger.answer(Messenger::No);
    press(Qt::Key_Delete);
    EXPECT_EQ(messenger.lastText(), "真的要删除当前维修记录吗？");
    EXPECT_EQ(listed().size(), 4);

    messenger.answer(Messenger::Yes);
    press(Qt::Key_Delete);
    EXPECT_EQ(listed(), QStringList({"00000001", "00000003", "00000004"}));
    EXPECT_EQ(current(), "00000003") << "the repair that followed";
    // The part lines start at four. The one belonging to 00000002 goes and three remain.
    EXPECT_EQ(count(db(), "SELECT count(*) FROM t_PJdetail WHERE F_WXcode = '00000002'"), 0);
    EXPECT_EQ(count(db(), "SELECT count(*) FROM t_PJdetail"), 3) << "other repairs keep their parts";
    EXPECT_EQ(countPanel(), "记录数：3");

    // The last one: the list stands on the one before.
    window->repairs().setCurrentRow(2);
    // Row 2 is now 00000004, the last row, so nothing follows it. After its deletion the list
    // stands on 00000003, which holds two part lines.
    messenger.answer(Messenger::Yes);
    press(Qt::Key_Delete);
    EXPECT_EQ(listed(), QStringList({"00000001", "00000003"}));
    EXPECT_EQ(current(), "00000003");
    EXPECT_EQ(window->parts().rowCount(), 2) << "the parts of the repair it stands on";

    // An empty list asks nothing.
    click("rbInService");
    // Under rbInService the list is now empty because 00000002 was deleted. Clearing first makes
    // the count reflect only what Delete does.
    messenger.clear();
    press(Qt::Key_Delete);
    EXPECT_EQ(messenger.count(), 0);
}

TEST_P(RepairManagerWindowTest, EditingAnEmptyListIsRefused)
{
    open();
    click("rbInService");
    // A start after today leaves no repair in range.
    find<QDateEdit>("dtpFromDate")->setDate(kToday.addDays(1));
    ASSERT_TRUE(listed().isEmpty());
    // Ctrl+E and the edit button both refuse, and each shows the same error once.
    press(Qt::Key_E, Qt::ControlModifier);
    click("tbEdit");
    EXPECT_EQ(messenger.texts(),
              QStringList({"此表为空，没有记录需要修改！", "此表为空，没有记录需要修改！"}));
    EXPECT_EQ(messenger.messages().last().kind, Messenger::Error);
}

TEST_P(RepairManagerWindowTest, PrintingAnEmptyListDoesNothing)
{
    open();
    auto trigger = [this](const char* name) { find<QAction>(name)->trigger(); };
    // The default list holds two repairs, so each print reaches the viewer once.
    trigger("actPrintList");
    trigger("actPrintSlip");
    EXPECT_EQ(viewer.previews, 2);
    EXPECT_EQ(messenger.count(), 0) << messenger.lastText().toStdString();
    click("rbInService");
    find<QDateEdit>("dtpFromDate")->setDate(kToday.addDays(1));
    ASSERT_TRUE(listed().isEmpty());
    // With an empty list, neither print reaches the viewer or raises a message.
    trigger("actPrintList");
    trigger("actPrintSlip");
    EXPECT_EQ(viewer.previews, 2);
    EXPECT_EQ(messenger.count(), 0);
    trigger("actDesignList");
    trigger("actDesignSlip");
    EXPECT_EQ(viewer.designs, 2) << "the designer opens whatever the list holds";
    // printedRange is static and writes both dates as yyyy-MM-dd.
    EXPECT_EQ(RepairManagerWindow::printedRange(QDate(2024, 5, 1), QDate(2024, 5, 20)),
              "统计日期：自 2024-05-01 至 2024-05-20");
}

TEST_P(RepairManagerWindowTest, TheMovesAreOfferedWhereTheyLead)
{
    open();
    click("rbAll");
    // One character per button, in the order first, prior, next, last: 1 means enabled and 0 means
    // not.
    const auto enabled = [this] {
        QString states;
        for (const char* name : {"tbFirst", "tbPrior", "tbNext", "tbLast"})
            states += find<QToolButton>(name)->isEnabled() ? '1' : '0';
        return states;
    };
    EXPECT_EQ(current(), "00000001");
    // On the first of four rows, only the forward moves are offered.
    EXPECT_EQ(enabled(), "0011");
    // PageDown steps a single row here.
    press(Qt::Key_PageDown);
    EXPECT_EQ(current(), "00000002");
    EXPECT_EQ(enabled(), "1111");
    press(Qt::Key_End);
    EXPECT_EQ(current(), "00000004");
    EXPECT_EQ(enabled(), "1100");
    press(Qt::Key_PageUp);
    EXPECT_EQ(current(), "00000003");
    press(Qt::Key_Home);
    EXPECT_EQ(current(), "00000001");
    EXPECT_EQ(enabled(), "0011");
}

TEST_P(RepairManagerWindowTest, ANewRepairComesThroughTheEditorAndTheListStandsOnIt)
{
    open();
    // The handler fills in the modal editor and presses Button1 to save the repair.
    const auto opens1 = whenModalOpens([](QWidget* editor) {
        EXPECT_EQ(editor->objectName(), "TfrmWXrecEdit1");
        // The next code follows the highest stored one, 00000005.
        EXPECT_EQ(editor->findChild<QLineEdit*>("edtWXcode")->text(), "00000006");
        editor->findChild<QComboBox*>("cbbFWtype")->setEditText("上门维修");
        // The quote and the percent sign check that the memo is stored verbatim, as the query
        // below compares.
        editor->findChild<QPlainTextEdit*>("Memo1")->setPlainText("O'Brien 说 100% 不制冷");
        QTest::mouseClick(editor->findChild<QPushButton*>("Button1"), Qt::LeftButton);
    });
    click("tbAdd");
    EXPECT_EQ(messenger.count(), 0) << messenger.lastText().toStdString();
    // The new repair is reported today with progress 0, so it joins the default list and becomes
    // the current row.
    EXPECT_EQ(listed(), QStringList({"00000001", "00000004", "00000006"}));
    EXPECT_EQ(current(), "00000006");
    EXPECT_EQ(countPanel(), "记录数：3");
    EXPECT_EQ(column(db(), "SELECT F_memo1 FROM t_WXrec WHERE F_WXcode = '00000006'"),
              QStringList{"O'Brien 说 100% 不制冷"});

    // 修改 opens it on the current repair.
    window->activateWindow();
    // The window must be active again after the editor closes, so that the key press reaches its
    // grid.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    const auto opens2 = whenModalOpens([](QWidget* editor) {
        EXPECT_EQ(editor->findChild<QLineEdit*>("edtWXcode")->text(), "00000006");
        editor->findChild<QRadioButton*>("rbWXflag1")->setChecked(true);
        QTest::mouseClick(editor->findChild<QPushButton*>("Button1"), Qt::LeftButton);
    });
    press(Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(column(db(), "SELECT F_WXflag FROM t_WXrec WHERE F_WXcode = '00000006'"), QStringList{"1"});
    // Flag 1 moves the repair out of the default list.
    EXPECT_EQ(listed(), QStringList({"00000001", "00000004"})) << "no longer 未服务";
}

TEST_P(RepairManagerWindowTest, TheMainWindowOpensTheWindowAndTheRepairTabsEditor)
{
    // The order is dated today so that the main window opens with it as the current order.
    addOrder(db(), "00000003", {{"F_client", "王五"}, {"F_buyDate", kToday}, {"F_status", "未服务"}});
    MainWindow main(data());
    main.show();
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    ASSERT_EQ(main.orders().current("F_code").toString(), "00000003");

    QString opened;
    // The manager opens modally, so the handler records its name and closes it, letting trigger()
    // return.
    const auto opens3 = whenModalOpens([&](QWidget* window) {
        opened = window->objectName();
        window->close();
    });
    main.findChild<QAction*>("Action209")->trigger();
    EXPECT_EQ(opened, "TfrmWXrecMan");

    // Index 2 selects the tab whose Action601 opens the repair editor for the current order.
    main.findChild<QTabWidget*>("PageControl1")->setCurrentIndex(2);
    QString customer;
    const auto opens4 = whenModalOpens([&](QWidget* window) {
        opened = window->objectName();
        customer = window->findChild<QPlainTextEdit*>("mmoCustomer")->toPlainText();
        window->findChild<QComboBox*>("cbbFWtype")->setEditText("上门维修");
        QTest::mouseClick(window->findChild<QPushButton*>("Button1"), Qt::LeftButton);
    });
    main.findChild<QAction*>("Action601")->trigger();
    EXPECT_EQ(opened, "TfrmWXrecEdit");
    // The customer text carries the current order's client name.
    EXPECT_TRUE(customer.contains("顾客姓名:王五")) << customer.toStdString();
    // Five repairs already exist, so the new one takes 00000006 and is filed under order 00000003.
    EXPECT_EQ(column(db(), "SELECT F_code FROM t_WXrec WHERE F_WXcode = '00000006'"),
              QStringList{"00000003"});
    EXPECT_EQ(main.repairs().current("F_WXcode").toString(), "00000006");
}

INSTANTIATE_ENGINES(RepairManagerWindowTest);
