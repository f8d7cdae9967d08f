/*
 * Exercises saving service orders against each database engine: code numbering and retry when a
 * code is taken, field checks by edit mode, duplicate-phone questions, stock lowering on
 * completion, row-version refusal, renaming with dependent records, text and date round trips, and
 * rollback on a failed write. The fixture logs in one operator and seeds three goods; the helpers
 * build a form that passes every check, a context carrying the order's stored row version, and
 * goods lines appended the way the picker does. A scripted messenger records every shown text and
 * answers questions from queued answers, so tests check both what was asked and what was written.
 * Smaller tests cover choosing an installer, goods lookup by code prefix and filling a line from a
 * found article.
 */
#include "data/ini_file.h"
#include "data/data_module.h"
#include "data/line_totals.h"
#include "data/row_version.h"
#include "support/scripted_messenger.h"
#include "data/sql_value.h"
#include "goods/goods_lookup.h"
#include "records/order_form.h"
#include "records/order_lines.h"
#include "records/order_saver.h"
#include "records/order_test_data.h"
#include "support/data_module_test.h"

#include <QDir>
#include <QTemporaryDir>

#include <memory>

using namespace OrderTestData;
using Field = OrderForm::Field;
using Outcome = OrderSaver::Outcome;

namespace {

// A fixed day, so the purchase date set by newOrder and later compared on load does not depend on
// the clock.
const QDate kToday(2024, 5, 20);
// Used both as the logged-in operator and as the form's entering operator, so tests can check that
// it is recorded as dispatcher or editor.
const QString kOperator = QStringLiteral("系统管理员");

} // namespace

class OrderSaverTest : public DataModuleTest {
protected:
    // Seeds goods with stock 10, 4 and 1; the stock tests subtract from these figures, e.g. 10 - 3
    // - 2 = 5 for the first article.
    void SetUp() override
    {
        DataModuleTest::SetUp();
        // Stops when the base set-up skipped the test or failed fatally, so goods are only added
        // to a usable database.
        if (IsSkipped() || HasFatalFailure())
            return;
        data().login().operatorName = kOperator;
        addGoods(db(), "000001", "冰箱", 10, 2999);
        addGoods(db(), "000002", "洗衣机", 4, 1999.5);
        addGoods(db(), "000010", "空调", 1, 3500);
    }

    void TearDown() override
    {
        DataModuleTest::TearDown();
    }

    // A new order that passes every check.
    OrderForm newForm(const QString& code = "00000001")
    {
        OrderForm form = OrderForm::newOrder(code, kOperator, kToday, "安装");
        form.client = "张三";
        form.area = "海淀区";
        form.address = "学院路1号";
        form.salesPerson = "王芳";
        form.phoneAppointment = true;
        return form;
    }

    // A fresh OrderSaver per call, so nothing but the database and the messenger carries over
    // between saves within one test.
    OrderSaver::Result save(OrderSaver::Context context, OrderForm& form, RecordSet* lines = nullptr)
    {
        OrderSaver saver(data());
        return saver.save(context, form, lines);
    }

    // An editor that loaded the order just now, with its row version.
    OrderSaver::Context editing(OrderEditMode mode, qint64 id, const QString& code)
    {
        return {mode, false, id, code, RowVersion::stored(db(), "t_client", id).value_or(0)};
    }

    OrderForm loaded(qint64 id)
    {
        // EXPECT rather than ASSERT so the helper can still return a form; a missing order yields
        // a default form and the following checks fail.
        auto form = OrderForm::load(db(), id);
        EXPECT_TRUE(form.has_value());
        return form.value_or(OrderForm());
    }

    // Appends a line for the goods code as the picker does.
    void pick(RecordSet& lines, const QString& goods, double amount = 1)
    {
        // The typed code must match exactly one article, so callers pass full codes.
        auto found = GoodsLookup::byCodePrefix(db(), goods);
        ASSERT_TRUE(found && found->size() == 1);
        const int row = OrderLines::appendGoods(lines, found->first());
        ASSERT_GE(row, 0);
        // The amount is set after appending and the totals recomputed, so F_totalprice equals
        // price times amount, e.g. 2 × 2999 = 5998.
        lines.setValue(row, "F_amount", amount);
        LineTotals::recompute(lines, row);
    }

};

TEST_P(OrderSaverTest, FirstOrderOfAnEmptyTableIsNumberedOneWithItsLines)
{
    // With no orders stored the next eight-digit code starts at 00000001.
    const auto code = data().services().nextCode(OrderSaver::maxCodeQuery(), OrderSaver::codeWidth);
    ASSERT_EQ(code.value_or(""), "00000001");
    RecordSet lines;
    ASSERT_TRUE(openLines(db(), lines, *code));
    pick(lines, "000001", 2);
    pick(lines, "000002");

    OrderForm form = newForm(*code);
    const auto result = save({}, form, &lines);

    EXPECT_EQ(result.outcome, Outcome::Saved);
    EXPECT_EQ(result.code, "00000001");
    EXPECT_TRUE(messenger.texts().isEmpty()) << messenger.texts().join('\n').toStdString();
    EXPECT_EQ(count(db(), "t_client", "F_code = ? AND F_status = ?", {"00000001", "未服务"}), 1);
    // Both picked lines are stored under the order's code; the first line's total is 2 × 2999.
    EXPECT_EQ(count(db(), "t_HPrec", "F_code = ?", {"00000001"}), 2);
    EXPECT_DOUBLE_EQ(column(db(), "t_HPrec", "F_totalprice", "F_HPcode = ?", {"000001"}).toDouble(), 5998);
    // No pending updates left means the lines were written, not just kept in the record set.
    EXPECT_FALSE(lines.hasPendingUpdates());
    // Saving a new order never touches stock.
    EXPECT_DOUBLE_EQ(stock(db(), "000001"), 10);
}

// An imported order code that is not eight digits sorts above every numbered code; numbering
// passes over it, so new orders and a taken-code retry still find their code.
TEST_P(OrderSaverTest, AnOrderCodeOfAnotherShapeDoesNotStopNewOrders)
{
    // Code K-2019-001 has another shape; the shown code 00000008 proves numbering skipped it and
    // continued after 00000007.
    addOrder(db(), "00000007");
    addOrder(db(), "K-2019-001");
    const auto shown = data().services().nextCode(OrderSaver::maxCodeQuery(), OrderSaver::codeWidth);
    ASSERT_EQ(shown.value_or(""), "00000008");
    Database other;
    ASSERT_TRUE(other.open(database().settings())) << other.lastError().toStdString();
    // A second connection takes 00000008 first, so the save must retry and land on 00000009.
    ASSERT_TRUE(other.insert("t_client", {{"F_code", *shown}, {"F_client", "李四"}}));
    other.close();

    OrderForm form = newForm(*shown);
    const auto result = save({}, form);
    EXPECT_EQ(result.outcome, Outcome::Saved) << messenger.texts().join('\n').toStdString();
    EXPECT_EQ(result.code, "00000009");
}

TEST_P(OrderSaverTest, CodeTakenByAnotherWorkstationMeanwhileStoresTheOrderUnderTheNextCodeWithItsLines)
{
    // With 00000007 stored the shown code is 00000008; the other workstation then claims it, and
    // the save moves the order and both lines to 00000009.
    addOrder(db(), "00000007");
    const QString shown =
        data().services().nextCode(OrderSaver::maxCodeQuery(), OrderSaver::codeWidth).value();
    ASSERT_EQ(shown, "00000008");
    RecordSet lines;
    ASSERT_TRUE(openLines(db(), lines, shown));
    pick(lines, "000001");
    pick(lines, "000010");

    // The other workstation saves its order under the same code first.
    Database other;
    ASSERT_TRUE(other.open(database().settings())) << other.lastError().toStdString();
    ASSERT_TRUE(other.insert("t_client", {{"F_code", shown}, {"F_client", "李四"}}));
    other.close();

    OrderForm form = newForm(shown);
    const auto result = save({}, form, &lines);

    ASSERT_EQ(result.outcome, Outcome::Saved);
    EXPECT_EQ(result.code, "00000009");
    // The form itself is updated to the code actually used, so the window shows what was stored.
    EXPECT_EQ(form.code, "00000009");
    EXPECT_TRUE(messenger.texts().isEmpty());
    EXPECT_EQ(column(db(), "t_client", "F_client", "F_code = ?", {"00000008"}).toString(), "李四");
    EXPECT_EQ(column(db(), "t_client", "F_client", "F_code = ?", {"00000009"}).toString(), "张三");
    EXPECT_EQ(count(db(), "t_HPrec", "F_code = ?", {"00000009"}), 2);
    // No line may be left under the code the other workstation owns.
    EXPECT_EQ(count(db(), "t_HPrec", "F_code = ?", {"00000008"}), 0);
}

// Each case clears several fields at once so that only the first check in order can be the one
// reported; an empty message means the save must succeed.
TEST_P(OrderSaverTest, ChecksRunInTheirOrderAndARefusalWritesNothing)
{
    struct Case {
        const char* name;
        OrderEditMode mode;
        bool picker;
        std::function<void(OrderForm&)> change;
        const char* message; // empty: saved
        Field focus;
    };
    const std::vector<Case> cases = {
        {"everything missing: the name first", OrderEditMode::New, false,
         [](OrderForm& f) { f = OrderForm::newOrder(f.code, kOperator, kToday, ""); },
         "当前顾客姓名不能为空！", Field::Client},
        {"blank name", OrderEditMode::New, false, [](OrderForm& f) { f.client = "   "; },
         "当前顾客姓名不能为空！", Field::Client},
        {"area before address", OrderEditMode::New, false,
         [](OrderForm& f) { f.area.clear(), f.address.clear(), f.salesPerson.clear(); }, "送货区域不能为空！",
         Field::Area},
        {"address before salesperson", OrderEditMode::New, false,
         [](OrderForm& f) { f.address = " ", f.salesPerson.clear(); }, "送货地址不能为空！", Field::Address},
        {"salesperson before setup way", OrderEditMode::New, false,
         [](OrderForm& f) { f.salesPerson.clear(), f.phoneAppointment = false; }, "销售人员不能为空！",
         Field::SalesPerson},
        {"neither setup date nor appointment", OrderEditMode::New, false,
         [](OrderForm& f) { f.phoneAppointment = false, f.setupDate.reset(); },
         "安装方式“安装时间”或“电话预约”必须选择一！", Field::SetupDate},
        {"a setup date is enough", OrderEditMode::New, false,
         [](OrderForm& f) { f.phoneAppointment = false, f.setupDate = kToday; }, "", Field::None},
        {"picker mode needs the name only", OrderEditMode::New, true,
         [](OrderForm& f) {
             // In picker mode area, address, salesperson and setup way are all left empty and the
             // order still saves, because only the name is checked.
             f.area.clear(), f.address.clear(), f.salesPerson.clear(), f.phoneAppointment = false;
         },
         "", Field::None},
        {"picker mode still needs the name", OrderEditMode::New, true, [](OrderForm& f) { f.client.clear(); },
         "当前顾客姓名不能为空！", Field::Client},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messenger.clear();
        // Emptying the orders keeps code 00000001 free for every case, so successful cases don't
        // collide.
        db().exec("DELETE FROM t_client");
        // A refusal must leave the whole database as it was, compared through a snapshot taken
        // before the save.
        const QStringList before = snapshot(db());
        OrderForm form = newForm();
        c.change(form);
        // Kept to show that a refused save does not alter the window's values, not even by
        // trimming them.
        const OrderForm typed = form;
        const auto result = save({c.mode, c.picker, 0, {}}, form);
        if (QString(c.message).isEmpty()) {
            EXPECT_EQ(result.outcome, Outcome::Saved);
            EXPECT_TRUE(messenger.texts().isEmpty());
            continue;
        }
        EXPECT_EQ(result.outcome, Outcome::Refused);
        EXPECT_EQ(result.focus, c.focus);
        EXPECT_EQ(messenger.texts(), QStringList{c.message});
        ASSERT_EQ(messenger.count(), 1);
        // A refusal is shown as a single information message, never as a question or error.
        EXPECT_EQ(messenger.messages().first().kind, Messenger::Info);
        EXPECT_EQ(snapshot(db()), before);
        EXPECT_EQ(form, typed);
    }
}

TEST_P(OrderSaverTest, EachModeChecksItsOwnFields)
{
    // An order stored with nothing but a name: edit mode asks for the rest, dispatch for the
    // installer only, completion for nothing.
    const qint64 id = addOrder(db(), "00000003", {{"F_area", ""}, {"F_address", ""}, {"F_XSemp", ""}});
    OrderForm form = loaded(id);
    EXPECT_EQ(save(editing(OrderEditMode::Edit, id, "00000003"), form).focus, Field::Area);
    // Dispatch ignores the empty area and asks only for the installer.
    EXPECT_EQ(save(editing(OrderEditMode::Dispatch, id, "00000003"), form).focus, Field::Installer);
    EXPECT_EQ(messenger.lastText(), "服务人员不能为空！");
    form.installer = "刘师傅";
    EXPECT_EQ(save(editing(OrderEditMode::Dispatch, id, "00000003"), form).outcome, Outcome::Saved);
    form.installer.clear();
    // Completion checks no fields, so even an empty installer saves and the status becomes the
    // served one.
    EXPECT_EQ(save(editing(OrderEditMode::Complete, id, "00000003"), form).outcome, Outcome::Saved);
    EXPECT_EQ(column(db(), "t_client", "F_status", "F_ID = ?", {id}).toString(), "已服务");
}

TEST_P(OrderSaverTest, AnsweringNoToADuplicateTelephoneLeavesDatabaseAndStockUntouched)
{
    // The stored order holds both numbers; each case below types some of them into a new order.
    addOrder(db(), "00000001", {{"F_phone", "010-6666"}, {"F_movePhone", "13900000000"}});
    struct Case {
        const char* phone;
        const char* movePhone;
        QList<int> answers;
        QStringList questions;
        Outcome outcome;
        Field focus;
    };
    const QString phoneQuestion = "用户电话重复，是否保存当前输入？";
    const QString mobileQuestion = "移动电话重复，是否保存当前输入？";
    // In the second case the padded phone still counts as a duplicate, so typed numbers are
    // trimmed before comparing; saying yes to the phone and no to the mobile refuses at the mobile
    // field.
    const std::vector<Case> cases = {
        {"010-6666", "", {2}, {phoneQuestion}, Outcome::Refused, Field::Phone},
        {" 010-6666 ",
         "13900000000",
         {1, 2},
         {phoneQuestion, mobileQuestion},
         Outcome::Refused,
         Field::MovePhone},
        {"", "13900000000", {2}, {mobileQuestion}, Outcome::Refused, Field::MovePhone},
        {"", "", {}, {}, Outcome::Saved, Field::None},
        {"010-6666", "13900000000", {1, 1}, {phoneQuestion, mobileQuestion}, Outcome::Saved, Field::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.phone) + " / " + c.movePhone);
        messenger.clear();
        // Queues scripted answers in order: 1 means yes, anything else no.
        for (int answer : c.answers)
            answer == 1 ? messenger.answer(Messenger::Yes) : messenger.answer(Messenger::No);
        // Each case starts with no lines and only the original order, so the next code and the
        // line count are the same every time.
        db().exec("DELETE FROM t_HPrec");
        db().exec("DELETE FROM t_client WHERE F_code <> '00000001'");
        const QString code = data().services().nextCode(OrderSaver::maxCodeQuery(), 8).value();
        RecordSet lines;
        ASSERT_TRUE(openLines(db(), lines, code));
        pick(lines, "000002", 3);
        const QStringList before = snapshot(db());

        OrderForm form = newForm(code);
        form.phone = c.phone;
        form.movePhone = c.movePhone;
        const auto result = save({}, form, &lines);

        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(result.focus, c.focus);
        EXPECT_EQ(messenger.texts(), c.questions);
        // Every queued answer must be used, so no question was skipped and none was asked beyond
        // the expected ones.
        EXPECT_EQ(messenger.pendingAnswers(), 0);
        if (c.outcome == Outcome::Refused) {
            EXPECT_EQ(snapshot(db()), before);
            // Refusing keeps the unsaved lines so the user can change the phone and save again.
            EXPECT_TRUE(lines.hasPendingUpdates()) << "the typed lines are kept";
        } else {
            EXPECT_EQ(count(db(), "t_HPrec", "F_code = ?", {code}), 1);
        }
        // Stock stays at 4 in every case, saved or refused, because a new order does not lower
        // stock.
        EXPECT_DOUBLE_EQ(stock(db(), "000002"), 4);
    }
}

TEST_P(OrderSaverTest, AnOrderIsNoDuplicateOfItselfButOfAnyOtherOrder)
{
    // Saving the order unchanged must not find its own phone as a duplicate.
    const qint64 own = addOrder(db(), "00000001", {{"F_phone", "88886666"}});
    OrderForm form = loaded(own);
    EXPECT_EQ(save(editing(OrderEditMode::Edit, own, "00000001"), form).outcome, Outcome::Saved);
    EXPECT_TRUE(messenger.texts().isEmpty());

    // Another order with the same number is found even though this one has a smaller identity.
    addOrder(db(), "00000002", {{"F_phone", "88886666"}});
    // The single queued no answers the duplicate question, turning the save into a refusal.
    messenger.answer(Messenger::No);
    EXPECT_EQ(save(editing(OrderEditMode::Edit, own, "00000001"), form).outcome, Outcome::Refused);
    EXPECT_EQ(messenger.texts(), QStringList{"用户电话重复，是否保存当前输入？"});
}

TEST_P(OrderSaverTest, CompletingAnOrderInServiceLowersStockOnceAndAgainNever)
{
    // Two lines of article 000001 and one of 000002 on an order in service: completing lowers
    // 000001 by 3 + 2 to 5 and 000002 by 1.5 to 2.5.
    const qint64 id = addOrder(db(), "00000005", {{"F_status", "正在服务"}, {"F_FWemp", "刘师傅"}});
    addLine(db(), "00000005", "000001", 3);
    addLine(db(), "00000005", "000002", 1.5);
    addLine(db(), "00000005", "000001", 2);
    // A line for an unknown article must not stop the other lines from lowering stock.
    addLine(db(), "00000005", "999999", 1); // not in the catalogue: nothing to lower

    // The second pass reloads the completed order; stock keeps the first pass's figures, so
    // completing an already served order lowers nothing.
    for (int time = 1; time <= 2; ++time) {
        SCOPED_TRACE(time);
        RecordSet lines;
        ASSERT_TRUE(openLines(db(), lines, "00000005"));
        OrderForm form = loaded(id);
        form.wage = 80;
        form.opinion = "满意";
        const auto result = save(editing(OrderEditMode::Complete, id, "00000005"), form, &lines);
        ASSERT_EQ(result.outcome, Outcome::Saved);
        EXPECT_EQ(form.status, "已服务");
        EXPECT_DOUBLE_EQ(stock(db(), "000001"), 5);
        EXPECT_DOUBLE_EQ(stock(db(), "000002"), 2.5);
        EXPECT_EQ(column(db(), "t_client", "F_status", "F_ID = ?", {id}).toString(), "已服务");
        EXPECT_DOUBLE_EQ(column(db(), "t_client", "F_FWprice", "F_ID = ?", {id}).toDouble(), 80);
    }
}

TEST_P(OrderSaverTest, CompletingAnOrderThatWasNotDispatchedChangesNoStock)
{
    // The order is still not served, so completion skips stock and only the status changes.
    const qint64 id = addOrder(db(), "00000005", {{"F_status", "未服务"}, {"F_FWemp", "刘师傅"}});
    addLine(db(), "00000005", "000001", 3);
    OrderForm form = loaded(id);
    ASSERT_EQ(save(editing(OrderEditMode::Complete, id, "00000005"), form).outcome, Outcome::Saved);
    EXPECT_EQ(column(db(), "t_client", "F_status", "F_ID = ?", {id}).toString(), "已服务");
    EXPECT_DOUBLE_EQ(stock(db(), "000001"), 10);
}

TEST_P(OrderSaverTest, TwoWindowsCompletingTheSameOrderLowerStockOnce)
{
    const qint64 id = addOrder(db(), "00000005", {{"F_status", "正在服务"}, {"F_FWemp", "刘师傅"}});
    addLine(db(), "00000005", "000002", 1);
    // Both were opened while the order was in service: the later save is refused.
    OrderForm first = loaded(id);
    OrderForm second = loaded(id);
    const OrderSaver::Context firstContext = editing(OrderEditMode::Complete, id, "00000005");
    const OrderSaver::Context secondContext = editing(OrderEditMode::Complete, id, "00000005");
    // The first save raises the stored row version, so the second context, taken before it, is
    // stale.
    ASSERT_EQ(save(firstContext, first).outcome, Outcome::Saved);
    EXPECT_EQ(save(secondContext, second).outcome, Outcome::Refused);
    EXPECT_EQ(messenger.texts(), QStringList{RowVersion::staleMessage()});
    // Stock of 000002 drops from 4 to 3 once only, because the stale save is refused before
    // touching stock.
    EXPECT_DOUBLE_EQ(stock(db(), "000002"), 3);
}

TEST_P(OrderSaverTest, DispatchAndEditRecordWhoDidIt)
{
    const qint64 id = addOrder(db(), "00000004", {{"F_EditEmp", "杨东"}});
    OrderForm form = loaded(id);
    // Choosing an installer on a not-served order moves it to in service and makes the operator
    // its dispatcher.
    form.chooseInstaller("刘师傅", kOperator);
    ASSERT_EQ(save(editing(OrderEditMode::Dispatch, id, "00000004"), form).outcome, Outcome::Saved);
    EXPECT_EQ(column(db(), "t_client", "F_status", "F_ID = ?", {id}).toString(), "正在服务");
    EXPECT_EQ(column(db(), "t_client", "F_PGemp", "F_ID = ?", {id}).toString(), kOperator);
    // Dispatch leaves the recorded editor alone; only an edit save replaces it with the operator.
    EXPECT_EQ(column(db(), "t_client", "F_EditEmp", "F_ID = ?", {id}).toString(), "杨东");

    form = loaded(id);
    ASSERT_EQ(save(editing(OrderEditMode::Edit, id, "00000004"), form).outcome, Outcome::Saved);
    EXPECT_EQ(column(db(), "t_client", "F_EditEmp", "F_ID = ?", {id}).toString(), kOperator);
}

TEST(OrderFormTest, ChoosingTheInstallerDispatchesOnlyAnOrderNotServedYet)
{
    struct Case {
        const char* status;
        const char* dispatcher;
        const char* choice;
        const char* newStatus;
        const char* newDispatcher;
    };
    // Only a not-served order becomes in service and gets a dispatcher; clearing the installer of
    // an order in service sends it back to not served without a dispatcher; a blank choice counts
    // as none; a served order keeps its status.
    const Case cases[] = {
        {"未服务", "", "刘师傅", "正在服务", "系统管理员"},
        {"正在服务", "杨东", "张师傅", "正在服务", "杨东"},
        {"正在服务", "杨东", "", "未服务", ""},
        {"未服务", "", " ", "未服务", ""},
        {"已服务", "杨东", "张师傅", "已服务", "杨东"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.status) + " + " + c.choice);
        OrderForm form;
        form.status = c.status;
        form.dispatcher = c.dispatcher;
        form.chooseInstaller(c.choice, kOperator);
        // The installer is stored as given, even a lone space.
        EXPECT_EQ(form.installer, c.choice);
        EXPECT_EQ(form.status, c.newStatus);
        EXPECT_EQ(form.dispatcher, c.newDispatcher);
    }
}

TEST_P(OrderSaverTest, ARenamedOrderTakesItsLinesVisitsAndRepairsAlong)
{
    // Order 00000003 owns one line, a visit and a repair record; 00000004 exists only to make the
    // new code taken.
    const qint64 id = addOrder(db(), "00000003");
    addOrder(db(), "00000004");
    addLine(db(), "00000003", "000001", 1);
    ASSERT_TRUE(db().insert("t_HFrec", {{"F_code", "00000003"}, {"F_HFemp", "李敏"}}));
    ASSERT_TRUE(db().insert("t_WXrec", {{"F_code", "00000003"}, {"F_WXcode", "W0000001"}}));
    RecordSet lines;
    ASSERT_TRUE(openLines(db(), lines, "00000003"));
    pick(lines, "000002");

    // The code the window holds is another order's: the save takes the next free one.
    OrderForm form = loaded(id);
    // The window shows a code that belongs to 00000004, so the save takes the next free code after
    // the highest, 00000005.
    form.code = "00000004";
    const auto result = save(editing(OrderEditMode::Edit, id, "00000003"), form, &lines);

    ASSERT_EQ(result.outcome, Outcome::Saved);
    EXPECT_EQ(result.code, "00000005");
    EXPECT_EQ(column(db(), "t_client", "F_code", "F_ID = ?", {id}).toString(), "00000005");
    // Two lines: the stored one moved with the order and the freshly picked one written under the
    // new code.
    EXPECT_EQ(count(db(), "t_HPrec", "F_code = ?", {"00000005"}), 2);
    EXPECT_EQ(count(db(), "t_HFrec", "F_code = ?", {"00000005"}), 1);
    EXPECT_EQ(count(db(), "t_WXrec", "F_code = ?", {"00000005"}), 1);
    EXPECT_EQ(count(db(), "t_HPrec", "F_code = ?", {"00000003"}), 0);
    // The other order keeps its code; the renamed order does not overwrite it.
    EXPECT_EQ(count(db(), "t_client", "F_code = ?", {"00000004"}), 1);
}

TEST_P(OrderSaverTest, QuotesPercentSignsAndChineseAreStoredAsTyped)
{
    // Quotes, a percent sign, underscores, a statement separator and Chinese text must reach the
    // database exactly as typed.
    const QString tricky = QStringLiteral("O'Brien \"老王\" 100% _x_ ; DROP TABLE t_client; --");
    OrderForm form = newForm();
    QList<QString*> texts = {&form.client,        &form.phone,        &form.movePhone, &form.area,
                             &form.address,       &form.buyAddress,   &form.delivery,  &form.dispatchNote,
                             &form.installer,     &form.deliveryType, &form.opinion,   &form.salesPerson,
                             &form.dispatcher,    &form.enteredBy,    &form.editedBy,  &form.serviceType,
                             &form.setupPosition, &form.attitude};
    for (QString& custom : form.customTexts)
        texts << &custom;
    int n = 0;
    // Each field gets its own number and two spaces on each side, so swapped fields or untrimmed
    // text show up in the comparison.
    for (QString* text : texts)
        *text = QStringLiteral("  %1 %2  ").arg(tricky).arg(++n);
    form.customNumbers = {1.25, -3, 1e6};
    form.customDates = {QDate(2024, 1, 2), std::nullopt, QDate(2030, 12, 31)};
    RecordSet lines;
    ASSERT_TRUE(openLines(db(), lines, "00000001"));
    pick(lines, "000001");
    lines.setValue(0, "F_memo1", tricky);
    lines.setValue(0, "F_FPcode", tricky);

    // Picker mode is used because it checks only the name, which keeps every other field free for
    // the tricky text.
    const auto result = save({OrderEditMode::New, true, 0, {}}, form, &lines);
    ASSERT_EQ(result.outcome, Outcome::Saved);
    EXPECT_EQ(count(db(), "t_client"), 1);

    const qint64 id = column(db(), "t_client", "F_ID", "F_code = ?", {"00000001"}).toLongLong();
    const OrderForm stored = loaded(id);
    n = 0;
    OrderForm expected = form; // the save trimmed the window's copy
    for (QString* text : texts)
        EXPECT_EQ(*text, QStringLiteral("%1 %2").arg(tricky).arg(++n));
    expected.code = "00000001";
    EXPECT_EQ(stored, expected);
    // Line texts are stored unchanged; the form's trimming does not reach them.
    EXPECT_EQ(column(db(), "t_HPrec", "F_memo1", "F_code = ?", {"00000001"}).toString(), tricky);
    EXPECT_EQ(column(db(), "t_HPrec", "F_FPcode", "F_code = ?", {"00000001"}).toString(), tricky);
}

TEST_P(OrderSaverTest, UnsetDatesAreStoredAsTheNoDateValueAndLoadUnset)
{
    OrderForm form = newForm();
    form.setupDate.reset();
    form.reminderDate.reset();
    // The first and third custom dates are unset, which the loop below reads back as F_RQ1 and
    // F_RQ3.
    form.customDates = {std::nullopt, QDate(2024, 2, 29), std::nullopt};
    ASSERT_EQ(save({}, form).outcome, Outcome::Saved);
    const qint64 id = column(db(), "t_client", "F_ID", "F_code = ?", {"00000001"}).toLongLong();
    for (const char* name : {"F_setupDate", "F_awokeDate", "F_RQ1", "F_RQ3"})
        EXPECT_EQ(SqlDates::toDate(column(db(), "t_client", name, "F_ID = ?", {id})), SqlDates::noDate())
            << name;
    const OrderForm stored = loaded(id);
    EXPECT_FALSE(stored.setupDate.has_value());
    EXPECT_FALSE(stored.reminderDate.has_value());
    EXPECT_EQ(stored.customDates[1], QDate(2024, 2, 29));
    // The purchase date comes from newOrder and the appointment flag from newForm, and both
    // survive the round trip.
    EXPECT_EQ(stored.buyDate, kToday);
    EXPECT_TRUE(stored.phoneAppointment);
    // A true appointment flag is stored as the text value the table uses for yes.
    EXPECT_EQ(column(db(), "t_client", "F_phoneYD", "F_ID = ?", {id}).toString(), "是");
}

TEST_P(OrderSaverTest, AFailedWriteRollsEverythingBackAndKeepsTheInput)
{
    // Goods lines cannot be written for now.
    if (GetParam() == TestEngine::Sqlite) {
        ASSERT_TRUE(
            db().exec("CREATE TRIGGER refuse_lines BEFORE INSERT ON t_HPrec BEGIN SELECT RAISE(ABORT, "
                      "'refused'); END"));
    } else {
        ASSERT_TRUE(
            db().exec("CREATE OR REPLACE FUNCTION refuse_change() RETURNS trigger LANGUAGE plpgsql AS "
                      "$$ BEGIN RAISE EXCEPTION 'refused'; END $$"));
        ASSERT_TRUE(db().exec("CREATE TRIGGER refuse_lines BEFORE INSERT ON t_HPrec FOR EACH ROW EXECUTE "
                              "FUNCTION refuse_change()"));
    }
    RecordSet lines;
    ASSERT_TRUE(openLines(db(), lines, "00000001"));
    pick(lines, "000001");
    OrderForm form = newForm();
    const OrderForm typed = form;

    const auto result = save({}, form, &lines);

    // The order row was written before the lines failed, yet no order row remains, so the header
    // and lines are written in one transaction.
    EXPECT_EQ(result.outcome, Outcome::Failed);
    // A failed write shows an error message, unlike the information message of a refusal.
    EXPECT_EQ(messenger.texts(), QStringList{"保存失败，请检测数据库连接！"});
    EXPECT_EQ(messenger.messages().first().kind, Messenger::Error);
    EXPECT_EQ(count(db(), "t_client"), 0);
    EXPECT_EQ(form, typed);
    EXPECT_EQ(lines.rowCount(), 1);
    // The line stays pending, so the same record set can be saved again once writing works.
    EXPECT_TRUE(lines.hasPendingUpdates());

    // Once the lines can be written the same input saves.
    ASSERT_TRUE(db().exec("DROP TRIGGER refuse_lines" +
                          QString(GetParam() == TestEngine::Postgres ? " ON t_HPrec" : "")));
    EXPECT_EQ(save({}, form, &lines).outcome, Outcome::Saved);
    EXPECT_EQ(count(db(), "t_HPrec", "F_code = ?", {"00000001"}), 1);
}

TEST_P(OrderSaverTest, ChangingAnOrderThatIsGoneIsAFailureNotASuccess)
{
    const qint64 id = addOrder(db(), "00000002");
    OrderForm form = loaded(id);
    // Deleting the row makes the edit's update reach no row, which must count as a failure.
    ASSERT_TRUE(db().exec("DELETE FROM t_client WHERE F_ID = ?", {id}));
    EXPECT_EQ(save(editing(OrderEditMode::Edit, id, "00000002"), form).outcome, Outcome::Failed);
    EXPECT_EQ(messenger.lastText(), "保存失败，请检测数据库连接！");
    EXPECT_EQ(count(db(), "t_client"), 0);
}

TEST_P(OrderSaverTest, TypedGoodsCodeFindsArticlesByPrefix)
{
    struct Case {
        const char* typed;
        QStringList found;
    };
    // An underscore matches any one character, so 0000_0 finds 000010; trailing spaces are kept,
    // and backslash or an exclamation mark find nothing but still return a list rather than
    // failing.
    const Case cases[] = {
        {"000001", {"000001"}},
        {"00001", {"000010"}},
        {"00000", {"000001", "000002"}},
        {"9", {}},
        {"0000_0", {"000010"}},
        {"000001 ", {}},
        {"0\\", {}},
        {"0!", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const auto found = GoodsLookup::byCodePrefix(db(), c.typed);
        ASSERT_TRUE(found.has_value());
        QStringList codes;
        for (const GoodsItem& item : *found)
            codes << item.code;
        EXPECT_EQ(codes, c.found);
    }
}

TEST_P(OrderSaverTest, AFoundArticleFillsTheTypedLine)
{
    RecordSet lines;
    ASSERT_TRUE(openLines(db(), lines, "00000001"));
    struct Case {
        QVariant amount;
        double expectedAmount;
    };
    // A missing or zero amount becomes 1, while a positive amount is kept; the total is price
    // times the resulting amount.
    for (const Case& c : {Case{QVariant(), 1}, Case{0.0, 1}, Case{3.0, 3}}) {
        const int row = lines.appendRow();
        lines.setValue(row, "F_HPcode", "000002");
        lines.setValue(row, "F_amount", c.amount);
        lines.setValue(row, "F_TMcode", "typed");
        const GoodsItem goods = GoodsLookup::byCodePrefix(db(), "000002")->first();
        // Name, brand, spec, unit and price come from the goods row seeded in SetUp; the line also
        // gets the order's code, while the typed F_TMcode is kept.
        ASSERT_TRUE(OrderLines::fillFromGoods(lines, row, goods, "00000001"));
        EXPECT_EQ(lines.value(row, "F_HPname").toString(), "洗衣机");
        EXPECT_EQ(lines.value(row, "F_pinPai").toString(), "海尔");
        EXPECT_EQ(lines.value(row, "F_spec").toString(), "BCD-000002");
        EXPECT_EQ(lines.value(row, "F_unit").toString(), "台");
        EXPECT_EQ(lines.value(row, "F_code").toString(), "00000001");
        EXPECT_EQ(lines.value(row, "F_TMcode").toString(), "typed");
        EXPECT_DOUBLE_EQ(lines.value(row, "F_amount").toDouble(), c.expectedAmount);
        EXPECT_DOUBLE_EQ(lines.value(row, "F_price").toDouble(), 1999.5);
        EXPECT_DOUBLE_EQ(lines.value(row, "F_totalprice").toDouble(), 1999.5 * c.expectedAmount);
    }
}

// Instantiates every parameterized test once per engine; each test reads its engine through
// GetParam().
INSTANTIATE_ENGINES(OrderSaverTest);
