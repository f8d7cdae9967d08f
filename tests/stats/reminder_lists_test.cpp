/*
 * Checks ReminderLists against a seeded database: which orders and repairs each of the
 * installation, repair and maintenance lists holds for given day counts, a month and a today. It
 * also checks the day or month count each row carries in F_num and which rows are due today.
 * Further tests cover the lists' grid columns, the restoring of those columns by Schema::upgrade,
 * and printing each list through ReportService. Others cover rules that need no database: who may
 * set up reports, when a row opens an order through a ReminderOpener, and how ReminderSettings are
 * read, clamped and saved. RecordingViewer and FakeOpener take the place of the viewer and the
 * main window and only record calls. The database tests run once for each engine that
 * INSTANTIATE_ENGINES provides.
 */
#include "support/data_module_test.h"
#include "support/source_tree.h"

#include "data/database.h"
#include "data/grid_layout_seed.h"
#include "data/login_state.h"
#include "data/record_set.h"
#include "data/schema.h"
#include "data/sql_value.h"
#include "print/prepared_report.h"
#include "print/report.h"
#include "print/report_service.h"
#include "print/report_viewer.h"
#include "records/repair_test_data.h"
#include "stats/reminder_lists.h"
#include "stats/reminder_opener.h"
#include "stats/reminder_settings.h"

#include <QDate>
#include <QFile>

using RepairTestData::addOrder;
using RepairTestData::addRepair;

namespace {

// The day the tests take for today.
const QDate kToday(2024, 5, 20);

// Builds ReminderValues from installation days, repair days and the month, with the month set to
// kToday. The maintenance tests set their own month.
ReminderValues days(int installation, int repair = 1)
{
    return {installation, repair, kToday};
}

// Keeps a copy of every prepared report previewed, so the print test can read page texts. It also
// keeps the file path of each report designed.
class RecordingViewer final : public ReportViewer {
public:
    void showPreview(const PreparedReport& report) override { previews.append(report); }
    void showDesigner(Report& report) override { designed << report.filePath(); }

    QList<PreparedReport> previews;
    QStringList designed;
};

class FakeOpener final : public ReminderOpener {
public:
    // Records every id it is asked for, and finds only the ids placed in listed.
    bool locateOrder(qint64 id) override
    {
        located << id;
        return listed.contains(id);
    }
    bool mayEditOrders() const override { return mayEdit; }
    // Edits the id of the latest locateOrder call, so openOrder is expected to locate an order
    // before editing it.
    void editCurrentOrder() override { edited << located.last(); }

    QList<qint64> listed;
    bool mayEdit = true;
    QList<qint64> located;
    QList<qint64> edited;
};

} // namespace

class ReminderListsTest : public DataModuleTest {
protected:
    // One field of every row a list shows, in its order.
    QStringList listed(ReminderLists::List list, const ReminderValues& values, const QString& field,
                       const QDate& today = kToday)
    {
        // Uses EXPECT rather than ASSERT because a helper that returns a value cannot use ASSERT.
        // A failed open is reported, and an empty list is returned.
        RecordSet records;
        EXPECT_TRUE(ReminderLists::open(data(), list, values, today, records))
            << records.lastError().toStdString();
        EXPECT_TRUE(records.fetchAll());
        QStringList found;
        for (int row = 0; row < records.rowCount(); ++row)
            found << records.value(row, field).toString();
        return found;
    }

    QStringList dueToday(ReminderLists::List list, const ReminderValues& values)
    {
        RecordSet records;
        EXPECT_TRUE(ReminderLists::open(data(), list, values, kToday, records));
        EXPECT_TRUE(records.fetchAll());
        QStringList red;
        for (int row = 0; row < records.rowCount(); ++row) {
            // Collects the codes of rows whose F_num ReminderLists::isDueToday accepts.
            if (ReminderLists::isDueToday(list, records.value(row, "F_num")))
                red << records.value(row, "F_code").toString();
        }
        return red;
    }

    void addSetup(const QString& code, const QDate& setup, const char* phoneYD = "否",
                  const char* status = "未服务")
    {
        addOrder(db(), code, {{"F_setupDate", setup}, {"F_phoneYD", phoneYD}, {"F_status", status}});
    }
};

TEST_P(ReminderListsTest, InstallationsAreTheUnservedFixedDatesFromTodayOnTheDaysAhead)
{
    addSetup("00000001", kToday);
    // This order is in service but not yet served, so it is still listed; only 已服务 drops a row.
    addSetup("00000002", kToday.addDays(1), "否", "正在服务");
    addSetup("00000003", kToday.addDays(2));
    addSetup("00000004", kToday.addDays(-1));
    addSetup("00000005", kToday, "是");           // left to a telephone appointment
    addSetup("00000006", kToday, "否", "已服务"); // served
    addSetup("00000007", SqlDates::noDate());
    addSetup("00000008", kToday.addDays(31));
    addSetup("00000009", kToday.addDays(32));
    addSetup("00000010", kToday.addDays(31), "是");
    addSetup("00000011", kToday.addDays(31), "否", "已服务");

    // With 1 day ahead, today (F_num 0) and tomorrow (F_num 1) are listed. Left out are yesterday,
    // two days ahead, the phone appointment, the served order and the order without a date. Only
    // the F_num 0 row is due today.
    EXPECT_EQ(listed(ReminderLists::Installation, days(1), "F_code"), (QStringList{"00000001", "00000002"}));
    EXPECT_EQ(listed(ReminderLists::Installation, days(1), "F_num"), (QStringList{"0", "1"}));
    EXPECT_EQ(dueToday(ReminderLists::Installation, days(1)), QStringList{"00000001"});
    const QStringList month = {"00000001", "00000002", "00000003", "00000008"};
    // With 31 days the list reaches 00000008 at exactly 31 days but not 00000009 at 32. 00000010
    // stays out for the phone flag and 00000011 for the served status.
    EXPECT_EQ(listed(ReminderLists::Installation, days(31), "F_code"), month);
    EXPECT_EQ(listed(ReminderLists::Installation, days(31), "F_num"), (QStringList{"0", "1", "2", "31"}));
    // Values outside the spin edit's range count as its ends.
    EXPECT_EQ(listed(ReminderLists::Installation, days(40), "F_code"), month);
    // 0 is raised to 1, so it lists what 1 day lists, just as 40 is lowered to 31 and lists the
    // month.
    EXPECT_EQ(listed(ReminderLists::Installation, days(0), "F_code"), (QStringList{"00000001", "00000002"}));
}

TEST_P(ReminderListsTest, DayCountsAreCalendarDaysAcrossMonthsYearsAndLeapDays)
{
    // Each case seeds one setup date against its own today, and the expected count is in calendar
    // days. For example, 2024-03-30 to 2024-04-29 is 1 day to March 31 plus 29 more, which is 30.
    const struct {
        QDate today;
        QDate setup;
        int expected;
    } cases[] = {
        {QDate(2024, 2, 28), QDate(2024, 3, 1), 2}, // 2024-02-29 lies between
        {QDate(2023, 2, 28), QDate(2023, 3, 1), 1},
        {QDate(2024, 12, 31), QDate(2025, 1, 1), 1},
        {QDate(2024, 3, 30), QDate(2024, 4, 29), 30},
    };
    int n = 0;
    for (const auto& c : cases) {
        const QString code = QStringLiteral("0000000%1").arg(++n);
        SCOPED_TRACE(code.toStdString());
        addSetup(code, c.setup);
        // The case's today is passed both as the values' month and as the day counted from. 31
        // days ahead covers every case.
        EXPECT_EQ(listed(ReminderLists::Installation, {31, 1, c.today}, "F_num", c.today),
                  QStringList{QString::number(c.expected)});
        // Emptying t_client keeps each case's list down to its own single row.
        ASSERT_TRUE(db().exec("delete from t_client"));
    }
}

TEST_P(ReminderListsTest, RepairVisitsAreTheUnfinishedOnesFromTodayOnTheDaysAhead)
{
    addOrder(db(), "00000001");
    // Flags 0 and 1 are unfinished and listed, while flag 2 is finished and never listed. Visits
    // before today drop out as well.
    const struct {
        const char* code;
        QDate visit;
        int flag;
    } repairs[] = {
        {"WX000001", kToday, 0},
        {"WX000002", kToday, 1},
        {"WX000003", kToday, 2}, // finished
        {"WX000004", kToday.addDays(1), 0},
        {"WX000005", kToday.addDays(2), 1},
        {"WX000006", kToday.addDays(-1), 0},
    };
    for (const auto& r : repairs)
        addRepair(db(), "00000001", r.code, {{"F_SMtime", r.visit}, {"F_WXflag", r.flag}});

    // 1 repair day lists today's two unfinished visits and tomorrow's. WX000005, two days ahead,
    // needs a repair value of 2. The installation value plays no part in this list.
    EXPECT_EQ(listed(ReminderLists::Repair, days(1, 1), "F_WXcode"),
              (QStringList{"WX000001", "WX000002", "WX000004"}));
    EXPECT_EQ(listed(ReminderLists::Repair, days(1, 1), "F_num"), (QStringList{"0", "0", "1"}));
    EXPECT_EQ(listed(ReminderLists::Repair, days(1, 1), "F_client"), QStringList(3, "顾客00000001"));
    EXPECT_EQ(listed(ReminderLists::Repair, days(1, 2), "F_WXcode"),
              (QStringList{"WX000001", "WX000002", "WX000004", "WX000005"}));

    RecordSet records;
    ASSERT_TRUE(ReminderLists::open(data(), ReminderLists::Repair, days(1, 1), kToday, records));
    QList<bool> red;
    for (int row = 0; row < records.rowCount(); ++row)
        red << ReminderLists::isDueToday(ReminderLists::Repair, records.value(row, "F_num"));
    // Only rows with F_num 0, the visits due today, count as due.
    EXPECT_EQ(red, (QList<bool>{true, true, false}));
}

TEST_P(ReminderListsTest, MaintenanceListsServedOrdersAWholeNonZeroMultipleOfThePeriodAgo)
{
    // The base dates are read against July 2024 with a 6-month period. 2024-01-15 is 6 months back
    // and 2023-07-31 is 12, both whole multiples. 2024-07-01 is 0 months and 2024-04-15 is 3, so
    // neither is listed, and neither are the undated or unserved orders.
    const struct {
        const char* code;
        QDate base;
        const char* status;
    } orders[] = {
        {"00000001", QDate(2024, 1, 15), "已服务"}, // 6 months
        {"00000002", QDate(2023, 7, 31), "已服务"}, // 12 months
        {"00000003", QDate(2024, 7, 1), "已服务"},  // 0 months
        {"00000004", SqlDates::noDate(), "已服务"}, // not set
        {"00000005", QDate(2024, 1, 15), "未服务"}, {"00000006", QDate(2023, 7, 31), "正在服务"},
        {"00000007", QDate(2024, 4, 15), "已服务"}, // 3 months
    };
    for (const auto& o : orders)
        addOrder(db(), o.code, {{"F_awokeDate", o.base}, {"F_status", o.status}});
    // The period comes from the login state, not from ReminderValues.
    data().login().reminderMonths = 6;
    const ReminderValues july{1, 1, QDate(2024, 7, 9)};

    EXPECT_EQ(listed(ReminderLists::Maintenance, july, "F_code"), (QStringList{"00000001", "00000002"}));
    // Months are counted by calendar month. 2023-07-31 gives 12 against 2024-07-09, although only
    // 11 full months and some days have passed.
    EXPECT_EQ(listed(ReminderLists::Maintenance, july, "F_num"), (QStringList{"6", "12"}));
    // F_num holds a month count here, so no maintenance row is due today.
    EXPECT_EQ(dueToday(ReminderLists::Maintenance, july), QStringList());

    // Whatever rebuilds the list, a change of month or 刷新, gives the same rows for the month.
    RecordSet lists[ReminderLists::Count];
    // Reopens the maintenance RecordSet already filled for July, as a refresh does, and compares
    // the result with a fresh open.
    for (int i = 0; i < ReminderLists::Count; ++i)
        ASSERT_TRUE(ReminderLists::open(data(), ReminderLists::List(i), july, kToday, lists[i]));
    ReminderValues changed = july;
    changed.month = QDate(2024, 10, 1);
    // For October 2024 only 2024-04-15 is a multiple, at 6 months. 2024-01-15 is 9 months back and
    // 2023-07-31 is 15.
    ASSERT_TRUE(ReminderLists::open(data(), ReminderLists::Maintenance, changed, kToday, lists[2]));
    ASSERT_TRUE(lists[2].fetchAll());
    EXPECT_EQ(lists[2].rowCount(), 1);
    EXPECT_EQ(lists[2].value(0, "F_code").toString(), "00000007");
    EXPECT_EQ(listed(ReminderLists::Maintenance, changed, "F_code"), QStringList{"00000007"});
}

TEST_P(ReminderListsTest, AFailingListSaysSoAndStaysEmptyWhileTheOthersOpen)
{
    addSetup("00000001", kToday);
    addOrder(db(), "00000002", {{"F_awokeDate", QDate(2024, 4, 1)}, {"F_status", "已服务"}});
    RecordSet lists[ReminderLists::Count];
    ASSERT_TRUE(ReminderLists::open(data(), ReminderLists::Installation, days(1), kToday, lists[0]));
    // Dropping the view the repair list reads makes only that open fail.
    ASSERT_TRUE(db().exec("drop view v_WXrec"));
    EXPECT_FALSE(ReminderLists::open(data(), ReminderLists::Repair, days(1), kToday, lists[1]));
    EXPECT_TRUE(ReminderLists::open(data(), ReminderLists::Maintenance, days(1), kToday, lists[2]));
    // One message for the one failure, with its text prefixed by kind 3.
    EXPECT_EQ(shown(), QStringList{"3:打开操作失败，请检查数据连接... "});
    EXPECT_EQ(lists[0].rowCount(), 1);
    // The failed list holds no rows, and the lists around it keep theirs.
    EXPECT_EQ(lists[1].rowCount(), 0);
    EXPECT_EQ(lists[2].rowCount(), 1);
}

TEST_P(ReminderListsTest, EveryDesignedColumnIsAFieldOfItsListAndTheLayoutsReachOlderDatabases)
{
    for (int i = 0; i < ReminderLists::Count; ++i) {
        const auto list = ReminderLists::List(i);
        SCOPED_TRACE(ReminderLists::info(list).gridKey.toStdString());
        RecordSet records;
        ASSERT_TRUE(ReminderLists::open(data(), list, days(1), kToday, records));
        // The columns the database holds for the list, with the login applied, must equal the
        // designed layout with the same login applied.
        const auto columns = ReminderLists::columns(db(), list, data().login());
        ASSERT_TRUE(columns.has_value());
        EXPECT_EQ(*columns, [&] {
            QList<GridColumn> designed = GridLayoutSeed::designedColumns(ReminderLists::info(list).gridKey);
            ReminderLists::applyLogin(list, data().login(), designed);
            return designed;
        }()) << "a new database holds the designed layout";
        // Each column must name a field the opened list returns; otherwise fieldIndex gives -1.
        for (const GridColumn& column : *columns)
            EXPECT_GE(records.fieldIndex(column.fieldName), 0) << column.fieldName.toStdString();
    }

    // An older database gets the layouts; a layout the shop saved stays as it was.
    ASSERT_TRUE(db().exec("delete from cfg_Grid where F_name in ('awokegl1', 'awokegl3')"));
    // Two layouts are removed and one caption of awokegl2 is changed. The version is then set back
    // to 5 so the upgrade runs again. The upgrade must restore the 22 rows of each removed layout
    // and leave the changed caption as it is.
    ASSERT_TRUE(
        db().exec("update cfg_Grid set F_Caption = ? where F_name = 'awokegl2' and F_FieldName = 'F_num'",
                  {"还有几天"}));
    ASSERT_TRUE(db().exec("update cfg_Version set F_Version = 5"));
    QString error;
    ASSERT_TRUE(Schema::upgrade(db(), &error)) << error.toStdString();
    EXPECT_EQ(RepairTestData::count(db(), "select count(*) from cfg_Grid where F_name = 'awokegl1'"), 22);
    EXPECT_EQ(RepairTestData::count(db(), "select count(*) from cfg_Grid where F_name = 'awokegl3'"), 22);
    EXPECT_EQ(RepairTestData::column(
                  db(), "select F_Caption from cfg_Grid where F_name = 'awokegl2' and F_FieldName = "
                        "'F_num'"),
              QStringList{"还有几天"});
}

TEST_P(ReminderListsTest, EachTabPrintsItsTemplateWithItsListEvenWhenEmpty)
{
    addSetup("00000001", kToday, "否", "未服务");
    addOrder(db(), "00000002",
             {{"F_client", "赵保养"}, {"F_awokeDate", QDate(2024, 4, 1)}, {"F_status", "已服务"}});
    addRepair(db(), "00000001", "WX000001", {{"F_SMtime", kToday}});
    RecordingViewer viewer;
    ReportService reports(deliveredTemplatesDir(), messenger, viewer);
    // Text expected on the printed pages of each list, in list order: the installation's client,
    // the repair code and the maintenance client.
    const char* expected[] = {"顾客00000001", "WX000001", "赵保养"};
    for (int i = 0; i < ReminderLists::Count; ++i) {
        const auto list = ReminderLists::List(i);
        SCOPED_TRACE(ReminderLists::info(list).templateFile.toStdString());
        RecordSet records;
        ASSERT_TRUE(ReminderLists::open(data(), list, days(1), kToday, records));
        Report report;
        // printRequest pairs the list with its records, and exactly one preview per print is
        // expected.
        ASSERT_TRUE(reports.print(report, ReminderLists::printRequest(list, &records)));
        ASSERT_EQ(viewer.previews.size(), 1);
        QStringList texts;
        for (int p = 0; p < viewer.previews.first().pageCount(); ++p)
            texts += viewer.previews.first().pageTexts(p);
        EXPECT_TRUE(texts.join('\n').contains(QString::fromUtf8(expected[i])))
            << texts.join(" | ").toStdString();
        viewer.previews.clear();

        // An empty list is printed all the same.
        const QDate later(2030, 1, 1);
        // A today of 2030 leaves no installation or repair ahead. With the month 2024-04, the
        // 2024-04-01 base is 0 months back, so every list opens with 0 rows.
        ASSERT_TRUE(ReminderLists::open(data(), list, {1, 1, QDate(2024, 4, 1)}, later, records));
        ASSERT_EQ(records.rowCount(), 0);
        Report empty;
        EXPECT_TRUE(reports.print(empty, ReminderLists::printRequest(list, &records)));
        EXPECT_EQ(viewer.previews.size(), 1);
        viewer.previews.clear();
    }
    EXPECT_EQ(shown(), QStringList());
}

INSTANTIATE_ENGINES(ReminderListsTest);

TEST(ReminderRules, ReportSetUpIsForTheSystemOperatorOnly)
{
    const struct {
        const char* code;
        bool allowed;
    } cases[] = {{"731", true}, {"001", false}, {"7310", false}, {"", false}};
    // Only the exact code 731 may set up reports; a longer code or an empty one may not.
    for (const auto& c : cases) {
        LoginState login;
        login.operatorCode = QString::fromUtf8(c.code);
        EXPECT_EQ(ReminderLists::maySetUpReports(login), c.allowed) << c.code;
    }
}

TEST(ReminderRules, AnOrderOpensWhenTheMainListHoldsItAndTheOperatorMayEdit)
{
    const struct {
        const char* name;
        ReminderLists::List list;
        bool inMainList;
        bool mayEdit;
        bool opened;
    } cases[] = {
        {"installation", ReminderLists::Installation, true, true, true},
        {"maintenance", ReminderLists::Maintenance, true, true, true},
        {"filtered out of the main list", ReminderLists::Installation, false, true, false},
        {"no right to edit", ReminderLists::Maintenance, true, false, false},
        {"a repair row is no order", ReminderLists::Repair, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeOpener opener;
        if (c.inMainList)
            opener.listed << 42;
        opener.mayEdit = c.mayEdit;
        // The id arrives as a QVariant, as it would be read from a row. A repair row opens
        // nothing, even when its order is listed and editable.
        EXPECT_EQ(ReminderLists::openOrder(c.list, opener, QVariant(42)), c.opened);
        // An order is edited only when both the lookup and the edit right succeed.
        EXPECT_EQ(opener.edited, c.opened ? QList<qint64>{42} : QList<qint64>());
    }
}

TEST(ReminderRules, TheSettingsComeBackClampedAndTheStartFlagHoldsForTheNextStart)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("config.ini");
    const struct {
        const char* awokeday;
        int shown;
    } cases[] = {{nullptr, 1}, {"0", 1}, {"40", 31}, {"-3", 1}, {"7", 7}, {"abc", 1}};
    // Missing, zero, negative and non-numeric values become 1, 40 is cut to 31, and 7 is kept.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.awokeday ? c.awokeday : "absent");
        QFile::remove(path);
        IniFile config(path);
        if (c.awokeday) {
            ASSERT_TRUE(config.setValue("set", "awokeday", QString::fromUtf8(c.awokeday)));
            // The repair value is written under other letter cases of the section and key, and is
            // still expected back, clamped the same way.
            ASSERT_TRUE(config.setValue("SET", "AwokeDay1", QString::fromUtf8(c.awokeday)));
        }
        const ReminderSettings settings = ReminderSettings::load(IniFile(path));
        EXPECT_EQ(settings.installationDays, c.shown);
        EXPECT_EQ(settings.repairDays, c.shown);
        // awokeflag is never written here, so the start flag reads false.
        EXPECT_FALSE(settings.showAtStart);
        const ReminderValues values = ReminderValues::opening(settings, kToday);
        EXPECT_EQ(values.installationDays, c.shown);
        // The opening values take today as the maintenance month.
        EXPECT_EQ(values.month, kToday);
    }

    // Saves once with the box ticked and once unticked. The flag is read back through showsAtStart
    // on a fresh IniFile, and the two day counts are stored as text under awokeday and awokeday1.
    for (bool ticked : {true, false}) {
        IniFile config(path);
        ReminderSettings closing;
        closing.showAtStart = ticked;
        closing.installationDays = 5;
        closing.repairDays = 31;
        ASSERT_TRUE(closing.save(config));
        const IniFile nextStart(path);
        EXPECT_EQ(ReminderSettings::showsAtStart(nextStart), ticked);
        EXPECT_EQ(nextStart.value("set", "awokeday"), "5");
        EXPECT_EQ(nextStart.value("set", "awokeday1"), "31");
    }
}
