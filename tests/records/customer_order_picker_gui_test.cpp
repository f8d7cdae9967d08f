/*
 * GUI tests for CustomerOrderPicker, run once per engine on top of RecordWindowTest's database.
 * SetUp stores three orders, bought on kToday, on kFirstShown and one day before it, so the
 * default range holds exactly the first two; two area codes fill the value list. open() builds and
 * shows a picker on a given order code and waits until it is active. listed() and valueList() read
 * back the order rows and the value column. Modal flows register a whenModalOpens callback before
 * the call that opens the dialog, and hold its result in a named local while that call runs.
 */
#include "records/record_window_test.h"

#include "records/customer_order_picker.h"
#include "support/modal_driver.h"
#include "widgets/data_grid.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

using namespace RecordRows;

namespace {
// The picker opens on the data module's day, the day a new order is bought on too.
const QDate kToday = DataModuleTest::today();
// The first day of the month three months before kToday: from the 20th of the sixth month it gives
// the 1st of the third month.
const QDate kFirstShown = QDate(kToday.addMonths(-3).year(), kToday.addMonths(-3).month(), 1);
} // namespace

class CustomerOrderPickerTest : public RecordWindowTest {
protected:
    void SetUp() override
    {
        RecordWindowTest::SetUp();
        // Stops here if the base fixture skipped this engine or failed, since there is then no
        // database to fill.
        if (IsSkipped() || HasFatalFailure())
            return;
        addOrder(
            db(), "00000001",
            {{"F_client", "张三"}, {"F_phone", "01013800"}, {"F_area", "海淀区"}, {"F_buyDate", kToday}});
        // This order has only a mobile number, which lets the phone filter be checked against
        // either field.
        addOrder(db(), "00000002",
                 {{"F_client", "张三丰"},
                  {"F_movePhone", "13800001111"},
                  {"F_area", "朝阳区"},
                  {"F_buyDate", kFirstShown}});
        // This order is one day before kFirstShown, so it stays out of the list until the from
        // date is moved back.
        addOrder(db(), "00000003", {{"F_client", "李四"}, {"F_buyDate", kFirstShown.addDays(-1)}});
        addCode(db(), "area", "海淀区");
        addCode(db(), "area", "朝阳区");
    }

    void TearDown() override
    {
        // The picker is destroyed before the base fixture's teardown runs.
        picker.reset();
        RecordWindowTest::TearDown();
    }

    void open(const QString& code)
    {
        picker = std::make_unique<CustomerOrderPicker>(data(), nullptr, kToday);
        picker->start(code);
        picker->show();
        picker->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(picker.get()));
    }

    template <typename T> T* find(const QString& name) { return child<T>(picker.get(), name); }

    QStringList listed()
    {
        RecordSet& orders = picker->orders();
        // Fetches every row first so that rowCount covers all matching orders.
        orders.fetchAll();
        QStringList list;
        for (int row = 0; row < orders.rowCount(); ++row)
            list << orders.value(row, "F_code").toString();
        return list;
    }

    QStringList valueList()
    {
        auto* values = find<QTableWidget>("vleList");
        QStringList list;
        for (int row = 0; row < values->rowCount(); ++row)
            list << values->item(row, 1)->text();
        return list;
    }

    std::unique_ptr<CustomerOrderPicker> picker;
};

TEST_P(CustomerOrderPickerTest, OpensOnThreeMonthsByAreaWithTheGivenOrderCurrent)
{
    open("00000002");
    EXPECT_EQ(picker->objectName(), "TDLGclientXZ");
    EXPECT_EQ(picker->windowTitle(), "安装派送记录选择");
    EXPECT_EQ(find<QDateEdit>("dtpFromDate")->date(), kFirstShown);
    EXPECT_EQ(find<QDateEdit>("dtpToDate")->date(), kToday);
    EXPECT_EQ(find<QComboBox>("cbbListType")->currentText(), "区    域");
    EXPECT_EQ(valueList(), QStringList({"全部", "朝阳区", "海淀区"}));
    EXPECT_EQ(find<QTableWidget>("vleList")->horizontalHeaderItem(1)->text(), "区    域");
    // 00000003 is older than kFirstShown, so it is not listed.
    EXPECT_EQ(listed(), QStringList({"00000001", "00000002"}));
    EXPECT_EQ(picker->orders().current("F_code").toString(), "00000002");
    // The main list's columns without the service attitude.
    auto* grid = find<DataGrid>("DBGridEh1");
    EXPECT_EQ(grid->fieldName(0), "F_client");
    EXPECT_EQ(grid->positionOf("F_FWtaidu"), -1);
    EXPECT_GE(grid->positionOf("F_PStype"), 0);
    EXPECT_TRUE(find<QPushButton>("Button1")->isDefault());
    EXPECT_EQ(find<QPushButton>("Button3")->text(), "新增安装派工");
}

TEST_P(CustomerOrderPickerTest, FiltersValueListAndDatesListAgainAtOnce)
{
    open("");
    auto* phone = find<QLineEdit>("edtPhone");
    typeText(phone, "138");
    // "138" is in the middle of 00000001's fixed number and at the start of 00000002's mobile
    // number, and both match.
    EXPECT_EQ(listed(), QStringList({"00000001", "00000002"})); // fixed or mobile, anywhere
    phone->clear();
    typeText(find<QLineEdit>("edtClient"), "张三丰");
    EXPECT_EQ(listed(), QStringList{"00000002"});
    find<QLineEdit>("edtClient")->clear();
    typeText(find<QLineEdit>("edtClient"), "三");
    // "三" is in both names but starts neither.
    EXPECT_EQ(listed(), QStringList()); // the name must start with it
    find<QLineEdit>("edtClient")->clear();
    // A lone quote must match nothing rather than break the query.
    typeText(find<QLineEdit>("edtAddress"), "'");
    EXPECT_EQ(listed(), QStringList());
    find<QLineEdit>("edtAddress")->clear();

    auto* values = find<QTableWidget>("vleList");
    // Row 0 is "全部", so with the values ordered as in the previous test, row 1 is the first area.
    values->setCurrentCell(1, 1); // 朝阳区
    EXPECT_EQ(listed(), QStringList{"00000002"});
    // Another list type starts again from "全部".
    find<QComboBox>("cbbListType")->setCurrentText("服务类别");
    EXPECT_EQ(values->currentRow(), 0);
    EXPECT_EQ(valueList(), QStringList{"全部"});
    EXPECT_EQ(listed(), QStringList({"00000001", "00000002"}));

    // Moving the from date back one month brings in 00000003.
    find<QDateEdit>("dtpFromDate")->setDate(kFirstShown.addMonths(-1));
    EXPECT_EQ(listed(), QStringList({"00000001", "00000002", "00000003"}));
}

TEST_P(CustomerOrderPickerTest, GivesBackTheChosenOrderOrTheCodeItWasGiven)
{
    struct Case {
        const char* name;
        QString given;
        std::function<void(QWidget*)> act;
        QString expected;
    };
    const QList<Case> cases = {
        {"确定 on the preselected order", "00000002",
         [](QWidget* w) { QTest::mouseClick(w->findChild<QPushButton*>("Button1"), Qt::LeftButton); },
         "00000002"},
        {"double-click on a row", "00000002",
         [](QWidget* w) {
             auto* grid = w->findChild<DataGrid*>("DBGridEh1");
             // The grid reads its first rows once it is laid out.
             EXPECT_TRUE(QTest::qWaitFor([grid] { return grid->model()->rowCount() > 0; }));
             const QPoint cell = grid->visualRect(grid->model()->index(0, 0)).center();
             QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell);
             // The click selects row 0, which holds 00000001, and the double-click on the same
             // cell then chooses it.
             QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell);
         },
         "00000001"},
        // Older than the three months shown: not preselected, and cancelling gives it back.
        {"取消 with an old order", "00000003",
         [](QWidget* w) { QTest::mouseClick(w->findChild<QPushButton*>("Button2"), Qt::LeftButton); },
         "00000003"},
        {"Esc", "00000001", [](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); }, "00000001"},
        {"确定 on an empty list", "00000003",
         [](QWidget* w) {
             // No name starts with this text, so the list is empty and 确定 gives back the code the
             // picker was given.
             typeText(w->findChild<QLineEdit*>("edtClient"), "没有这个人");
             QTest::mouseClick(w->findChild<QPushButton*>("Button1"), Qt::LeftButton);
         },
         "00000003"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Registered before pick(), which does not return until the modal is closed.
        const auto opens1 = whenModalOpens(c.act);
        EXPECT_EQ(CustomerOrderPicker::pick(data(), c.given), c.expected);
    }
}

TEST_P(CustomerOrderPickerTest, NewOrderIsRecordedInTheOrderEditorAndShownAtOnce)
{
    open("00000001");
    // Cancelled: nothing is written and the list stays where it was.
    const auto opens2 = whenModalOpens([](QWidget* modal) {
        EXPECT_EQ(modal->objectName(), "TfrmCltEdit");
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    QTest::mouseClick(find<QPushButton>("Button3"), Qt::LeftButton);
    // Still three rows in t_client: the cancelled editor wrote nothing.
    EXPECT_EQ(count(db(), "t_client"), 3);
    EXPECT_EQ(picker->orders().current("F_code").toString(), "00000001");

    // Saved: only the name is needed here, and the list stands on the new order.
    const auto opens3 = whenModalOpens([](QWidget* modal) {
        typeText(modal->findChild<QLineEdit*>("edtClient"), "新顾客");
        QTest::mouseClick(modal->findChild<QPushButton*>("Button1"), Qt::LeftButton);
    });
    QTest::mouseClick(find<QPushButton>("Button3"), Qt::LeftButton);
    EXPECT_EQ(count(db(), "t_client"), 4);
    EXPECT_EQ(picker->orders().current("F_client").toString(), "新顾客");
    // The new order gets the code after the highest stored one, 00000003.
    EXPECT_EQ(picker->orders().current("F_code").toString(), "00000004");
}

TEST_P(CustomerOrderPickerTest, GoodsLinesKeepTheirAmountAtQuantityTimesPrice)
{
    open("");
    RecordSet& lines = picker->goodsLines();
    // Opens the goods lines on a code that has no lines, so the appended row is the only one.
    ASSERT_TRUE(lines.open(db(), "SELECT * FROM t_HPrec WHERE F_code = ? ORDER BY F_ID", {"00000009"}));
    const int row = lines.appendRow();
    lines.setValue(row, "F_amount", 2.0);
    lines.setValue(row, "F_price", 1500.0);
    // 2 × 1500 = 3000, and after the quantity changes, 3 × 1500 = 4500.
    EXPECT_EQ(lines.value(row, "F_totalprice").toDouble(), 3000.0);
    lines.setValue(row, "F_amount", 3.0);
    EXPECT_EQ(lines.value(row, "F_totalprice").toDouble(), 4500.0);
    // Writes from this set go to t_HPrec.
    EXPECT_EQ(lines.updateTable(), "t_HPrec");
}

INSTANTIATE_ENGINES(CustomerOrderPickerTest);
