/*
 * Tests the command-line statistics command in three layers. StatCommand::prepare must refuse bad
 * arguments with the Usage code before any database is read, and must turn names, labels and radio
 * items into a job the way the window would. StatCsv::field fixes how one value is written.
 * StatCommand::run is then driven end to end on each database engine, writing CSV and XLSX files
 * and returning the Failed code with a message when writing or querying goes wrong. The run tests
 * depend on the two orders and two visits that the fixture seeds.
 */
#include "support/test_database.h"

#include "data/grid_layout_seed.h"
#include "data/grid_layout_store.h"
#include "data/sql_value.h"
#include "records/record_rows.h"
#include "records/repair_test_data.h"
#include "stats/stat_command.h"
#include "stats/stat_csv.h"
#include "support/source_tree.h"
#include "support/xlsx_read_back.h"
#include "stat_test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// One argument set that must be refused, with a fragment its message must contain.
struct UsageCase {
    const char* name;
    StatCommand::Arguments arguments;
    const char* says; // part of the message
};

// The file as lines, without the byte-order mark.
QStringList csvLines(const QString& path)
{
    // If the file cannot be opened, an empty list is returned and the callers' size checks fail.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray data = file.readAll();
    // The file must begin with the UTF-8 byte-order mark. Its three bytes are then dropped.
    EXPECT_TRUE(data.startsWith("\xEF\xBB\xBF"));
    data.remove(0, 3);
    QStringList lines = QString::fromUtf8(data).split(QStringLiteral("\r\n"));
    // Every line ends in CRLF, so splitting leaves one empty string after the last line, and it is
    // removed here.
    EXPECT_EQ(lines.takeLast(), QString()) << "the last line ends too";
    return lines;
}

} // namespace

TEST(StatCommand, WrongArgumentsAreRefusedBeforeAnythingIsRead)
{
    // Each case is checked only with prepare, which takes no database. A refusal therefore happens
    // before anything is read.
    const UsageCase cases[] = {
        {"no member", {"", "", "", "", {}, "a.csv"}, "请指定统计"},
        {"unknown member", {"TfrmNothing", "", "", "", {}, "a.csv"}, "没有名为“TfrmNothing”的统计"},
        {"bad from", {"spdetailtj", "2024-13-01", "", "", {}, "a.csv"}, "--from 的日期“2024-13-01”无效"},
        {"bad to", {"spdetailtj", "", "31.05.2024", "", {}, "a.csv"}, "--to 的日期"},
        {"range on a member without one", {"bydetailtj", "2024-05-01", "", "", {}, "a.csv"}, "没有日期范围"},
        {"month on a member without one", {"spdetailtj", "", "", "2024-05", {}, "a.csv"}, "没有月份选择"},
        {"bad month", {"bydetailtj", "", "", "2024-5-1", {}, "a.csv"}, "--month 的月份"},
        {"set without =", {"spdetailtj", "", "", "", {"区域"}, "a.csv"}, "标签=值"},
        {"unknown label", {"spdetailtj", "", "", "", {"颜色=红"}, "a.csv"}, "没有条件“颜色”"},
        {"unknown item", {"wxdetailtj", "", "", "", {"维修类别=保修"}, "a.csv"}, "全部、保内、保外"},
        {"no file", {"spdetailtj", "", "", "", {}, ""}, "--out"},
        {"unknown file type", {"spdetailtj", "", "", "", {}, "a.xls"}, "不支持的文件类型"},
    };
    for (const UsageCase& c : cases) {
        SCOPED_TRACE(c.name);
        StatCommand::Result result;
        EXPECT_FALSE(StatCommand::prepare(c.arguments, StatTest::today(), &result));
        EXPECT_EQ(result.exitCode, StatCommand::Usage);
        EXPECT_TRUE(result.message.contains(QString::fromUtf8(c.says))) << result.message.toStdString();
    }
}

TEST(StatCommand, TakesTheFirstRangeTheMonthLabelsAndRadioItemsAsTheWindowWould)
{
    StatCommand::Result error;
    // The upper-case member name, the label written with inner spaces and a colon, and the item
    // written with inner spaces must all still match. The upper-case ".CSV" suffix must still
    // choose CSV.
    const auto job = StatCommand::prepare({"TFRMWXDETAILTJ", "2024-05-01", "", "", {"区 域：=海淀", "维修状态=已服务",
                                                                                    "维修类别=全  部", "区域=朝阳"},
                                           "out.CSV"},
                                          StatTest::today(), &error);
    ASSERT_TRUE(job) << error.message.toStdString();
    const StatMember& member = *job->member;
    EXPECT_EQ(member.windowName, "TfrmWXdetailTj");
    EXPECT_EQ(job->format, StatCommand::Format::Csv);
    // Only --from was given, so just the start of the first range is ticked. The later ranges stay
    // unticked at both ends.
    const StatValues::Range& reported = job->values.ranges.at(0);
    EXPECT_TRUE(reported.fromTicked);
    EXPECT_EQ(reported.from, QDate(2024, 5, 1));
    EXPECT_FALSE(reported.toTicked);
    EXPECT_FALSE(job->values.ranges.at(1).fromTicked || job->values.ranges.at(2).toTicked);
    EXPECT_EQ(job->values.text(member.filterIndex("区域")), "朝阳") << "a later --set wins";
    // Each radio group is set to the index of the item named for it.
    EXPECT_EQ(job->values.choices, (QList<int>{3, 0}));

    // A month argument is stored as the first day of that month. The ".pdf" suffix chooses PDF.
    const auto month = StatCommand::prepare({"bydetailtj", "", "", "2023-11", {}, "m.pdf"}, StatTest::today(), &error);
    ASSERT_TRUE(month);
    EXPECT_EQ(month->values.month, QDate(2023, 11, 1));
    EXPECT_EQ(month->format, StatCommand::Format::Pdf);

    // The help lists each member as "windowName (gridKey)", and each radio group with its items
    // and its default.
    const QString help = StatCommand::helpText();
    EXPECT_TRUE(help.contains("TfrmWXdetailTj (wxdetailtj)"));
    EXPECT_TRUE(help.contains("维修类别=全部|保内|保外（默认 保内）"));
    for (const StatMember& each : StatMembers::all())
        EXPECT_TRUE(help.contains(each.windowName + " (" + each.gridKey + ")")) << each.windowName.toStdString();
    EXPECT_TRUE(help.contains("状态=未服务|正在服务|已服务|全部（默认 未服务）"));
}

TEST(StatCsv, WritesPlainValues)
{
    // Numbers lose trailing zeros. The no-date value and a null both write nothing. Text keeps
    // leading zeros. A field holding a comma, a quote or a newline is quoted, with inner quotes
    // doubled.
    const struct {
        QVariant value;
        const char* text;
    } cases[] = {
        {12.5, "12.5"},
        {1234567.0, "1234567"},
        {-15.0, "-15"},
        {qlonglong(3), "3"},
        {QDate(1901, 8, 14), "1901-08-14"},
        {SqlDates::noDate(), ""},
        {QVariant(), ""},
        {"0123", "0123"},
        {"a,b", "\"a,b\""},
        {"说\"好\"的", "\"说\"\"好\"\"的\""},
        {"两\n行", "\"两\n行\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StatCsv::field(c.value), QString::fromUtf8(c.text)) << c.text;
}

class StatCommandTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // If the base fixture skipped this engine or failed, nothing is seeded.
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(m_dir.isValid());
        // Two visits with charges: one of an order set up on a day, one of an order without a
        // setup date.
        RecordRows::addOrder(db(), "00000001",
                             {{"F_client", "张三"}, {"F_area", "海淀"}, {"F_setupDate", QDate(2024, 5, 3)},
                              {"F_buyAddress", "总店,东城"}});
        // A setup date of SqlDates::noDate() must come out as an empty CSV field.
        RecordRows::addOrder(db(), "00000002", {{"F_client", "李四"}, {"F_area", "朝阳"}, {"F_setupDate", SqlDates::noDate()}});
        RecordRows::addVisit(db(), "00000001", {{"F_HFdate", QDate(2024, 5, 4)}, {"F_HFitem1", "安装费"},
                                                {"F_HFprice1", 50.0}, {"F_HFprice2", 12.5}, {"F_HFtotalPrice", 62.5}});
        RecordRows::addVisit(db(), "00000002", {{"F_HFdate", QDate(2024, 6, 1)}, {"F_HFitem1", "材料费"},
                                                {"F_HFprice1", 20.0}, {"F_HFtotalPrice", 20.0}});
    }

    // Runs a member with no month, on the delivered templates.
    StatCommand::Result run(const QString& member, const QString& from, const QString& to, const QStringList& sets,
                            const QString& out)
    {
        return StatCommand::run(db(), deliveredTemplatesDir(), {member, from, to, QString(), sets, out},
                                StatTest::today());
    }
    QString file(const QString& name) const { return m_dir.filePath(name); }

private:
    // Each test gets its own temporary folder, removed with the fixture.
    QTemporaryDir m_dir;
};

TEST_P(StatCommandTest, WritesTheWindowsRowsAndVisibleColumnsAsCsv)
{
    // The shop hid a column of this grid: the file leaves it out as the window does.
    QList<GridColumn> layout = GridLayoutSeed::designedColumns("FWitemDetailTJ");
    ASSERT_EQ(layout.at(1).fieldName, "F_phone");
    layout[1].visible = false;
    ASSERT_TRUE(GridLayoutStore::save(db(), "fwitemdetailtj", layout));

    const StatCommand::Result all = run("FWitemDetailTJ", "", "", {}, file("all.csv"));
    ASSERT_EQ(all.exitCode, StatCommand::Success) << all.message.toStdString();
    EXPECT_TRUE(all.message.contains("2 行")) << all.message.toStdString();
    const QStringList lines = csvLines(file("all.csv"));
    // One header line plus one line for each of the two visits.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines.at(0).startsWith("F_client,F_movePhone,F_address,F_area,F_buyAddress,F_buyDate,F_setupDate,"
                                       "F_HFdate,F_HFitem1,F_HFitem2,F_HFitem3,F_HFprice1,F_HFprice2,F_HFprice3,"
                                       "F_HFtotalprice,"))
        << lines.at(0).toStdString();
    const QDate bought(2024, 5, 20); // RecordRows' default purchase date
    // The client's purchase address is quoted because it holds a comma. The price left unset
    // prints 0, and the trailing unset text columns print empty.
    EXPECT_EQ(lines.at(1), QStringLiteral("张三,,,海淀,\"总店,东城\",%1,2024-05-03,2024-05-04,安装费,,,50,12.5,0,62.5,,,,")
                               .arg(bought.toString("yyyy-MM-dd")));
    EXPECT_TRUE(lines.at(2).startsWith(QStringLiteral("李四,,,朝阳,,%1,,2024-06-01,材料费").arg(bought.toString("yyyy-MM-dd"))))
        << "no setup date is blank: " << lines.at(2).toStdString();

    // --to ticks only the end of the first range, and a filter narrows the rows.
    const StatCommand::Result may = run("fwitemdetailtj", "", "2024-05-31", {"区域=海"}, file("may.csv"));
    ASSERT_EQ(may.exitCode, StatCommand::Success) << may.message.toStdString();
    EXPECT_EQ(csvLines(file("may.csv")).size(), 2);
}

TEST_P(StatCommandTest, WritesTheGridsWorkbookUnderItsExportTitle)
{
    // XlsxReadBack needs unzip to read the workbook back.
    if (!XlsxReadBack::available())
        GTEST_SKIP() << "unzip is not installed";
    const StatCommand::Result result = run("TfrmFWitemDetailTJ", "2024-05-01", "2024-05-31", {}, file("may.xlsx"));
    ASSERT_EQ(result.exitCode, StatCommand::Success) << result.message.toStdString();
    const auto sheet = XlsxReadBack::firstSheet(file("may.xlsx"));
    ASSERT_TRUE(sheet);
    // The sheet takes the grid's export title. Row 1 holds the column captions, and only the May
    // visit follows, so A3 is empty.
    EXPECT_EQ(sheet->name, "安装工薪资明细统计列表");
    EXPECT_EQ(sheet->text("A1"), "顾客姓名");
    EXPECT_EQ(sheet->text("A2"), "张三");
    EXPECT_FALSE(sheet->has("A3"));
}

TEST_P(StatCommandTest, ReportsWhatFailedWithExitCodeOne)
{
    // A folder that does not exist cannot be written to, and the run reports this.
    const StatCommand::Result noFolder = run("fwitemdetailtj", "", "", {}, file("missing/folder/a.csv"));
    EXPECT_EQ(noFolder.exitCode, StatCommand::Failed);
    EXPECT_TRUE(noFolder.message.contains("无法写入")) << noFolder.message.toStdString();

    // Writing a PDF needs fonts, which a program without a GUI application has not loaded.
    const StatCommand::Result pdf = run("fwitemdetailtj", "", "", {}, file("a.pdf"));
    EXPECT_EQ(pdf.exitCode, StatCommand::Failed);
    EXPECT_TRUE(pdf.message.contains("图形环境")) << pdf.message.toStdString();
    // A refused PDF leaves no file behind.
    EXPECT_FALSE(QFile::exists(file("a.pdf")));

    // Without the visit table the query fails, and no partial CSV may be left.
    ASSERT_TRUE(db().exec("drop table t_HFrec"));
    const StatCommand::Result broken = run("fwitemdetailtj", "", "", {}, file("b.csv"));
    EXPECT_EQ(broken.exitCode, StatCommand::Failed);
    EXPECT_TRUE(broken.message.startsWith("统计失败")) << broken.message.toStdString();
    EXPECT_FALSE(QFile::exists(file("b.csv")));
}

INSTANTIATE_ENGINES(StatCommandTest);
