// Several workstations saving on one database: each test works with two real connections, or
// with workstation processes of their own (records_workstation).

#include "data/ini_file.h"
#include "data/data_module.h"
#include "data/data_services.h"
#include "data/record_set.h"
#include "data/row_version.h"
#include "support/scripted_messenger.h"
#include "records/order_deletion.h"
#include "records/order_form.h"
#include "records/order_lines.h"
#include "records/order_saver.h"
#include "records/order_test_data.h"
#include "records/repair_form.h"
#include "records/repair_parts.h"
#include "records/repair_saver.h"
#include "records/repair_test_data.h"
#include "records/return_visit_store.h"
#include "support/test_database.h"

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>

#include <memory>

using namespace OrderTestData;
using Outcome = OrderSaver::Outcome;

namespace {

// Operator name given to each workstation's login and to every order and repair form the tests
// create, so saves from both workstations carry the same operator.
const QString kOperator = QStringLiteral("系统管理员");

// One workstation: its own connection, messenger and data module.
struct Workstation {
    // Both workstations of a test are built with the same settings and home directory, so they
    // read the same config.ini and reach one database through separate connections; the open
    // result is only recorded here, and SetUp asserts on it.
    explicit Workstation(const ConnectionSettings& settings, const QString& home)
    {
        opened = db.open(settings);
        config.load(QDir(home).filePath("config.ini"));
        // The data module is built last because it is given the connection, messenger and config
        // above; see the note on data for why it is also released first.
        data = std::make_unique<DataModule>(db, messenger, config, home);
        data->login().operatorName = kOperator;
    }
    // Renders each message the scripted messenger received as its kind number, a colon and its
    // text, e.g. kind 3 with text T gives "3:T", so a test compares kind and wording in one list.
    QStringList shown() const
    {
        QStringList list;
        for (const auto& m : messenger.messages())
            list << QString::number(m.kind) + ':' + m.text;
        return list;
    }

    Database db;
    bool opened = false;
    IniFile config;
    ScriptedMessenger messenger;
    // Declared last so it is destroyed first: members are destroyed in reverse order, and the data
    // module was given db, messenger and config, which must outlive it.
    std::unique_ptr<DataModule> data;
};

} // namespace

class WorkstationsTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // When the base setup skipped the test or failed, there is no database to connect to, so
        // the workstations are not built.
        if (IsSkipped() || HasFatalFailure())
            return;
        first = std::make_unique<Workstation>(database().settings(), home.path());
        second = std::make_unique<Workstation>(database().settings(), home.path());
        // Only the first connection's error is printed; if just the second failed, the text shown
        // may be empty.
        ASSERT_TRUE(first->opened && second->opened) << first->db.lastError().toStdString();
        // The goods item every order line in these tests uses; the stock checks below expect it to
        // start at 10.
        addGoods(db(), "000001", "冰箱", 10, 2999);
    }

    void TearDown() override
    {
        // The workstations close their connections before the base teardown runs, so nothing still
        // holds the database when the base fixture releases it.
        first.reset();
        second.reset();
        EngineTest::TearDown();
    }

    OrderForm newForm(const QString& code, const QString& client)
    {
        OrderForm form = OrderForm::newOrder(code, kOperator, QDate(2024, 5, 20), "安装");
        form.client = client;
        form.area = "海淀区";
        form.address = "学院路1号";
        form.salesPerson = "王芳";
        form.phoneAppointment = true;
        return form;
    }

    // The lines of a new order as the editor opens them.
    static void openNewLines(Workstation& station, RecordSet& lines)
    {
        // Names t_HPrec as the table the set's new rows are written to when an order save stores
        // them.
        lines.setUpdateTable("t_HPrec");
        const SqlStatement none = OrderLines::ofNewOrder();
        ASSERT_TRUE(lines.open(station.db, none.sql, none.values)) << lines.lastError().toStdString();
    }

    static void appendLine(RecordSet& lines, const QString& goods, const QString& name)
    {
        // appendRow gives the new row's index, which the following calls fill; every line gets an
        // amount of 1.
        const int row = lines.appendRow();
        lines.setValue(row, "F_HPcode", goods);
        lines.setValue(row, "F_HPname", name);
        lines.setValue(row, "F_amount", 1.0);
    }

    // An existing order as an editor loads it: its values and row version.
    static OrderSaver::Context load(Workstation& station, OrderEditMode mode, qint64 id, OrderForm& form)
    {
        // The context starts with a zero row version; OrderForm::load writes the stored version
        // into it, and storedCode comes from the loaded code, so a later save can tell whether the
        // row changed since this load.
        OrderSaver::Context context{mode, false, id, {}, 0};
        auto loaded = OrderForm::load(station.db, id, nullptr, &context.rowVersion);
        EXPECT_TRUE(loaded.has_value());
        // A failed load is reported without stopping the test and yields an empty form, so later
        // checks fail instead of reading an empty optional.
        form = loaded.value_or(OrderForm());
        context.storedCode = form.code;
        return context;
    }

    QTemporaryDir home;
    std::unique_ptr<Workstation> first;
    std::unique_ptr<Workstation> second;
};

// The new order's lines are never read by the code the editor shows: another workstation that
// stores an order under that code in between keeps its lines, and the new order gets only its own.
TEST_P(WorkstationsTest, ANewOrderNeverTakesTheLinesOfAnOrderSavedMeanwhileUnderItsCode)
{
    // The code an editor shows for a new order, read before anything is saved; both forms below
    // are given this same code.
    const QString shown =
        first->data->services().nextCode(OrderSaver::maxCodeQuery(), OrderSaver::codeWidth).value();
    RecordSet mine;
    openNewLines(*first, mine);
    appendLine(mine, "000001", "我的冰箱");

    RecordSet theirs;
    openNewLines(*second, theirs);
    appendLine(theirs, "000001", "他们的冰箱");
    appendLine(theirs, "", "他们的安装费");
    OrderForm theirForm = newForm(shown, "李四");
    // The second workstation saves first, with two lines, so the shown code now belongs to its
    // order.
    ASSERT_EQ(OrderSaver(*second->data).save({}, theirForm, &theirs).outcome, Outcome::Saved);
    ASSERT_EQ(theirForm.code, shown);

    OrderForm myForm = newForm(shown, "张三");
    // Saving under a code already taken must still succeed: the checks require a different code,
    // with 2 lines left under the shown code and exactly 1, the first workstation's own, under the
    // new one.
    const auto result = OrderSaver(*first->data).save({}, myForm, &mine);
    ASSERT_EQ(result.outcome, Outcome::Saved) << first->messenger.texts().join('\n').toStdString();
    EXPECT_NE(result.code, shown);
    EXPECT_EQ(column(db(), "t_HPrec", "count(*)", "F_code = ?", {shown}).toInt(), 2);
    EXPECT_EQ(column(db(), "t_HPrec", "count(*)", "F_code = ?", {result.code}).toInt(), 1);
    EXPECT_EQ(column(db(), "t_HPrec", "F_HPname", "F_code = ?", {result.code}).toString(), "我的冰箱");
}

// An editor opened before another workstation dispatched and completed the order cannot put the
// order back: whatever its mode, its save is refused and nothing is written, stock included.
TEST_P(WorkstationsTest, AnOrderChangedElsewhereSinceItWasLoadedIsNotOverwritten)
{
    // All three rounds share one database, so each round uses its own order code built from the
    // mode's number and adds its own one-unit line.
    for (const OrderEditMode mode : {OrderEditMode::Edit, OrderEditMode::Dispatch, OrderEditMode::Complete}) {
        SCOPED_TRACE(int(mode));
        const QString code = QString("0000010%1").arg(int(mode));
        const qint64 id = addOrder(db(), code, {{"F_status", "未服务"}});
        addLine(db(), code, "000001", 1);
        OrderForm stale;
        // The stale editor loads before the other workstation touches the order, so its context
        // carries the row version of that moment.
        const OrderSaver::Context staleContext = load(*first, mode, id, stale);

        // The other workstation dispatches the order, then completes it.
        OrderForm form;
        // Each save needs a freshly loaded context: after the dispatch save the order is loaded
        // again so the completion starts from the row as it now stands.
        OrderSaver::Context context = load(*second, OrderEditMode::Dispatch, id, form);
        form.chooseInstaller("刘师傅", kOperator);
        ASSERT_EQ(OrderSaver(*second->data).save(context, form, nullptr).outcome, Outcome::Saved);
        context = load(*second, OrderEditMode::Complete, id, form);
        ASSERT_EQ(OrderSaver(*second->data).save(context, form, nullptr).outcome, Outcome::Saved);
        const double stockAfterCompletion = stock(db(), "000001");
        // Each round's completion takes one unit of the shared goods and earlier rounds' orders
        // stay, so the loop order gives 9 after the Edit round, 8 after Dispatch and 7 after
        // Complete.
        ASSERT_DOUBLE_EQ(stockAfterCompletion, mode == OrderEditMode::Edit       ? 9
                                               : mode == OrderEditMode::Dispatch ? 8
                                                                                 : 7);
        // Snapshot of the whole database after the other workstation's saves; comparing it after
        // the refused save shows that nothing was written.
        const QStringList before = snapshot(db());

        stale.client = "改过的名字";
        stale.installer = "王师傅";
        // Cleared so shown() holds only what the refused save reports.
        first->messenger.clear();
        const auto result = OrderSaver(*first->data).save(staleContext, stale, nullptr);
        EXPECT_EQ(result.outcome, Outcome::Refused);
        // Exactly one message is expected, of kind 3, carrying the stale row text.
        EXPECT_EQ(first->shown(), QStringList{"3:" + RowVersion::staleMessage()});
        EXPECT_EQ(stale.client, "改过的名字"); // the window keeps its input
        EXPECT_EQ(snapshot(db()), before);
        EXPECT_EQ(column(db(), "t_client", "F_status", "F_ID = ?", {id}).toString(), "已服务");
    }
}

TEST_P(WorkstationsTest, ARepairChangedElsewhereSinceItWasLoadedIsNotOverwritten)
{
    RepairTestData::addOrder(db(), "00000001");
    const qint64 id = RepairTestData::addRepair(db(), "00000001", "00000001");
    RepairTestData::addPart(db(), "00000001", "压缩机", 1, 300);
    // Read before the other workstation saves; both saves below pass this same version, so the
    // first matches the stored row and the second, made after it, is expected to be refused.
    const qint64 loadedVersion = RowVersion::stored(first->db, "t_WXrec", id).value();

    // The other workstation marks the repair done.
    RepairForm done = RepairForm::newRepair("00000001", "00000001", QDate(2024, 5, 20), kOperator);
    done.serviceType = "上门维修";
    done.progress = 2;
    ASSERT_EQ(RepairSaver(*second->data)
                  .save({RepairEditMode::Edit, false, id, loadedVersion}, done, nullptr)
                  .outcome,
              RepairSaver::Outcome::Saved);
    // Snapshots of both tables after the accepted save, to show the refused save writes neither
    // the repair nor its parts.
    const QStringList repairs = RepairTestData::snapshot(db(), "t_WXrec");
    const QStringList parts = RepairTestData::snapshot(db(), "t_PJdetail");

    RecordSet lines;
    lines.setUpdateTable("t_PJdetail");
    const SqlStatement statement = RepairParts::ofRepair("00000001");
    // The parts are opened on the first workstation's connection, and one amount is changed so the
    // refused save has a pending part change it must not write.
    ASSERT_TRUE(lines.open(first->db, statement.sql, statement.values));
    lines.setValue(0, "F_amount", 2.0);
    // The stale form is a copy of the saved one that differs only in progress.
    RepairForm stale = done;
    stale.progress = 0;
    const auto result =
        RepairSaver(*first->data).save({RepairEditMode::Edit, false, id, loadedVersion}, stale, &lines);
    EXPECT_EQ(result.outcome, RepairSaver::Outcome::Refused);
    EXPECT_EQ(first->shown(), QStringList{"3:" + RowVersion::staleMessage()});
    EXPECT_EQ(RepairTestData::snapshot(db(), "t_WXrec"), repairs);
    EXPECT_EQ(RepairTestData::snapshot(db(), "t_PJdetail"), parts);
    EXPECT_TRUE(lines.hasPendingUpdates()); // the typed change is still there to save again
}

TEST_P(WorkstationsTest, AVisitChangedElsewhereSinceItWasReadIsNotOverwritten)
{
    addOrder(db(), "00000001");
    RecordSet visits;
    // Saving with no id stores a new visit and returns its id, which both workstations then use to
    // update that same row.
    const auto id =
        ReturnVisitStore::save(db(), "00000001", ReturnVisit::newVisit(QDate(2024, 5, 20)), std::nullopt);
    ASSERT_TRUE(id);
    // The first workstation reads the visit before the second changes it, so its copy is outdated
    // once the second save is stored.
    ASSERT_TRUE(visits.open(first->db, "SELECT * FROM t_HFrec WHERE F_code = ?", {"00000001"}));
    ReturnVisit mine = ReturnVisitStore::fromRow(visits, 0);
    ReturnVisit theirs = mine;

    theirs.employee = "王芳";
    ASSERT_EQ(ReturnVisitStore::save(second->db, "00000001", theirs, id), id);
    mine.employee = "李敏";
    QString error;
    bool stale = false;
    // The outdated save returns no id, sets stale through the out-parameter and leaves the second
    // workstation's employee stored.
    EXPECT_FALSE(ReturnVisitStore::save(first->db, "00000001", mine, id, &error, &stale));
    EXPECT_TRUE(stale);
    EXPECT_EQ(column(db(), "t_HFrec", "F_HFemp", "F_ID = ?", {*id}).toString(), "王芳");
}

// Deleting an order gives back only the stock its completion took: an order that is "已服务"
// without having been completed through the program (typed in, imported) never lowered it.
TEST_P(WorkstationsTest, DeletingAnOrderReturnsStockOnlyWhenItsCompletionTookIt)
{
    struct Case {
        const char* name;
        bool completedBySave;
        double stockAfterDeletion;
    };
    // Both cases end at 10: a completed order drops the stock from 10 to 7 for its 3-unit line and
    // deletion gives the 3 back, while an order only marked as served took nothing, so its
    // deletion must add nothing.
    const Case cases[] = {{"completed by the save", true, 10}, {"only marked 已服务", false, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one database, so stock is reset and each case reuses code 00000001,
        // freed by the previous case's deletion.
        db().exec("UPDATE t_goods SET F_amount = 10");
        const qint64 id =
            addOrder(db(), "00000001",
                     {{"F_status", c.completedBySave ? "正在服务" : "已服务"}, {"F_FWemp", "刘师傅"}});
        addLine(db(), "00000001", "000001", 3);
        if (c.completedBySave) {
            OrderForm form;
            const auto context = load(*first, OrderEditMode::Complete, id, form);
            ASSERT_EQ(OrderSaver(*first->data).save(context, form, nullptr).outcome, Outcome::Saved);
            ASSERT_DOUBLE_EQ(stock(db(), "000001"), 7);
        }
        // Deleted through the second workstation's connection.
        ASSERT_TRUE(OrderDeletion::deleteOrder(second->db, id));
        EXPECT_DOUBLE_EQ(stock(db(), "000001"), c.stockAfterDeletion);
    }
}

// A goods or parts line with neither code nor name is refused before anything is written, and
// the refusal names the line to put the focus on; a line with either is a line.
TEST_P(WorkstationsTest, EmptyLinesAreRefusedNamingTheLine)
{
    struct Case {
        const char* goods;
        const char* name;
        bool refused;
    };
    // Blank and whitespace-only code and name are both refused; a code alone or a name alone is
    // enough.
    const Case cases[] = {{"", "", true}, {"  ", " ", true}, {"000001", "", false}, {"", "安装费", false}};
    RepairTestData::addOrder(db(), "00000099");
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("[%1][%2]").arg(c.goods, c.name).toStdString());
        first->messenger.clear();
        const QStringList before = snapshot(db());
        RecordSet lines;
        openNewLines(*first, lines);
        // A valid line comes first so the tested line is at index 1; the refusal reports that
        // index, while the message, built with 2, counts lines from one.
        appendLine(lines, "000001", "冰箱");
        appendLine(lines, c.goods, c.name);
        OrderForm form = newForm("", "张三");
        const auto order = OrderSaver(*first->data).save({}, form, &lines);

        // Taken after the order save, so it measures only what the repair save writes.
        const QStringList repairsBefore = RepairTestData::snapshot(db(), "t_PJdetail");
        RecordSet parts;
        parts.setUpdateTable("t_PJdetail");
        const SqlStatement none = RepairParts::ofNewRepair();
        ASSERT_TRUE(parts.open(first->db, none.sql, none.values));
        // The first part row gets only a name, which counts as a line; the second row takes the
        // case's code and name.
        RepairParts::appendLine(parts, "");
        parts.setValue(0, "F_name", "压缩机");
        const int row = RepairParts::appendLine(parts, "");
        parts.setValue(row, "F_code", c.goods);
        parts.setValue(row, "F_name", c.name);
        RepairForm repair = RepairForm::newRepair("00000099", "00000099", QDate(2024, 5, 20), kOperator);
        const auto repaired = RepairSaver(*first->data).save({}, repair, &parts);

        if (c.refused) {
            EXPECT_EQ(order.outcome, Outcome::Refused);
            EXPECT_EQ(order.focus, OrderForm::Field::GoodsLine);
            EXPECT_EQ(order.line, 1);
            EXPECT_EQ(repaired.outcome, RepairSaver::Outcome::Refused);
            EXPECT_EQ(repaired.focus, RepairSaver::Field::PartsLine);
            EXPECT_EQ(repaired.line, 1);
            EXPECT_EQ(first->messenger.texts(),
                      (QStringList{OrderSaver::emptyLineMessage(2), RepairSaver::emptyLineMessage(2)}));
            EXPECT_EQ(RepairTestData::snapshot(db(), "t_PJdetail"), repairsBefore);
            EXPECT_EQ(snapshot(db()), before);
        } else {
            EXPECT_EQ(order.outcome, Outcome::Saved);
            EXPECT_EQ(repaired.outcome, RepairSaver::Outcome::Saved);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// workstation processes

namespace {

// SQLite needs only its file; a server connection passes host, port, user, database name and
// schema.
QStringList workstationArguments(const ConnectionSettings& settings)
{
    if (settings.engine == ConnectionSettings::Engine::Sqlite)
        return {"--sqlite", settings.sqliteFile};
    return {"--pg",        settings.host,         QString::number(settings.port),
            settings.user, settings.databaseName, settings.schema};
}

// Every order has exactly its own lines: as many as the workstation gave it, all named after it.
void expectEveryOrderHasItsOwnLines(Database& db, int lineCount)
{
    // Walks every stored order and compares its line names with what the workstation process gave
    // it.
    auto orders = db.exec("SELECT F_code, F_client FROM t_client");
    ASSERT_TRUE(orders);
    int checked = 0;
    while (orders->next()) {
        const QString code = orders->value(0).toString();
        const QString name = orders->value(1).toString();
        const QStringList lines = [&] {
            QStringList names;
            // Sorted by name so the comparison does not depend on the order the lines were
            // inserted in.
            auto rows = db.exec("SELECT F_HPname FROM t_HPrec WHERE F_code = ? ORDER BY F_HPname", {code});
            while (rows && rows->next())
                names << rows->value(0).toString();
            return names;
        }();
        QStringList expected;
        // The expected names are the client name with a suffix from 1 to lineCount: client X with
        // lineCount 3 expects X-1, X-2, X-3.
        for (int k = 1; k <= lineCount; ++k)
            expected << QString("%1-%2").arg(name).arg(k);
        EXPECT_EQ(lines, expected) << "order " << code.toStdString();
        ++checked;
    }
    // No line may carry a code missing from t_client, so no save stored lines without their order.
    EXPECT_EQ(count(db, "t_HPrec", "F_code NOT IN (SELECT F_code FROM t_client)"), 0);
}

} // namespace

// Two workstations save orders and repairs at once: no code twice, every save they reported is
// there with exactly its lines, and every failure they reported is a message a person can read.
TEST_P(WorkstationsTest, TwoProcessesSavingAtOnceLoseAndMixNothing)
{
    // The in-process workstations are released so only the two processes use the database during
    // the run.
    first.reset();
    second.reset();
    const int perProcess = 120;
    const int lineCount = 3;
    QList<QProcess*> processes;
    for (const char* tag : {"A", "B"}) {
        auto* process = new QProcess;
        process->setProcessChannelMode(QProcess::SeparateChannels);
        // Both processes start before either is awaited, so their saves overlap; each gets its own
        // tag and the same connection arguments.
        process->start(CORVALIN_WORKSTATION, QStringList{"--tag", tag, "--count", QString::number(perProcess),
                                                         "--lines", QString::number(lineCount)} +
                                                 workstationArguments(database().settings()));
        processes << process;
    }
    QStringList reported;
    for (QProcess* process : processes) {
        // Allows each process up to 240 seconds; its stderr is printed when the exit code is not
        // 0.
        EXPECT_TRUE(process->waitForFinished(240000));
        EXPECT_EQ(process->exitCode(), 0) << process->readAllStandardError().toStdString();
        // Each non-empty stdout line reports one outcome; both processes' reports are gathered
        // before any is checked.
        reported << QString::fromUtf8(process->readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        delete process;
    }

    QSet<QString> orderCodes, repairCodes;
    int orders = 0, repairs = 0;
    for (const QString& line : reported) {
        // A report is "order code client", "repair code part-name", or a failure starting with
        // "failed ".
        const QStringList parts = line.split(' ');
        if (parts.first() == "order") {
            ++orders;
            orderCodes << parts.at(1);
            // A reported order must be stored under its code with the client the process gave it.
            EXPECT_EQ(column(db(), "t_client", "F_client", "F_code = ?", {parts.at(1)}).toString(),
                      parts.at(2));
        } else if (parts.first() == "repair") {
            ++repairs;
            repairCodes << parts.at(1);
            // A reported repair must have exactly one part row with its code and name.
            EXPECT_EQ(count(db(), "t_PJdetail", "F_WXcode = ? AND F_name = ?", {parts.at(1), parts.at(2)}),
                      1);
        } else {
            // A failure must say what happened in the shop's words, not leave an empty line.
            EXPECT_TRUE(line.startsWith("failed ") && line.size() > 7) << line.toStdString();
            EXPECT_TRUE(line.contains(OrderSaver::saveFailedMessage())) << line.toStdString();
        }
    }
    EXPECT_GT(orders, perProcess); // both saved
    // As many distinct codes as reports means no code was reported twice.
    EXPECT_EQ(orderCodes.size(), orders);
    EXPECT_EQ(repairCodes.size(), repairs);
    // The table counts equal the reports, so every stored order and repair was reported.
    EXPECT_EQ(count(db(), "t_client"), orders);
    EXPECT_EQ(count(db(), "t_WXrec"), repairs);
    expectEveryOrderHasItsOwnLines(db(), lineCount);
}

// Runs on every engine like WorkstationsTest, but without its in-process workstations, since each
// round only starts and kills a process.
class KilledWorkstationTest : public EngineTest {};

// A workstation killed at any moment of a save leaves a sound database in which every order has
// all of its lines (a save is one transaction).
TEST_P(KilledWorkstationTest, KillingASavingProcessTwentyTimesLeavesEveryOrderWhole)
{
    const int lineCount = 4;
    // All 20 rounds write to one database, so each round also rechecks the orders that earlier
    // killed processes left.
    for (int kill = 1; kill <= 20; ++kill) {
        SCOPED_TRACE(kill);
        QProcess process;
        process.start(CORVALIN_WORKSTATION, QStringList{"--tag", QString("K%1").arg(kill), "--count", "0",
                                                        "--lines", QString::number(lineCount)} +
                                                workstationArguments(database().settings()));
        ASSERT_TRUE(process.waitForStarted());
        // Wait for the first save, then let it run into the middle of another one.
        ASSERT_TRUE(process.waitForReadyRead(30000)) << process.readAllStandardError().toStdString();
        // Waits a random 1 to 119 ms before killing, so the kill falls at a different point of a
        // save each round.
        QThread::msleep(QRandomGenerator::global()->bounded(1, 120));
        process.kill();
        ASSERT_TRUE(process.waitForFinished(10000));

        // Only SQLite has its file checked with integrity_check; on every engine the orders are
        // checked for whole line sets.
        if (GetParam() == TestEngine::Sqlite) {
            const auto check = db().scalar("PRAGMA integrity_check");
            ASSERT_TRUE(check);
            EXPECT_EQ(check->toString(), "ok");
        }
        expectEveryOrderHasItsOwnLines(db(), lineCount);
        // Stops at the first failing round instead of repeating its failures nineteen more times.
        if (HasFailure())
            return;
    }
    // Each round waited for output from a save before killing, so at least one order per round is
    // expected.
    EXPECT_GE(count(db(), "t_client"), 20);
}

// Each suite runs once per engine; KilledWorkstationTest reads its engine through GetParam().
INSTANTIATE_ENGINES(WorkstationsTest);
INSTANTIATE_ENGINES(KilledWorkstationTest);
