/*
 * Drives a visible DataGrid on each database engine and checks what it shows. The tests cover
 * title clicks that sort the RecordSet in memory, footers that add up rows and follow edits, cell
 * formats and row colours, and pick lists. They also cover type-ahead search, row selection,
 * layouts that survive requeries or are stored by name, a cancelled export, and a grid that
 * outlives its record set. Most tests fill t_client through insertOrders and attach the records
 * through openOrders, using a small chunk size so that only part of the list is loaded. They then
 * read the display through cell() and footerText().
 */
#include "support/modal_driver.h"
#include "support/test_database.h"

#include "data/data_services.h"
#include "data/grid_layout_seed.h"
#include "data/login_state.h"
#include "data/record_set.h"
#include "support/scripted_messenger.h"
#include "widgets/data_grid.h"
#include "widgets/data_grid_export.h"
#include "widgets/data_grid_footer.h"
#include "widgets/data_grid_services.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QProgressDialog>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

// Lets gtest print QString values in failure messages as quoted text.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// Every column gets width 90 and an empty display format unless one is given, so a test that reads
// widths back can tell a changed width from this one.
GridColumn column(const char* field, const char* title, GridColumn::Footer footer = GridColumn::Footer::None,
                  const char* format = "")
{
    GridColumn c;
    c.fieldName = field;
    c.title = QString::fromUtf8(title);
    c.footer = footer;
    c.displayFormat = format;
    c.width = 90;
    return c;
}

// One row of t_client; status and setup date have defaults, so most tests give only the code, the
// client and the price.
struct Order {
    const char* code;
    const char* client;
    double price;
    const char* status = "未服务";
    QDate setup = QDate(2024, 1, 1);
};

} // namespace

class DataGridTest : public EngineTest {
protected:
    // All rows are written in one transaction. A failed insert returns from this helper before the
    // commit, with the fatal failure recorded for the test. F_memo1 is filled with the client
    // text, so the memo column has values to sort.
    void insertOrders(const QList<Order>& orders)
    {
        Transaction transaction(db());
        for (const Order& o : orders) {
            ASSERT_TRUE(db().insert("t_client", {{"F_code", o.code},
                                                 {"F_client", QString::fromUtf8(o.client)},
                                                 {"F_FWprice", o.price},
                                                 {"F_status", QString::fromUtf8(o.status)},
                                                 {"F_setupDate", o.setup},
                                                 {"F_memo1", QString::fromUtf8(o.client)}}));
        }
        ASSERT_TRUE(transaction.commit());
    }
    // A small chunk (2 by default) makes the record set load rows in parts, so tests see the grid
    // before every row has been fetched.
    void openOrders(int chunk = 2)
    {
        records.setChunkSize(chunk);
        ASSERT_TRUE(records.open(db(), "select * from t_client order by F_ID"));
        grid.setSourceModel(&records);
    }
    // Fetches every row first, so the list covers the whole sort order and not just the loaded
    // chunk.
    QStringList valuesOf(const QString& field)
    {
        records.fetchAll();
        QStringList values;
        for (int row = 0; row < records.rowCount(); ++row)
            values << records.value(row, field).toString();
        return values;
    }
    // Clicks the middle of the title of the field's column. The column's visual position is turned
    // into a logical section, so the click still lands on the right title after sections have been
    // moved.
    void clickTitle(const QString& field)
    {
        QHeaderView* header = grid.horizontalHeader();
        const int logical = header->logicalIndex(grid.positionOf(field));
        const QPoint at(header->sectionViewportPosition(logical) + header->sectionSize(logical) / 2,
                        header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    }
    // Clicks 5 pixels in from the left edge of the section at a visual position, for tests that
    // have no field to look up.
    void clickTitleAt(int position)
    {
        QHeaderView* header = grid.horizontalHeader();
        const int logical = header->logicalIndex(position);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(logical) + 5, header->height() / 2));
    }
    // Reads the displayed text through the grid's model rather than the record set, so the value
    // carries the column's format and date handling.
    QString cell(int row, const QString& field)
    {
        return grid.model()
            ->index(row, grid.horizontalHeader()->logicalIndex(grid.positionOf(field)))
            .data()
            .toString();
    }

    RecordSet records;
    DataGrid grid;
    ScriptedMessenger messenger;
};

TEST_P(DataGridTest, TitleClicksSortInMemoryAndMemoTitlesOnlyToggleTheirMarker)
{
    // Rows are inserted out of code order, so the query order (by F_ID) differs from every sorted
    // order the clicks produce.
    insertOrders({{"0300", "c", 1}, {"0100", "a", 2}, {"0500", "e", 3}, {"0200", "b", 4}, {"0400", "d", 5}});
    grid.setColumns(
        {column("F_code", "单据编号"), column("F_memo1", "派工要求"), column("F_client", "顾客姓名")});
    openOrders();
    grid.resize(600, 300);
    grid.show();
    // Every row is loaded before the extra insert, so an in-memory sort has nothing left to fetch.
    records.fetchAll();
    // A row written after the list was read shows that nothing runs the query again.
    insertOrders({{"0000", "z", 9}});

    const QStringList queryOrder = {"0300", "0100", "0500", "0200", "0400"};
    // Each entry is one click with the markers and code order expected after it. Clicking the code
    // title gives ascending, then descending, then ascending. Clicking the memo title only flips
    // the memo marker; the rows and the code marker stay as the last code click left them.
    const struct {
        const char* field;
        DataGrid::SortMarker codeMarker;
        DataGrid::SortMarker memoMarker;
        QStringList codes;
    } clicks[] = {
        {"F_code",
         DataGrid::SortMarker::Ascending,
         DataGrid::SortMarker::None,
         {"0100", "0200", "0300", "0400", "0500"}},
        {"F_code",
         DataGrid::SortMarker::Descending,
         DataGrid::SortMarker::None,
         {"0500", "0400", "0300", "0200", "0100"}},
        {"F_code",
         DataGrid::SortMarker::Ascending,
         DataGrid::SortMarker::None,
         {"0100", "0200", "0300", "0400", "0500"}},
        {"F_memo1",
         DataGrid::SortMarker::Ascending,
         DataGrid::SortMarker::Ascending,
         {"0100", "0200", "0300", "0400", "0500"}},
        {"F_memo1",
         DataGrid::SortMarker::Ascending,
         DataGrid::SortMarker::Descending,
         {"0100", "0200", "0300", "0400", "0500"}},
    };
    for (const auto& click : clicks) {
        clickTitle(click.field);
        EXPECT_EQ(grid.sortMarker(grid.positionOf("F_code")), click.codeMarker) << click.field;
        EXPECT_EQ(grid.sortMarker(grid.positionOf("F_memo1")), click.memoMarker) << click.field;
        // Each expected list has five codes, which also proves that the row 0000, inserted after
        // loading, never appears, so no click ran the query again.
        EXPECT_EQ(valuesOf("F_code"), click.codes) << click.field;
    }
    // After both memo clicks the record set still has a single key: the code, ascending.
    EXPECT_EQ(records.sortKeys(), (QList<RecordSet::SortKey>{{"F_code", true}}));
    EXPECT_EQ(cell(0, "F_code"), "0100");

    // Another column's title sorts by that column alone; the old marker stays as it was.
    clickTitle("F_client");
    EXPECT_EQ(records.sortKeys(), (QList<RecordSet::SortKey>{{"F_client", true}}));
    EXPECT_EQ(grid.sortMarker(grid.positionOf("F_code")), DataGrid::SortMarker::Ascending);

    // An open list flips an ascending marker on the second click of its title (as F_code did
    // above); with the records closed, the client marker stays ascending.
    records.close();
    clickTitle("F_client");
    EXPECT_EQ(grid.sortMarker(grid.positionOf("F_client")), DataGrid::SortMarker::Ascending);
    Q_UNUSED(queryOrder);
}

TEST_P(DataGridTest, SumFootersCountEveryRowAndFollowChanges)
{
    // The first price has a fraction so that the formatted sum shows decimals: 1000.5 + 2 + 3 + 4
    // + 5 = 1014.5.
    insertOrders({{"1", "a", 1000.5}, {"2", "b", 2}, {"3", "c", 3}, {"4", "d", 4}, {"5", "e", 5}});
    grid.setColumns({column("F_code", "单据编号", GridColumn::Footer::Text),
                     column("F_FWprice", "薪资", GridColumn::Footer::Sum, ",0.00"),
                     column("F_client", "顾客姓名", GridColumn::Footer::Sum)});
    // The footer label is set by changing a copy of the column and writing it back; a Text footer
    // shows footerValue.
    GridColumn label = grid.gridColumn(0);
    label.footerValue = "合计";
    grid.setGridColumn(0, label);
    openOrders();
    grid.show();
    ASSERT_TRUE(grid.footerRow()->isVisible());

    EXPECT_EQ(grid.footerText(0), "合计");
    // The sum covers all five rows even though the chunk is 2, which is why the next check finds
    // the list fully loaded.
    EXPECT_EQ(grid.footerText(1), "1,014.50");
    EXPECT_TRUE(records.isFullyLoaded());
    EXPECT_EQ(grid.footerText(2), "0"); // text adds up to nothing

    // Each change moves the sum. Setting row 0 from 1000.5 to 2000.5 gives 2014.5, an added row
    // with 10 gives 2024.5, and removing row 1 (price 2) gives 2022.5.
    ASSERT_TRUE(records.setValue(0, "F_FWprice", 2000.5));
    EXPECT_EQ(grid.footerText(1), "2,014.50");
    const int added = records.appendRow();
    ASSERT_TRUE(records.setValue(added, "F_FWprice", 10));
    EXPECT_EQ(grid.footerText(1), "2,024.50");
    ASSERT_TRUE(records.removeRow(1));
    EXPECT_EQ(grid.footerText(1), "2,022.50");
    // Cancelling drops the pending edits, including the added and removed rows. After every price
    // in the table is set to 1.25, the requery gives 5 × 1.25 = 6.25.
    records.cancelUpdates();
    ASSERT_TRUE(db().exec("update t_client set F_FWprice = 1.25"));
    ASSERT_TRUE(records.requery());
    EXPECT_EQ(grid.footerText(1), "6.25");

    // The painted footer catches up by itself.
    ASSERT_TRUE(records.setValue(0, "F_FWprice", 100));
    // Queued events run before the read; 100 + 4 × 1.25 gives 105.00.
    QCoreApplication::processEvents();
    EXPECT_EQ(grid.footerText(1), "105.00");
}

TEST_P(DataGridTest, AListWithoutSumsStaysLazyAndTheFooterNeverHidesTheLastRow)
{
    QList<Order> many;
    QList<QByteArray> codes;
    // Sixty codes from 1000 to 1059 are kept in a list so that the const char* each Order holds
    // stays valid until the insert.
    for (int i = 0; i < 60; ++i)
        codes << QByteArray::number(1000 + i);
    for (const QByteArray& code : codes)
        many.append({code.constData(), "x", 1});
    insertOrders(many);
    grid.setColumns({column("F_code", "单据编号"), column("F_client", "顾客姓名")});
    // Chunks of 10 in a grid 200 pixels high leave most of the 60 rows unfetched.
    openOrders(10);
    grid.resize(300, 200);
    grid.show();
    QCoreApplication::processEvents();
    EXPECT_FALSE(records.isFullyLoaded());
    // With no Sum column there is nothing to add up, so the grid neither fetches every row nor
    // shows a footer.
    EXPECT_FALSE(grid.footerRow()->isVisible());

    // Adding a Sum column makes the grid fetch every row to total them; each price is 1, so the
    // sum is 60.
    grid.setColumns({column("F_code", "单据编号", GridColumn::Footer::Text),
                     column("F_FWprice", "薪资", GridColumn::Footer::Sum)});
    QCoreApplication::processEvents();
    EXPECT_TRUE(records.isFullyLoaded());
    ASSERT_TRUE(grid.footerRow()->isVisible());
    grid.scrollToBottom();
    QCoreApplication::processEvents();
    // The last row's rectangle must end inside the viewport, and the footer must start at or below
    // the viewport's bottom, so the footer never covers that row.
    const QRect last = grid.visualRect(grid.model()->index(records.rowCount() - 1, 0));
    EXPECT_LE(last.bottom(), grid.viewport()->height());
    EXPECT_GE(grid.footerRow()->geometry().top(), grid.viewport()->geometry().bottom());
    EXPECT_EQ(grid.footerText(1), "60");
}

TEST_P(DataGridTest, CellsShowFormatsDatesAlignmentAndRowColours)
{
    // The setup dates sit around 1901-08-14. The cells for 1900-08-14 and 1901-08-13 are expected
    // to be empty, and only 1901-08-14 is shown.
    insertOrders({{"1", "a", 1234.5, "已服务", QDate(1900, 8, 14)},
                  {"2", "b", 0.125, "正在服务", QDate(1901, 8, 14)},
                  {"3", "c", -7, "未服务", QDate(1901, 8, 13)}});
    GridColumn price = column("F_FWprice", "薪资", GridColumn::Footer::None, ",0.00");
    price.alignment = GridColumn::Alignment::Right;
    grid.setColumns({column("F_code", "单据编号"), price, column("F_setupDate", "安装时间")});
    openOrders(10);
    // The rule receives a row of the records and returns its colours. An empty RowColours leaves
    // the row uncoloured, as the third row's invalid background shows below.
    grid.setRowColourRule([this](int row) {
        const QString status = records.value(row, "F_status").toString();
        if (status == QStringLiteral("正在服务"))
            return DataGrid::RowColours{Qt::blue, QColor(255, 255, 225)};
        if (status == QStringLiteral("已服务"))
            return DataGrid::RowColours{Qt::red, QColor(240, 240, 240)};
        return DataGrid::RowColours{};
    });
    EXPECT_EQ(cell(0, "F_FWprice"), "1,234.50");
    // The ",0.00" format rounds 0.125 to two decimals as 0.13, and gives -7 two decimals as -7.00.
    EXPECT_EQ(cell(1, "F_FWprice"), "0.13");
    EXPECT_EQ(cell(2, "F_FWprice"), "-7.00");
    EXPECT_EQ(cell(0, "F_setupDate"), "");
    EXPECT_EQ(cell(1, "F_setupDate"), "1901-08-14");
    EXPECT_EQ(cell(2, "F_setupDate"), "");
    // Model column 1 is the price column, which was set to align right.
    const QModelIndex priceCell = grid.model()->index(0, 1);
    EXPECT_EQ(priceCell.data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHorizontal_Mask,
              Qt::AlignRight);
    // Row 0 has status 已服务, so every cell in it takes the red foreground, including the date
    // column.
    EXPECT_EQ(grid.model()->index(0, 2).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::red));
    EXPECT_EQ(grid.model()->index(1, 0).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::blue));
    EXPECT_FALSE(grid.model()->index(2, 0).data(Qt::BackgroundRole).isValid());
    // The rule follows edits.
    ASSERT_TRUE(records.setValue(2, "F_status", QStringLiteral("已服务")));
    EXPECT_EQ(grid.model()->index(2, 0).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::red));
}

TEST_P(DataGridTest, FormatsComeFromTheLoginByKindAndLaterMatchesWin)
{
    LoginState login;
    // The login holds three formats. Which one a column gets depends on the grid kind given to
    // setGridFormats and on the column's field name.
    login.moneyFormat = ",0.00";
    login.quantityFormat = "0.###";
    login.priceFormat = ",0.0";
    ASSERT_TRUE(db().insert(
        "t_HPrec", {{"F_code", "1"}, {"F_amount", 1.23456}, {"F_price", 1234.56}, {"F_totalprice", 1524.1}}));
    GridColumn total = column("F_totalprice", "金额", GridColumn::Footer::Sum);
    grid.setColumns({column("F_amount", "数量"), column("F_price", "单价"), total});
    records.setChunkSize(2);
    ASSERT_TRUE(records.open(db(), "select * from t_HPrec"));
    grid.setSourceModel(&records);

    // With "0.###" the amount 1.23456 shows as 1.235. For kind 1 the price takes the login's
    // one-decimal price format (1,234.6). For kinds 2 and 3 F_price takes the money format, and
    // F_totalprice takes money in all three kinds.
    const struct {
        int gridKind;
        const char* amount;
        const char* price;
        const char* total;
    } kinds[] = {
        {1, "1.235", "1,234.6", "1,524.10"},  // price, money, quantity
        {2, "1.235", "1,234.56", "1,524.10"}, // only "price": money
        {3, "1.235", "1,234.56", "1,524.10"}, // "totalprice" after "price": money either way
    };
    for (const auto& k : kinds) {
        // Columns are reset each round, so one kind's formats do not carry over into the next.
        grid.setColumns({column("F_amount", "数量"), column("F_price", "单价"), total});
        DataGridServices::setGridFormats(grid, login, k.gridKind);
        // Kind 2 formats no quantities, so the raw 1.23456 shows.
        if (k.gridKind == 2)
            EXPECT_EQ(cell(0, "F_amount"), "1.23456") << "kind 2 leaves quantities alone";
        else
            EXPECT_EQ(cell(0, "F_amount"), k.amount) << k.gridKind;
        EXPECT_EQ(cell(0, "F_price"), k.price) << k.gridKind;
        EXPECT_EQ(cell(0, "F_totalprice"), k.total) << k.gridKind;
        // The footer sum of the single row uses the same format as its cell.
        EXPECT_EQ(grid.footerText(2), k.total) << k.gridKind;
    }

    grid.setColumns({column("F_amount", "数量"), column("F_price", "单价"), total});
    const struct {
        int kind;
        const char* shown;
    } columnKinds[] = {{1, "1,234.56"}, {2, "1234.56"}, {3, "1,234.6"}};
    for (const auto& k : columnKinds) {
        // Field names match without regard to case ("f_price" finds F_price). Kind 1 gives the
        // money format, kind 2 no grouping at all, and kind 3 the one-decimal price format.
        DataGridServices::setColumnFormat(grid, login, "f_price", k.kind);
        EXPECT_EQ(cell(0, "F_price"), QString::fromLatin1(k.shown)) << k.kind;
    }
    // An unknown field changes nothing and adds no column.
    DataGridServices::setColumnFormat(grid, login, "F_noSuchField", 1);
    EXPECT_EQ(grid.gridColumnCount(), 3);
}

TEST_P(DataGridTest, PickListsOfferTheQueryValues)
{
    insertOrders({{"1", "a", 1}});
    // An empty name is kept as an entry of its own, as the expected three-item list shows.
    for (const char* name : {"北京", "上海", ""})
        ASSERT_TRUE(db().insert("t_code", {{"F_type", "area"}, {"F_name", QString::fromUtf8(name)}}));
    GridColumn area = column("F_area", "区域");
    grid.setColumns({column("F_code", "单据编号"), area});
    grid.setEditable(true);
    openOrders();
    grid.show();

    LoginState login;
    DataServices services(db(), messenger, login);
    QString error;
    ASSERT_TRUE(DataGridServices::fillColumnPickList(
        grid, services, "select F_name from t_code where F_type = ? order by F_ID", {"area"}, "f_area",
        &error));
    // The column is found by name in any case: the list is filled for f_area and read back for
    // F_AREA.
    EXPECT_EQ(grid.pickList("F_AREA"), (QStringList{"北京", "上海", ""}));
    ASSERT_TRUE(DataGridServices::fillColumnPickList(
        grid, services, "select F_name from t_code where F_type = ?", {"none"}, "f_area", &error));
    EXPECT_EQ(grid.pickList("f_area").size(), 3) << "a query without rows leaves the list";
    // A query that cannot run returns false and puts the error in the out-parameter. It shows no
    // message through the messenger.
    EXPECT_FALSE(DataGridServices::fillColumnPickList(grid, services, "select nothing from nowhere", {},
                                                      "f_area", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(messenger.count(), 0);

    // Editing the area cell opens the combo named pickList; choosing the second entry and pressing
    // Enter writes it to the record once the event loop has run.
    const QModelIndex target = grid.model()->index(0, 1);
    grid.setCurrentIndex(target);
    grid.edit(target);
    auto* combo = grid.findChild<QComboBox*>("pickList");
    ASSERT_TRUE(combo);
    EXPECT_EQ(combo->count(), 3);
    combo->setCurrentIndex(1);
    QTest::keyClick(combo, Qt::Key_Return);
    QCoreApplication::processEvents(); // the editor commits once the key is handled
    EXPECT_EQ(records.value(0, "F_area").toString(), "上海");

    // A read-only column offers no editor.
    area.readOnly = true;
    grid.setGridColumn(1, area);
    EXPECT_FALSE(grid.model()->flags(target) & Qt::ItemIsEditable);
}

TEST_P(DataGridTest, TypingFindsTheFirstRowStartingWithTheTextEvenBeyondTheLoadedRows)
{
    // Bell comes after Baker and before Bellamy. With rows loaded two at a time in a grid 60
    // pixels high, reaching Bell means fetching past the first chunk.
    insertOrders({{"1", "Adams", 1},
                  {"2", "Baker", 1},
                  {"3", "Carter", 1},
                  {"4", "Dunn", 1},
                  {"5", "Evans", 1},
                  {"6", "Bell", 1},
                  {"7", "Bellamy", 1},
                  {"8", "张三", 1}});
    grid.setColumns({column("F_code", "单据编号"), column("F_client", "顾客姓名")});
    openOrders(2);
    grid.resize(300, 60);
    grid.show();
    grid.setFocus();
    grid.setCurrentIndex(grid.model()->index(0, 1));

    // The keys build one search text, and "bel" reaches Bell where "b" alone would stop at Baker.
    // The grid's current row and the record set's must stay together.
    QTest::keyClicks(&grid, "bel");
    EXPECT_EQ(records.value(grid.currentRow(), "F_client").toString(), "Bell");
    EXPECT_EQ(records.currentRow(), grid.currentRow());
    QTest::keyClicks(&grid, "q"); // no match: stays
    EXPECT_EQ(records.value(grid.currentRow(), "F_client").toString(), "Bell");
    // Bellamy is found only if the unmatched "q" did not stay in the search text, so a key with no
    // match is dropped from it.
    QTest::keyClicks(&grid, "la");
    EXPECT_EQ(records.value(grid.currentRow(), "F_client").toString(), "Bellamy");
    // After the wait, the committed character starts a new search. Appended to "bella" it would
    // match no client, yet 张三 is found.
    QTest::qWait(1600);
    QInputMethodEvent typed; // Chinese arrives from the input method as committed text
    typed.setCommitString(QStringLiteral("张"));
    QApplication::sendEvent(&grid, &typed);
    EXPECT_EQ(records.value(grid.currentRow(), "F_client").toString(), "张三");
}

TEST_P(DataGridTest, WholeRowsAreSelectedAndTheCurrentRowFollowsTheRecordSet)
{
    insertOrders({{"1", "a", 1}, {"2", "b", 2}, {"3", "c", 3}, {"4", "d", 4}});
    grid.setColumns({column("F_code", "单据编号"), column("F_client", "顾客姓名")});
    openOrders();
    grid.resize(300, 300);
    grid.show();
    EXPECT_EQ(grid.currentRow(), 0);

    // Moving the record set's current row moves the grid's current row too.
    records.setCurrentRow(3);
    EXPECT_EQ(grid.currentRow(), 3);
    const QRect second = grid.visualRect(grid.model()->index(1, 1));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_EQ(records.currentRow(), 1);
    EXPECT_EQ(grid.selectedRows(), QList<int>{1});
    // A click selects the whole row: two columns give two selected indexes.
    EXPECT_EQ(grid.selectionModel()->selectedIndexes().size(), 2);

    grid.setMultiSelect(true);
    const QRect fourth = grid.visualRect(grid.model()->index(3, 0));
    // With multi-select on, a Ctrl-click adds row 3 to row 1 instead of replacing the selection.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::ControlModifier, fourth.center());
    EXPECT_EQ(grid.selectedRows(), (QList<int>{1, 3}));
}

TEST_P(DataGridTest, ColumnWidthsOrderAndVisibilitySurviveRequeries)
{
    insertOrders({{"1", "a", 1}});
    grid.setColumns(
        {column("F_code", "单据编号"), column("F_client", "顾客姓名"), column("F_FWprice", "薪资")});
    openOrders();
    grid.show();
    // Logical section 1 is the client column, widened to 150.
    grid.horizontalHeader()->resizeSection(1, 150);
    grid.horizontalHeader()->moveSection(2, 0); // the user drags 薪资 to the front
    grid.setColumnVisible(2, false);            // now 顾客姓名 at position 2
    // Both a requery and a reopen with another query must keep the user's column order, width and
    // hidden column. columns() then lists the columns in visual order.
    ASSERT_TRUE(records.requery());
    ASSERT_TRUE(records.open(db(), "select * from t_client"));

    const QList<GridColumn> now = grid.columns();
    ASSERT_EQ(now.size(), 3);
    EXPECT_EQ(now.at(0).fieldName, "F_FWprice");
    EXPECT_EQ(now.at(2).fieldName, "F_client");
    EXPECT_EQ(now.at(2).width, 150);
    EXPECT_FALSE(now.at(2).visible);
    EXPECT_FALSE(grid.isColumnVisible(2));
}

TEST_P(DataGridTest, LayoutsLoadAndSaveByKeyWithoutRegardToCase)
{
    // Nothing is stored under myOwnGrid, so loading keeps these columns as designed.
    const QList<GridColumn> designed = {column("F_HFemp", "回访人员"), column("F_HFprice1", "金额")};
    grid.setColumns(designed);
    // No stored rows: the designed columns stay, and saving stores nothing.
    ASSERT_TRUE(DataGridServices::loadLayout(grid, db(), messenger, "myOwnGrid"));
    EXPECT_EQ(grid.columns(), designed);
    messenger.answer(Messenger::Yes);
    EXPECT_TRUE(DataGridServices::confirmAndSaveLayout(grid, db(), messenger, "myOwnGrid"));
    // Stored names are looked up in lower case here; even after a confirmed save, no row exists
    // for myowngrid.
    EXPECT_EQ(db().scalar("select count(*) from cfg_Grid where F_name = ?", {"myowngrid"})->toInt(), 0);

    // DETAIL2, in any case, loads the columns the seed designs for detail2, and the footer row
    // becomes visible with them.
    ASSERT_TRUE(DataGridServices::loadLayout(grid, db(), messenger, "DETAIL2"));
    EXPECT_EQ(grid.columns(), GridLayoutSeed::designedColumns("detail2"));
    EXPECT_TRUE(grid.footerRow()->isVisibleTo(&grid));

    grid.horizontalHeader()->resizeSection(grid.horizontalHeader()->logicalIndex(0), 123);
    grid.setColumnVisible(1, false);
    // Answering No still asks the question but returns false. The stored width of F_HFemp is still
    // 70 afterwards.
    messenger.answer(Messenger::No);
    EXPECT_FALSE(DataGridServices::confirmAndSaveLayout(grid, db(), messenger, "Detail2"));
    EXPECT_EQ(messenger.lastText(), "真的要保存当前网格设置吗？");
    EXPECT_EQ(messenger.messages().last().kind, Messenger::Question);
    EXPECT_EQ(db().scalar("select F_Width from cfg_Grid where F_name = ? and F_FieldName = ?",
                          {"detail2", "F_HFemp"})
                  ->toInt(),
              70);
    messenger.answer(Messenger::Yes);
    EXPECT_TRUE(DataGridServices::confirmAndSaveLayout(grid, db(), messenger, "Detail2"));

    // A fresh grid loading the same name in another case gets the saved width, the hidden column
    // and the same columns.
    DataGrid other;
    ASSERT_TRUE(DataGridServices::loadLayout(other, db(), messenger, "detail2"));
    EXPECT_EQ(other.gridColumn(0).width, 123);
    EXPECT_FALSE(other.isColumnVisible(1));
    EXPECT_EQ(other.columns(), grid.columns());

    // A failed read is reported and changes nothing.
    Database closed;
    // Reading through a Database that was never opened fails. Exactly one error message is added,
    // and the other grid keeps its columns.
    const int before = messenger.count();
    EXPECT_FALSE(DataGridServices::loadLayout(other, closed, messenger, "detail1"));
    ASSERT_EQ(messenger.count(), before + 1);
    EXPECT_EQ(messenger.lastText(), "操作失败，请检查数据连接... ");
    EXPECT_EQ(messenger.messages().last().kind, Messenger::Error);
    EXPECT_EQ(other.columns(), grid.columns());
}

TEST_P(DataGridTest, ACancelledExportLeavesNoFile)
{
    QList<Order> many;
    QList<QByteArray> codes;
    // 3000 rows in chunks of 256 give the export a long run during which the progress dialog
    // exists.
    for (int i = 0; i < 3000; ++i)
        codes << QByteArray::number(i);
    for (const QByteArray& code : codes)
        many.append({code.constData(), "x", 1});
    insertOrders(many);
    grid.setColumns({column("F_code", "单据编号"), column("F_client", "顾客姓名")});
    openOrders(256);
    grid.show();
    QTemporaryDir dir;
    const QString file = dir.filePath("list.xlsx");
    // The single-shot runs once the export lets events through; it finds the progress dialog by
    // its object name and cancels it.
    QTimer::singleShot(0, &grid, [this] {
        if (auto* progress = grid.findChild<QProgressDialog*>("exportProgress"))
            progress->cancel();
    });
    // A cancelled export returns false, shows no message and leaves no file in the folder, hidden
    // ones included.
    EXPECT_FALSE(DataGridExport::exportToFile(grid, "list", file, messenger, &grid));
    EXPECT_EQ(messenger.count(), 0);
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());

    // The same call without the timer completes and writes the file.
    EXPECT_TRUE(DataGridExport::exportToFile(grid, "list", file, messenger, &grid));
    EXPECT_TRUE(QFile::exists(file));
    // The default name turns the slash into an underscore and appends the date as yyyyMMdd with
    // .xlsx.
    EXPECT_EQ(DataGridExport::defaultFileName("客户/列表", QDate(2024, 3, 9)), "客户_列表_20240309.xlsx");
}

TEST_P(DataGridTest, AGridOutlivesItsRecordSet)
{
    insertOrders({{"1", "a", 1}, {"2", "b", 2}});
    grid.setColumns({column("F_code", "单据编号", GridColumn::Footer::Text),
                     column("F_FWprice", "薪资", GridColumn::Footer::Sum)});
    auto shortLived = std::make_unique<RecordSet>();
    ASSERT_TRUE(shortLived->open(db(), "select * from t_client"));
    grid.setSourceModel(shortLived.get());
    grid.show();
    QCoreApplication::processEvents();
    // While the record set is alive, the price footer shows 1 + 2 = 3.
    EXPECT_EQ(grid.footerText(1), "3");
    // Once the record set is destroyed, the grid has an empty model and no record set. It still
    // repaints, takes new columns, handles a title click and shows an empty footer.
    shortLived.reset();
    QCoreApplication::processEvents();
    grid.viewport()->repaint();
    EXPECT_EQ(grid.model()->rowCount(), 0);
    EXPECT_EQ(grid.recordSet(), nullptr);
    grid.setColumns({column("F_client", "顾客姓名")});
    clickTitleAt(0);
    EXPECT_EQ(grid.footerText(0), QString());
}

// Runs each test of the suite once per database engine.
INSTANTIATE_ENGINES(DataGridTest);
