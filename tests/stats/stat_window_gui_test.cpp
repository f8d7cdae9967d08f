// The statistics window as a person uses it: every member opens with its own controls, 查询 lists
// what the filters say, the tool bar and its keys move through the rows with their beginning and
// end marks, and print, design, export and the grid's title clicks behave as each member needs.

#include "support/data_module_test.h"
#include "support/modal_driver.h"
#include "support/recording_viewer.h"
#include "support/source_tree.h"
#include "support/typing.h"
#include "support/xlsx_read_back.h"

#include "data/data_services.h"
#include "data/record_set.h"
#include "records/record_rows.h"
#include "records/repair_test_data.h"
#include "records/ticked_date_edit.h"
#include "stats/stat_filter_panel.h"
#include "stats/stat_member.h"
#include "stats/stat_members.h"
#include "stats/stat_window.h"
#include "widgets/data_grid.h"
#include "widgets/status_colours.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStyledItemDelegate>
#include <QTest>
#include <QToolButton>

using Typing::child;

namespace {

// The window's date pickers open on these two days, so every expectation about a range's start and
// end is stated against kMonthStart and kToday.
const QDate kToday = DataModuleTest::today();
const QDate kMonthStart(kToday.year(), kToday.month(), 1);

} // namespace

// Each test opens one statistics member in a real StatWindow over the fixture's data, reports
// going to a RecordingViewer that counts previews and designs, and drives it with mouse and key
// clicks.
class StatWindowTest : public DataModuleTest {
protected:
    void TearDown() override
    {
        // The window is built over data(), so it is destroyed first, before the base fixture's own
        // teardown.
        window.reset();
        DataModuleTest::TearDown();
    }

    // Any test that opens a second window must reset the first, as the two tests that reopen do.
    void open(const char* windowName)
    {
        const StatMember* member = StatMembers::find(QString::fromLatin1(windowName));
        // An unknown window name fails the test here instead of building a window for nothing.
        ASSERT_NE(member, nullptr) << windowName;
        // The member's delivered template, as a program home has it.
        ASSERT_TRUE(QDir(home.path()).mkpath("Qr"));
        const QString target = QDir(home.path()).filePath("Qr/" + member->templateFile);
        // The delivered template is copied only when none is there yet, so a second open in the
        // same test keeps the copy made by the first.
        if (!QFile::exists(target))
            QFile::copy(deliveredTemplatesDir() + "/" + member->templateFile, target);
        window = std::make_unique<StatWindow>(data(), *member);
        // The viewer is set before start(), so every print and design the window makes is counted.
        window->setReportViewer(viewer);
        window->start();
        window->show();
        window->activateWindow();
        // Key clicks go to the focused widget, so the window must be active before a test types or
        // presses keys.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    template <typename T> T* find(const QString& name) { return child<T>(window.get(), name); }
    QToolButton* button(const char* name) { return find<QToolButton>(name); }
    DataGrid* grid() { return find<DataGrid>("DBGridEh1"); }
    void click(const char* name) { QTest::mouseClick(button(name), Qt::LeftButton); }
    // Keys go to the grid, so shortcuts such as Ctrl+Q and PageDown are checked as they work with
    // the grid focused.
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(grid(), Qt::Key(key), modifiers);
    }
    void type(const QString& name, const QString& text)
    {
        QWidget* control = find<QWidget>(name);
        // For a combo, all of its text is selected first so that the typed text replaces it; an
        // empty text types nothing, so Delete clears the selection instead.
        if (auto* combo = qobject_cast<QComboBox*>(control)) {
            combo->setFocus();
            combo->lineEdit()->selectAll();
            if (text.isEmpty())
                QTest::keyClick(combo->lineEdit(), Qt::Key_Delete);
            Typing::typeText(combo->lineEdit(), text);
        } else {
            Typing::retype(qobject_cast<QLineEdit*>(control), text);
        }
    }
    void untick(const QString& picker) { find<TickedDateEdit>(picker)->setChecked(false); }

    // One field of every listed row, in the grid's order.
    QStringList listed(const QString& field)
    {
        // fetchAll comes first because a long list may be only partly read, and rowCount would
        // otherwise miss the rows not yet fetched.
        RecordSet& rows = window->result();
        rows.fetchAll();
        QStringList values;
        for (int row = 0; row < rows.rowCount(); ++row)
            values << rows.value(row, field).toString();
        return values;
    }
    // After a query of four rows this reads "记录数/4"; before any query it is empty.
    QString countPanel() { return find<QLabel>("pnlCount")->text(); }
    // "FP NL": which of 首项 前项 后项 末项 are enabled, '-' for a disabled one.
    std::string moves()
    {
        // With all four enabled this gives "FP NL"; on the first row after Prior it gives "-- NL".
        std::string s;
        s += button("tbFirst")->isEnabled() ? 'F' : '-';
        s += button("tbPrior")->isEnabled() ? 'P' : '-';
        s += ' ';
        s += button("tbNext")->isEnabled() ? 'N' : '-';
        s += button("tbLast")->isEnabled() ? 'L' : '-';
        return s;
    }
    // The current row is read from the window's result set, not from the grid, so it shows where
    // the window itself stands.
    int currentRow() { return window->result().currentRow(); }

    // Return visits of four customers on successive days of this month, and one without a date.
    void addVisits()
    {
        // The staff name is the customer's own, so a staff filter selects by the same names the
        // client column shows.
        const struct {
            const char* code;
            const char* client;
            const char* phone;
            QDate day;
        } visits[] = {
            {"00000001", "张三", "010-62345678", kMonthStart},
            {"00000002", "小张", "8010-1234", kMonthStart.addDays(1)},
            {"00000003", "王五", "021-555", kMonthStart.addDays(2)},
            {"00000004", "赵六", "010-8888", kMonthStart.addDays(3)},
            {"00000005", "钱七", "0571-1", QDate(1900, 8, 14)},
        };
        for (const auto& v : visits) {
            RecordRows::addOrder(db(), v.code,
                                 {{"F_client", v.client}, {"F_phone", v.phone}, {"F_FWemp", v.client}});
            RecordRows::addVisit(db(), v.code,
                                 {{"F_HFdate", v.day}, {"F_memo1", QString("第%1次").arg(v.code)}});
        }
    }

    RecordingViewer viewer;
    std::unique_ptr<StatWindow> window;
};

TEST_P(StatWindowTest, EveryMemberOpensWithItsOwnControlsAndRunsNothing)
{
    // Each member is opened in turn and reset at the end of its pass, so no control or result
    // carries over from one member to the next.
    for (const StatMember& member : StatMembers::all()) {
        SCOPED_TRACE(member.windowName.toStdString());
        open(member.windowName.toLatin1().constData());
        EXPECT_EQ(window->objectName(), member.windowName);
        EXPECT_EQ(window->windowTitle(), member.caption);
        EXPECT_EQ(window->size(), QSize(790, 540));
        for (int i = 0; i < member.ranges.size(); ++i) {
            const StatDateRange& range = member.ranges.at(i);
            auto* from = find<TickedDateEdit>(range.fromName);
            auto* to = find<TickedDateEdit>(range.toName);
            ASSERT_TRUE(from && to);
            EXPECT_EQ(from->date(), kMonthStart);
            EXPECT_EQ(to->date(), kToday);
            // Only the first range starts active.
            EXPECT_EQ(from->isChecked(), i == 0);
            EXPECT_EQ(to->isChecked(), i == 0);
        }
        if (member.month) {
            EXPECT_EQ(find<QDateEdit>(member.month->objectName)->date(), kToday);
        }
        for (const StatFilter& filter : member.filters) {
            QWidget* control = find<QWidget>(filter.objectName);
            ASSERT_NE(control, nullptr);
            // A tree-text filter also needs its own button, found by buttonName.
            if (filter.control == StatFilter::Control::TreeText) {
                EXPECT_NE(find<QToolButton>(filter.buttonName), nullptr);
            }
            if (auto* combo = qobject_cast<QComboBox*>(control)) {
                // Only a pick combo is read-only; every other combo accepts typed text.
                EXPECT_EQ(combo->isEditable(), filter.control != StatFilter::Control::PickCombo);
            }
        }
        for (const StatChoice& choice : member.choices) {
            auto* box = find<QGroupBox>(choice.objectName);
            ASSERT_NE(box, nullptr);
            const auto items = box->findChildren<QRadioButton*>();
            ASSERT_EQ(items.size(), choice.items.size());
            EXPECT_TRUE(items.at(choice.initial)->isChecked());
        }
        // Opening must not run the query; the count panel stays empty and the caption keeps its
        // two trailing spaces.
        EXPECT_FALSE(window->result().isOpen()) << "no query on opening";
        EXPECT_EQ(countPanel(), "");
        EXPECT_TRUE(find<QLabel>("pnlCaption")->text().endsWith("  "));
        // Gated members offer nothing but 查询 and 退出 until the first query.
        for (const char* gated : {"tbFirst", "tbPrior", "tbNext", "tbLast", "tbPrint", "tbSet", "tbExpert"})
            EXPECT_EQ(button(gated)->isEnabled(), !member.gating) << gated;
        EXPECT_TRUE(button("tbQuery")->isEnabled());
        window.reset();
    }
    EXPECT_EQ(shown(), QStringList()) << "opening shows no message";
}

TEST_P(StatWindowTest, QueryListsWhatTheFiltersSayAndCountsIt)
{
    addVisits();
    open("TfrmHFdetailTj");
    // Ctrl+Q from the grid, the range on this month: the visit without a date is not listed.
    key(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(listed("F_client"), QStringList({"张三", "小张", "王五", "赵六"}));
    EXPECT_EQ(countPanel(), "记录数/4");
    for (const char* gated : {"tbFirst", "tbPrior", "tbNext", "tbLast", "tbPrint", "tbSet", "tbExpert"})
        EXPECT_TRUE(button(gated)->isEnabled()) << gated;

    // A telephone prefix, a starts-with staff name, and the open range: each as typed.
    const struct {
        const char* box;
        const char* text;
        bool fromTicked;
        QStringList expected;
    } cases[] = {
        {"edtPhone", "010", true, {"张三", "赵六"}},
        {"cbbFWemp", "张", true, {"张三"}},
        {"cbbFWemp", "   ", true, {"张三", "小张", "王五", "赵六"}},
        {"cbbFWemp", "%张", true, {"张三", "小张"}},
        {"edtPhone", "", false, {"钱七", "张三", "小张", "王五", "赵六"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " = [" + c.text + "]");
        type("edtPhone", "");
        type("cbbFWemp", "");
        type(c.box, QString::fromUtf8(c.text));
        find<TickedDateEdit>("dtpFromDate")->setChecked(c.fromTicked);
        click("tbQuery");
        EXPECT_EQ(listed("F_client"), c.expected);
        EXPECT_EQ(countPanel(), QString("记录数/%1").arg(c.expected.size()));
    }
    EXPECT_EQ(shown(), QStringList());
}

TEST_P(StatWindowTest, AFailedQueryIsReportedAndKeepsTheCount)
{
    addVisits();
    open("TfrmHFdetailTj");
    click("tbQuery");
    ASSERT_EQ(countPanel(), "记录数/4");
    // Renaming the visit table makes the next query fail without touching the window.
    ASSERT_TRUE(db().exec("ALTER TABLE t_HFrec RENAME TO t_HFrec_gone"));
    click("tbQuery");
    // The failure is shown as one message, prefixed "3:", while the count panel keeps the 4 of the
    // last good query and the grid is emptied.
    EXPECT_EQ(shown(), QStringList({"3:" + DataServices::openFailureMessage()}));
    EXPECT_EQ(countPanel(), "记录数/4");
    EXPECT_FALSE(window->result().isOpen());
    EXPECT_EQ(grid()->model()->rowCount(), 0);
    // The table gets its name back so the rest of the test run finds it.
    ASSERT_TRUE(db().exec("ALTER TABLE t_HFrec_gone RENAME TO t_HFrec"));
}

TEST_P(StatWindowTest, TheToolBarAndItsKeysMoveWithTheirBeginningAndEndMarks)
{
    addVisits();
    open("TfrmHFdetailTj");
    click("tbQuery");
    // A fresh query stands on row 0 yet leaves all four moves enabled; only a move decides the
    // marks.
    ASSERT_EQ(currentRow(), 0);
    EXPECT_EQ(moves(), "FP NL");

    // Prior right after a query: 首项 and 前项 go off at once.
    click("tbPrior");
    EXPECT_EQ(moves(), "-- NL");
    EXPECT_EQ(currentRow(), 0);

    // Stepping back onto the first row: the first Prior there changes nothing visible.
    key(Qt::Key_PageDown);
    EXPECT_EQ(currentRow(), 1);
    EXPECT_EQ(moves(), "FP NL");
    key(Qt::Key_PageUp);
    EXPECT_EQ(currentRow(), 0);
    key(Qt::Key_PageUp);
    EXPECT_EQ(moves(), "FP NL");
    key(Qt::Key_PageUp);
    EXPECT_EQ(moves(), "-- NL");

    // End goes to row 3, the last of four, and turns 后项 and 末项 off; Home goes back to row 0 and
    // turns 首项 and 前项 off.
    key(Qt::Key_End);
    EXPECT_EQ(currentRow(), 3);
    EXPECT_EQ(moves(), "FP --");
    // A disabled button's key does nothing.
    key(Qt::Key_PageDown);
    EXPECT_EQ(currentRow(), 3);
    key(Qt::Key_Home);
    EXPECT_EQ(currentRow(), 0);
    EXPECT_EQ(moves(), "-- NL");

    // Moving in the grid moves the row and leaves the buttons as they are.
    grid()->setCurrentIndex(grid()->model()->index(2, 0));
    EXPECT_EQ(currentRow(), 2);
    EXPECT_EQ(moves(), "-- NL");
    click("tbNext");
    EXPECT_EQ(currentRow(), 3);
    EXPECT_EQ(moves(), "FP NL");
}

TEST_P(StatWindowTest, EnterInTheGridMovesOnAndEscCloses)
{
    addVisits();
    open("TfrmHFdetailTj");
    click("tbQuery");
    grid()->setFocus();
    // Enter moves focus on from the grid without moving its row.
    key(Qt::Key_Return);
    EXPECT_NE(QApplication::focusWidget(), grid());
    EXPECT_EQ(currentRow(), 0) << "the grid does not act on Enter";

    // Enter moves on through the filters too.
    auto* phone = find<QLineEdit>("edtPhone");
    phone->setFocus();
    QTest::keyClick(phone, Qt::Key_Return);
    EXPECT_NE(QApplication::focusWidget(), phone);

    // Esc in the grid closes the window, leaving it hidden.
    QTest::keyClick(grid(), Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
}

TEST_P(StatWindowTest, PrintPreviewsOnlyAListAndDesignOpensTheTemplate)
{
    open("TfrmHFdetailTj");
    click("tbQuery");
    // With no visits the query lists zero rows, so print previews nothing while the designer still
    // opens.
    ASSERT_EQ(countPanel(), "记录数/0");
    click("tbPrint");
    EXPECT_EQ(viewer.previews, 0) << "an empty list prints nothing";
    click("tbSet");
    EXPECT_EQ(viewer.designs, 1) << "the designer opens without rows";

    // The window is reset and reopened once the visits exist, so the second query lists four rows
    // and print previews once.
    window.reset();
    addVisits();
    open("TfrmHFdetailTj");
    click("tbQuery");
    click("tbPrint");
    EXPECT_EQ(viewer.previews, 1);
    EXPECT_EQ(shown(), QStringList());
}

TEST_P(StatWindowTest, ExportWritesTheListUnderTheMembersTitle)
{
    // The workbook is read back with unzip; without it the test is skipped, not failed.
    if (!XlsxReadBack::available())
        GTEST_SKIP() << "no unzip to read the workbook back";
    addVisits();
    open("TfrmHFdetailTj");
    click("tbQuery");
    bool asked = false;
    // The driver accepts the file dialog as soon as it opens, taking its offered file name, so the
    // test can read the name the window chose.
    const auto driver = whenModalOpens([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        asked = true;
        static_cast<QDialog*>(dialog)->accept();
    });
    click("tbExpert");
    ASSERT_TRUE(asked);
    // The workbook is offered under the member's export title and the day; where it went is said.
    ASSERT_EQ(messenger.count(), 1) << shown().join("|").toStdString();
    const QString said = messenger.lastText();
    ASSERT_TRUE(said.startsWith("已导出到：")) << said.toStdString();
    const QString file = QDir::fromNativeSeparators(said.mid(QString("已导出到：").size()));
    // The written file is removed when the test ends, whether its checks pass or fail.
    const auto removeFile = qScopeGuard([&] { QFile::remove(file); });
    EXPECT_TRUE(QFileInfo(file).fileName().startsWith("顾客回访记录统计列表_")) << file.toStdString();
    const auto sheet = XlsxReadBack::firstSheet(file);
    ASSERT_TRUE(sheet.has_value());
    EXPECT_EQ(sheet->name, "顾客回访记录统计列表");
    EXPECT_EQ(sheet->text("A1"), "回访日期");
    // Under the title 顾客姓名, the four visits' customers in the list's order.
    QString clientColumn;
    for (auto it = sheet->cells.cbegin(); it != sheet->cells.cend(); ++it) {
        // A key of two characters ending in '1' is a header cell in columns A to Z; the one titled
        // 顾客姓名 gives the customer column's letter.
        if (it.key().endsWith(QLatin1Char('1')) && it.key().size() == 2 && it.value().text == "顾客姓名")
            clientColumn = it.key().left(1);
    }
    ASSERT_FALSE(clientColumn.isEmpty());
    QStringList clients;
    // Rows 2 to 6 are read, one past the four visits, so the fifth must come back empty.
    for (int row = 2; row <= 6; ++row)
        clients << sheet->text(clientColumn + QString::number(row));
    EXPECT_EQ(clients, QStringList({"张三", "小张", "王五", "赵六", ""}));
}

TEST_P(StatWindowTest, CodeListBoxesReadTheirListAgainWhenEntered)
{
    RecordRows::addCode(db(), "fwemp", "张三");
    RecordRows::addCode(db(), "area", "东城");
    open("TfrmAZGtotalTj");
    auto* staff = find<QComboBox>("cbbFWemp");
    // The codes are added after the window opened, so they can appear only if entering the box
    // reads its list again.
    RecordRows::addCode(db(), "fwemp", "李四");
    RecordRows::addCode(db(), "area", "西城");
    staff->setFocus();
    // processEvents lets the focus change be handled before the list is checked.
    QApplication::processEvents();
    EXPECT_GE(staff->findText("李四"), 0) << "a name added meanwhile is offered";

    // The area box is pick-only: its list starts with a blank entry for "no area".
    auto* area = find<QComboBox>("cbbArea");
    area->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(area->isEditable());
    EXPECT_EQ(area->itemText(0), "");
    EXPECT_GE(area->findText("西城"), 0);
}

TEST_P(StatWindowTest, TitleClicksSortOnlyAfterAQueryAndTheMemoGuardKeepsMemoColumnsInPlace)
{
    addVisits();
    // The field's visual position is mapped to its logical section, and the click lands 5 pixels
    // into that section at half the header's height.
    auto titleClick = [this](const char* field) {
        const int position = grid()->positionOf(field);
        ASSERT_GE(position, 0) << field;
        auto* header = grid()->horizontalHeader();
        const int logical = header->logicalIndex(position);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(logical) + 5, header->height() / 2));
    };

    // The visits list has no memo guard: its memo column sorts.
    open("TfrmHFdetailTj");
    titleClick("F_client");
    // Before a query there is no result, so a title click neither runs one nor marks a sort.
    EXPECT_FALSE(window->result().isOpen()) << "a title click before the query does nothing";
    EXPECT_EQ(grid()->sortMarker(grid()->positionOf("F_client")), DataGrid::SortMarker::None);
    click("tbQuery");
    titleClick("F_memo1");
    // Two clicks sort descending, which puts 第00000004次, the largest memo, first.
    titleClick("F_memo1");
    EXPECT_EQ(grid()->sortMarker(grid()->positionOf("F_memo1")), DataGrid::SortMarker::Descending);
    EXPECT_EQ(listed("F_memo1").first(), "第00000004次");
    window.reset();

    // The repair list keeps its order on a memo column; the marker still flips.
    RepairTestData::addOrder(db(), "00000011", {{"F_client", "甲"}});
    RepairTestData::addRepair(db(), "00000011", "00000011",
                              {{"F_BXdate", kMonthStart}, {"F_BXflag", "保内"}, {"F_memo1", "Z"}});
    RepairTestData::addRepair(db(), "00000011", "00000012",
                              {{"F_BXdate", kToday}, {"F_BXflag", "保内"}, {"F_memo1", "A"}});
    open("TfrmWXdetailTj");
    click("tbQuery");
    // The repair list shows Z before A, and a click on the memo title keeps that order while its
    // marker still turns to ascending.
    ASSERT_EQ(listed("F_memo1"), QStringList({"Z", "A"}));
    titleClick("F_memo1");
    EXPECT_EQ(grid()->sortMarker(grid()->positionOf("F_memo1")), DataGrid::SortMarker::Ascending);
    EXPECT_EQ(listed("F_memo1"), QStringList({"Z", "A"}));
    titleClick("F_wxCode");
    // Two clicks on the repair code sort it descending, which puts 00000012 before 00000011.
    titleClick("F_wxCode");
    EXPECT_EQ(listed("F_WXcode"), QStringList({"00000012", "00000011"}));
}

TEST_P(StatWindowTest, StockMovementsShowTheirKindAsWordsAndOutgoingRowsInRed)
{
    ASSERT_TRUE(db().insert("t_goods", {{"F_code", "000001"}, {"F_name", "空调"}, {"F_price2", 5.0}}));
    ASSERT_TRUE(db().insert("t_goodJHrec", {{"F_goodCode", "000001"},
                                            {"F_Amount", 10.0},
                                            {"F_price2", 5.0},
                                            {"F_operFlag", 1},
                                            {"F_editDate", QDate(2024, 5, 1)}}));
    ASSERT_TRUE(db().insert("t_goodJHrec", {{"F_goodCode", "000001"},
                                            {"F_Amount", 3.0},
                                            {"F_price2", 5.0},
                                            {"F_operFlag", -1},
                                            {"F_editDate", QDate(2024, 5, 2)}}));
    open("TfrmHpJTHdetailTJ");
    click("tbQuery");
    // The list is newest first, so the return of 3 dated 2 May comes before the receipt of 10
    // dated 1 May.
    ASSERT_EQ(listed("F_amount"), QStringList({"-3", "10"}));
    const int kind = grid()->positionOf("F_flag");
    ASSERT_GE(kind, 0);
    // What the cell shows: the column's own delegate turns the kind into its word.
    auto shownText = [this](int row, int position) {
        const int column = grid()->horizontalHeader()->logicalIndex(position);
        const QModelIndex index = grid()->model()->index(row, column);
        auto* delegate = qobject_cast<QStyledItemDelegate*>(grid()->itemDelegateForColumn(column));
        // A column without its own delegate shows the model's text as it is.
        return delegate ? delegate->displayText(index.data(Qt::DisplayRole), QLocale())
                        : index.data().toString();
    };
    EXPECT_EQ(shownText(0, kind), "退货");
    EXPECT_EQ(shownText(1, kind), "进货");
    const QModelIndex returned = grid()->model()->index(0, 0);
    const QModelIndex received = grid()->model()->index(1, 0);
    // The red of a return is the text colour of the Served stage in the grid's palette; a receipt
    // keeps the default, with no foreground set.
    const QColor red = StatusColours::of(StatusColours::Stage::Served, grid()->palette()).text;
    EXPECT_EQ(returned.data(Qt::ForegroundRole).value<QColor>(), red);
    EXPECT_FALSE(received.data(Qt::ForegroundRole).isValid());
}

TEST_P(StatWindowTest, TheFooterOfALongListIsAddedUpWithoutReadingEveryRow)
{
    // More goods lines than the list reads at once.
    const int lines = 300;
    // All 300 lines go in inside one transaction, committed before the window opens.
    ASSERT_TRUE(db().beginTransaction());
    RecordRows::addOrder(db(), "00000001", {{"F_setupDate", kMonthStart}});
    for (int i = 1; i <= lines; ++i)
        RecordRows::addLine(db(), "00000001",
                            {{"F_HPcode", "000001"}, {"F_amount", 1.0}, {"F_totalprice", double(i)}});
    ASSERT_TRUE(db().commit());
    open("TfrmSPdetailTj");
    click("tbQuery");
    ASSERT_EQ(countPanel(), QString("记录数/%1").arg(lines));
    const int amount = grid()->positionOf("F_amount");
    const int total = grid()->positionOf("F_totalprice");
    ASSERT_TRUE(amount >= 0 && total >= 0);
    // The amounts are 1 each, so 300; the totals run 1 to 300, so 300 × 301 / 2 = 45150. Grouping
    // commas are removed, and only the start is compared so that a decimal tail does not matter.
    EXPECT_EQ(grid()->footerText(amount).remove(','), "300");
    EXPECT_TRUE(grid()->footerText(total).remove(',').startsWith("45150"))
        << grid()->footerText(total).toStdString();
    // The footer holds the whole list's sums while the result set has read only part of its rows.
    EXPECT_FALSE(window->result().isFullyLoaded()) << "the footer did not read the whole list";
}

INSTANTIATE_ENGINES(StatWindowTest);
