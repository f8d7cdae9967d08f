/*
 * Tests RepairSaver, which checks a RepairForm, writes its repair row together with its cached
 * part lines, and returns an outcome, a code, a row id and a field to focus. Each test builds a
 * form, either as a new repair under the next code or from a stored row through
 * RepairForm::fromRow. It then opens that repair's part lines into the fixture's record set and
 * edits them in cache with LineTotals::recompute. Finally it saves with a Context that marks an
 * edit of a given row id. The record set writes to t_PJdetail and is closed before the database
 * goes. Results are read back with plain queries and compared with what the scripted messenger
 * showed.
 */
#include "data/ini_file.h"
#include "data/data_module.h"
#include "data/line_totals.h"
#include "data/record_set.h"
#include "support/scripted_messenger.h"
#include "data/sql_value.h"
#include "records/repair_form.h"
#include "records/repair_parts.h"
#include "records/repair_saver.h"
#include "records/repair_test_data.h"
#include "support/data_module_test.h"

#include <QDir>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <memory>

using namespace RepairTestData;
using Outcome = RepairSaver::Outcome;
using Field = RepairSaver::Field;

namespace {

// A fixed day, so the stored entry date can be compared exactly.
const QDate kToday(2024, 5, 20);
const QString kOperator = QStringLiteral("系统管理员");

} // namespace

class RepairSaverTest : public DataModuleTest {
protected:
    void SetUp() override
    {
        DataModuleTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // New repairs are stamped with this operator name.
        data().login().operatorName = kOperator;
        addOrder(db(), "00000001");
        // Cached line edits are written back to t_PJdetail.
        parts.setUpdateTable("t_PJdetail");
    }

    void TearDown() override
    {
        // Closed before the base tears down the database it was opened on.
        parts.close();
        DataModuleTest::TearDown();
    }

    QString nextCode()
    {
        // A failed lookup yields "?", so the comparison shows a mismatch instead of an empty code.
        return data().services().nextCode(RepairSaver::maxCodeQuery(), RepairSaver::codeWidth).value_or("?");
    }

    // A new repair of order 00000001 under the next code, its parts opened as the editor does.
    RepairForm newForm()
    {
        // A new repair of order 00000001, built as the editor does. The service type is filled
        // because some contexts refuse a blank one.
        RepairForm form = RepairForm::newRepair("00000001", nextCode(), kToday, kOperator);
        form.serviceType = "上门维修";
        openParts(form.repairCode);
        return form;
    }

    void openParts(const QString& code)
    {
        // Loads the lines of the given repair; a code not yet stored loads none.
        const SqlStatement statement = RepairParts::ofRepair(code);
        ASSERT_TRUE(parts.open(db(), statement.sql, statement.values)) << parts.lastError().toStdString();
    }

    void addLine(const QString& name, double amount, double price, bool charged = true)
    {
        // The code given here is not what the lines are stored under: the save files them under
        // the form's repair code, as the taken-code test shows.
        const int row = RepairParts::appendLine(parts, "ignored");
        ASSERT_GE(row, 0);
        parts.setValue(row, "F_name", name);
        parts.setValue(row, "F_amount", amount);
        parts.setValue(row, "F_price", price);
        parts.setValue(row, "F_IFshouFei", charged);
        // Sets the line total from amount and price, for example 2 x 30 = 60, which is what the
        // save sums.
        LineTotals::recompute(parts, row);
    }

    RepairSaver::Result save(RepairForm& form, RepairSaver::Context context = {})
    {
        RepairSaver saver(data());
        // A fresh saver per call. The lines are passed so their pending edits are written with the
        // repair.
        return saver.save(context, form, &parts);
    }

    QVariant stored(const QString& code, const QString& column)
    {
        // The column name goes into the SQL text while the code is bound, so the code is always
        // handled as a value.
        return db()
            .scalar(QStringLiteral("SELECT %1 FROM t_WXrec WHERE F_WXcode = ?").arg(column), {code})
            .value_or(QVariant());
    }

    RecordSet parts;
};

TEST_P(RepairSaverTest, RepairCodesCountUpFromOneWithEightDigits)
{
    EXPECT_EQ(nextCode(), "00000001");
    // The next code is the highest stored one plus one, zero-padded to codeWidth digits, so 41
    // gives 00000042.
    addRepair(db(), "00000001", "00000041");
    EXPECT_EQ(nextCode(), "00000042");
}

TEST_P(RepairSaverTest, PartsChargeIsTheSumOfEveryLineAndTheTotalAddsTheFee)
{
    RepairForm form = newForm();
    addLine("压缩机", 2, 30);
    addLine("电容", 1, 15, false); // not charged, still counted
    // 2 x 30 + 1 x 15 = 75, because the charged flag does not exclude a line from the sum.
    EXPECT_DOUBLE_EQ(LineTotals::sum(parts), 75);
    form.serviceFee = 20;

    const auto result = save(form);
    ASSERT_EQ(result.outcome, Outcome::Saved) << messenger.lastText().toStdString();
    EXPECT_EQ(messenger.count(), 0);
    // The saver writes the computed charge and total back into the form: 75 + 20 = 95.
    EXPECT_DOUBLE_EQ(form.partsCharge, 75);
    EXPECT_DOUBLE_EQ(form.total, 95);
    EXPECT_DOUBLE_EQ(stored("00000001", "F_PJtotalprice").toDouble(), 75);
    EXPECT_DOUBLE_EQ(stored("00000001", "F_FWtotalprice").toDouble(), 20);
    EXPECT_DOUBLE_EQ(stored("00000001", "F_SFtotalprice").toDouble(), 95);
    EXPECT_EQ(column(db(), "SELECT F_name FROM t_PJdetail WHERE F_WXcode = ? ORDER BY F_ID", {"00000001"}),
              QStringList({"压缩机", "电容"}));
    EXPECT_EQ(
        count(db(), "SELECT count(*) FROM t_PJdetail WHERE F_totalprice = 60 AND F_IFshouFei = ?", {true}),
        1);
    // Pending line edits are cleared once they are written.
    EXPECT_FALSE(parts.hasPendingUpdates());
}

TEST_P(RepairSaverTest, WithoutLinesThePartsChargeIsZero)
{
    RepairForm form = newForm();
    form.partsCharge = 50; // what a repair stored before its lines went
    form.serviceFee = 30;
    // The stored 50 is replaced by the sum of no lines, which is 0, so the total is the fee alone.
    ASSERT_EQ(save(form).outcome, Outcome::Saved);
    EXPECT_DOUBLE_EQ(stored("00000001", "F_PJtotalprice").toDouble(), 0);
    EXPECT_DOUBLE_EQ(stored("00000001", "F_SFtotalprice").toDouble(), 30);
}

TEST_P(RepairSaverTest, ACodeTakenMeanwhileGivesTheNextOneToTheRepairAndItsParts)
{
    RepairForm form = newForm();
    ASSERT_EQ(form.repairCode, "00000001");
    addLine("压缩机", 1, 300);
    addLine("冷媒", 2, 40);
    // Another workstation saves its repair under the same code first.
    addRepair(db(), "00000001", "00000001");

    const auto result = save(form);
    ASSERT_EQ(result.outcome, Outcome::Saved);
    EXPECT_EQ(messenger.count(), 0) << "the next code is taken silently";
    // The taken 00000001 is passed over for the next free code, and both the form and its two
    // lines move to that code.
    EXPECT_EQ(result.code, "00000002");
    EXPECT_EQ(form.repairCode, "00000002");
    EXPECT_EQ(count(db(), "SELECT count(*) FROM t_WXrec"), 2);
    EXPECT_EQ(column(db(), "SELECT F_WXcode FROM t_PJdetail ORDER BY F_ID"),
              QStringList({"00000002", "00000002"}));
    // result.id is the row id of the inserted repair.
    EXPECT_EQ(stored("00000002", "F_ID").toLongLong(), result.id);
}

TEST_P(RepairSaverTest, ChecksRefuseWithTheirMessageAndWriteNothing)
{
    struct Case {
        const char* name;
        QString code;
        QString serviceType;
        bool serviceTypeRequired;
        Outcome outcome;
        QString message;
        Field focus;
    };
    // Codes and categories are trimmed before the check, so two spaces count as empty. A category
    // is checked only when the context requires one.
    const Case cases[] = {
        {"no code", "", "上门维修", false, Outcome::Refused, "当前维修单号不能为空！",
         Field::RepairCode},
        {"blank code", "  ", "上门维修", true, Outcome::Refused, "当前维修单号不能为空！",
         Field::RepairCode},
        {"no category where required", "00000001", " ", true, Outcome::Refused,
         "当前维修服务类别不能为空！", Field::ServiceType},
        {"no category from the order's tab", "00000001", "", false, Outcome::Saved, "", Field::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with no repairs, so a saved case counts 1 and a refused one 0.
        ASSERT_TRUE(db().exec("DELETE FROM t_WXrec"));
        messenger.clear();
        RepairForm form = newForm();
        form.repairCode = c.code;
        form.serviceType = c.serviceType;
        RepairSaver::Context context;
        context.serviceTypeRequired = c.serviceTypeRequired;
        const auto result = save(form, context);
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(result.focus, c.focus);
        if (c.message.isEmpty()) {
            EXPECT_EQ(messenger.count(), 0);
            EXPECT_EQ(count(db(), "SELECT count(*) FROM t_WXrec"), 1);
        } else {
            ASSERT_EQ(messenger.count(), 1);
            EXPECT_EQ(messenger.lastText(), c.message);
            EXPECT_EQ(messenger.messages().last().kind, Messenger::Info);
            EXPECT_EQ(count(db(), "SELECT count(*) FROM t_WXrec"), 0);
        }
    }
}

TEST_P(RepairSaverTest, StoredWordsOfTheTwoChoicesReadAndSaveAsTheirButtons)
{
    struct Case {
        QVariant stored;
        bool ticked; // 保内 / 产品原因
        QString saved;
    };
    // Only the stored word 保内, after trimming, ticks the box. Any other word, an empty string or a
    // null reads as unticked and saves back as 保外.
    const Case warranty[] = {{"保内", true, "保内"}, {"保外", false, "保外"},     {"在保", false, "保外"},
                             {"", false, "保外"},    {QVariant(), false, "保外"}, {" 保内 ", true, "保内"}};
    // Likewise, only 产品原因 ticks the box, and everything else saves as 用户原因.
    const Case reason[] = {{"产品原因", true, "产品原因"},
                           {"用户原因", false, "用户原因"},
                           {"人为", false, "用户原因"},
                           {"", false, "用户原因"},
                           {QVariant(), false, "用户原因"}};
    // One counter across both loops keeps the codes W1 to W11 unique.
    int n = 0;
    for (const Case& c : warranty) {
        const QString code = QStringLiteral("W%1").arg(++n);
        const qint64 id = addRepair(db(), "00000001", code, {{"F_BXflag", c.stored}});
        auto query = db().exec("SELECT * FROM t_WXrec WHERE F_ID = ?", {id});
        ASSERT_TRUE(query && query->next());
        const QSqlRecord record = query->record();
        RepairForm form =
            RepairForm::fromRow([&](const QString& column) { return query->value(record.indexOf(column)); });
        EXPECT_EQ(form.inWarranty, c.ticked) << c.stored.toString().toStdString();
        openParts(code);
        // Saved as an edit of the row that was just read.
        ASSERT_EQ(save(form, {RepairEditMode::Edit, false, id}).outcome, Outcome::Saved);
        EXPECT_EQ(stored(code, "F_BXflag").toString(), c.saved);
    }
    for (const Case& c : reason) {
        const QString code = QStringLiteral("W%1").arg(++n);
        const qint64 id = addRepair(db(), "00000001", code, {{"F_reasonFlag", c.stored}});
        auto query = db().exec("SELECT * FROM t_WXrec WHERE F_ID = ?", {id});
        ASSERT_TRUE(query && query->next());
        const QSqlRecord record = query->record();
        RepairForm form =
            RepairForm::fromRow([&](const QString& column) { return query->value(record.indexOf(column)); });
        EXPECT_EQ(form.productFault, c.ticked) << c.stored.toString().toStdString();
        openParts(code);
        ASSERT_EQ(save(form, {RepairEditMode::Edit, false, id}).outcome, Outcome::Saved);
        EXPECT_EQ(stored(code, "F_reasonFlag").toString(), c.saved);
    }
}

TEST_P(RepairSaverTest, EditingChangesTheRepairAndItsCachedLinesOnly)
{
    // The stored operator name must survive the edit.
    const qint64 id = addRepair(db(), "00000001", "00000007", {{"F_WXflag", 1}, {"F_OperName", "杨东"}});
    addPart(db(), "00000007", "压缩机", 1, 300);
    addPart(db(), "00000007", "电容", 2, 10);
    addRepair(db(), "00000001", "00000008");
    addPart(db(), "00000008", "皮带", 1, 20);
    // Only the lines of 00000007 are cached, so the belt line of 00000008 must stay untouched.
    openParts("00000007");
    auto query = db().exec("SELECT * FROM t_WXrec WHERE F_ID = ?", {id});
    ASSERT_TRUE(query && query->next());
    const QSqlRecord record = query->record();
    RepairForm form =
        RepairForm::fromRow([&](const QString& column) { return query->value(record.indexOf(column)); });
    // Releases the read before the save writes to the same table.
    query.reset();
    EXPECT_EQ(form.progress, 1);
    form.progress = 2;
    // The surrounding spaces are trimmed on save.
    form.result = "  已修复  ";
    // Removing the compressor leaves the capacitor at row 0, and 3 x 10 = 30 becomes the parts
    // charge.
    ASSERT_TRUE(parts.removeRow(0));
    parts.setValue(0, "F_amount", 3.0);
    LineTotals::recompute(parts, 0);

    ASSERT_EQ(save(form, {RepairEditMode::Edit, false, id}).outcome, Outcome::Saved);
    EXPECT_EQ(stored("00000007", "F_WXflag").toInt(), 2);
    EXPECT_EQ(stored("00000007", "F_memo6").toString(), "已修复");
    EXPECT_EQ(stored("00000007", "F_OperName").toString(), "杨东") << "who entered it stays";
    EXPECT_DOUBLE_EQ(stored("00000007", "F_PJtotalprice").toDouble(), 30);
    EXPECT_EQ(column(db(), "SELECT F_name FROM t_PJdetail ORDER BY F_ID"), QStringList({"电容", "皮带"}));
    EXPECT_EQ(count(db(), "SELECT count(*) FROM t_WXrec"), 2);
}

TEST_P(RepairSaverTest, TextIsStoredTrimmedAndOtherwiseVerbatim)
{
    RepairForm form = newForm();
    // Quotes, a percent sign, an underscore, a backslash, a semicolon and a double dash, all of
    // which must be kept as plain text.
    const QString odd = "O'Brien 说：\"100%_坏了\" \\ ;--";
    // The surrounding spaces and the newline are trimmed, and the rest is kept.
    form.fault = "  " + odd + "\n";
    form.info = "上门,换件";
    // An empty order code is allowed and is stored as an empty string.
    form.orderCode = "";
    addLine(odd, 1, 5);
    ASSERT_EQ(save(form).outcome, Outcome::Saved);
    EXPECT_EQ(stored("00000001", "F_memo1").toString(), odd);
    EXPECT_EQ(stored("00000001", "F_WXinfo").toString(), "上门,换件");
    EXPECT_EQ(count(db(), "SELECT count(*) FROM t_WXrec WHERE F_code = ''"), 1)
        << "a repair without an order";
    EXPECT_EQ(column(db(), "SELECT F_name FROM t_PJdetail"), QStringList({odd}));
    EXPECT_EQ(stored("00000001", "F_OperName").toString(), kOperator);
    // The entry date is the form's day, kToday.
    EXPECT_EQ(SqlDates::toDate(stored("00000001", "F_SMtime")), kToday);
}

TEST_P(RepairSaverTest, AFailedWriteRollsBackAndKeepsTheCachedLines)
{
    RepairForm form = newForm();
    addLine("压缩机", 1, 300);
    // Taken before the failing save, to prove that nothing of the repair row remains afterwards.
    const QStringList before = snapshot(db(), "t_WXrec");
    // The parts table refuses every write from now on.
    ASSERT_TRUE(db().exec("ALTER TABLE t_PJdetail RENAME TO t_PJdetail_gone"));
    const auto result = save(form);
    EXPECT_EQ(result.outcome, Outcome::Failed);
    EXPECT_EQ(messenger.lastText(), "保存失败，请检测数据库连接！");
    EXPECT_EQ(messenger.messages().last().kind, Messenger::Error);
    // The table is unchanged because the repair insert was rolled back together with the failed
    // part write.
    EXPECT_EQ(snapshot(db(), "t_WXrec"), before);
    // The cached lines stay pending, so the same form can be saved again below.
    EXPECT_TRUE(parts.hasPendingUpdates());
    ASSERT_TRUE(db().exec("ALTER TABLE t_PJdetail_gone RENAME TO t_PJdetail"));
    EXPECT_EQ(save(form).outcome, Outcome::Saved) << "the same input saves once the table is back";
    EXPECT_EQ(count(db(), "SELECT count(*) FROM t_PJdetail"), 1);
}

TEST_P(RepairSaverTest, ARepairDeletedMeanwhileIsNotWrittenAgain)
{
    const qint64 id = addRepair(db(), "00000001", "00000003");
    openParts("00000003");
    addLine("电容", 1, 10);
    // A form for the code whose row is deleted on the next line.
    RepairForm form = RepairForm::newRepair("00000001", "00000003", kToday, kOperator);
    ASSERT_TRUE(db().exec("DELETE FROM t_WXrec"));
    // The edit finds no row, and the save fails instead of inserting a new one.
    EXPECT_EQ(save(form, {RepairEditMode::Edit, false, id}).outcome, Outcome::Failed);
    EXPECT_EQ(count(db(), "SELECT count(*) FROM t_WXrec"), 0);
    EXPECT_EQ(count(db(), "SELECT count(*) FROM t_PJdetail"), 0) << "no parts without their repair";
}

INSTANTIATE_ENGINES(RepairSaverTest);
