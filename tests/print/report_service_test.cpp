/*
 * Tests how ReportService turns a ReportRequest into either a preview, a designer session or a
 * message, once for each database engine set up by INSTANTIATE_ENGINES. SetUp writes the kList
 * layout into a temporary template folder under a mixed-case file name. Each test then builds
 * requests that tie record sets to source names and set captions, and calls print, design or
 * printGrid. The results are read back from the RecordingViewer, which keeps each PreparedReport
 * it is shown, and from the ScriptedMessenger, which keeps each message. All tests share one
 * Report object, so a later call can show whether an earlier one left anything behind.
 */
#include "support/test_database.h"

#include "data/record_set.h"
#include "support/scripted_messenger.h"
#include "print/grid_print.h"
#include "print/prepared_report.h"
#include "print/report.h"
#include "print/report_service.h"
#include "print/report_template.h"
#include "print/report_template_reader.h"
#include "print/report_viewer.h"

#include <QDir>
#include <QFile>
#include <QStandardItemModel>
#include <QTemporaryDir>

namespace {

// Records what would have been shown.
class RecordingViewer final : public ReportViewer {
public:
    // Each preview is stored by value, so tests can count the calls and read the pages of any
    // earlier one.
    void showPreview(const PreparedReport& report) override { previews.append(report); }
    void showDesigner(Report& report) override
    {
        // The path is recorded before the hook runs, so designedPath is the file the service chose
        // for the designer.
        ++designs;
        designedPath = report.filePath();
        if (onDesign)
            onDesign(report);
    }

    QList<PreparedReport> previews;
    int designs = 0;
    QString designedPath;
    // Empty by default, so design only counts and records. Tests set it to act as the user editing
    // and saving inside the designer.
    std::function<void(Report&)> onDesign;
};

// The title band holds a text object named MemoDate, which the request's captions fill. The
// masterData band prints F_client once per row of frDBDataSet1. SetUp writes this layout to a
// file, and one test also parses it directly as a built-in layout.
const char* kList = R"(<report title="列表">
  <band kind="reportTitle" name="Title" height="8"><text name="MemoDate" x="0" y="0" width="180" height="6"></text></band>
  <band kind="masterData" name="Rows" height="6" source="frDBDataSet1">
    <text name="Client" x="0" y="0" width="60" height="6">[frDBDataSet1."F_client"]</text>
  </band>
</report>)";

} // namespace

class ReportServiceTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // The base fixture can skip an engine that is not available. Returning here keeps the
        // template file from being written for a test that will not run.
        if (HasFatalFailure() || IsSkipped())
            return;
        // The mixed-case name lets later requests spelled in other cases test how the service
        // resolves file names.
        QFile f(folder.filePath("frHFdetailTj.frf"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kList);
    }
    void addClient(const QString& code, const QString& name)
    {
        ASSERT_TRUE(db().insert("t_client", {{"F_code", code}, {"F_client", name}}));
    }
    // A new set is opened on each call, so it sees rows added after SetUp. Ordering by F_code
    // fixes the order of rows on the page. The set is parented to owner and is deleted with the
    // fixture.
    RecordSet* clients()
    {
        auto* rs = new RecordSet(&owner);
        EXPECT_TRUE(rs->open(db(), "select * from t_client order by F_code"))
            << rs->lastError().toStdString();
        return rs;
    }
    // The caption is keyed by the object name MemoDate, so it replaces that text object's content
    // in the title band.
    ReportRequest request(RecordSet* rs, const QString& name = "frHFdetailTj.frf")
    {
        ReportRequest r;
        r.templateName = name;
        r.ties = {{"frDBDataSet1", rs}};
        r.captions = {{"MemoDate", QStringLiteral("统计日期：自 启用系统 至 记帐最后一天")}};
        r.reportDataSource = "frDBDataSet1";
        return r;
    }

    QObject owner;
    QTemporaryDir folder;
    ScriptedMessenger messenger;
    RecordingViewer viewer;
    // Members are initialized in declaration order, so folder, messenger and viewer must come
    // before service, which takes all three in its initializer.
    ReportService service{folder.path(), messenger, viewer};
    Report report;
};

TEST_P(ReportServiceTest, PrintOnAnEmptyResultDoesNothingAndSaysNothing)
{
    // No client rows have been added, so print returns false without a preview or any message.
    EXPECT_FALSE(service.print(report, request(clients())));
    EXPECT_TRUE(viewer.previews.isEmpty());
    EXPECT_EQ(messenger.count(), 0);

    // The reminders window prints its empty lists all the same.
    ReportRequest always = request(clients());
    // With testEmpty turned off, the empty set is printed anyway and the preview holds only the
    // title band.
    always.testEmpty = false;
    EXPECT_TRUE(service.print(report, always));
    EXPECT_EQ(viewer.previews.size(), 1);

    // Design needs no rows.
    EXPECT_TRUE(service.design(report, request(clients())));
    EXPECT_EQ(viewer.designs, 1);
}

TEST_P(ReportServiceTest, PrintShowsTheRowsWithTheCaption)
{
    addClient("00000001", QStringLiteral("张三"));
    addClient("00000002", QStringLiteral("李四"));
    // The window spells the file in another letter case.
    ASSERT_TRUE(service.print(report, request(clients(), "FRhfDETAILtj.frf")));
    ASSERT_EQ(viewer.previews.size(), 1);
    // The page texts come in layout order: the title caption first, then one row per client in
    // F_code order.
    EXPECT_EQ(viewer.previews[0].pageTexts(0),
              (QStringList{"统计日期：自 启用系统 至 记帐最后一天", "张三", "李四"}));
    // A successful print also copies the request's reportDataSource onto the Report object.
    EXPECT_EQ(report.reportDataSource(), QStringLiteral("frDBDataSet1"));
    EXPECT_EQ(messenger.count(), 0);
}

TEST_P(ReportServiceTest, EmptinessIsTestedOnTheNamedSource)
{
    // The report manager's fourth row tests the current customer's repairs, not the customer list.
    addClient("00000001", QStringLiteral("张三"));
    // No t_WXrec rows are inserted, so this set is empty. The client list has one row, yet print
    // still fails, because only the set named by emptyTestSource is checked.
    RecordSet* repairs = new RecordSet(&owner);
    ASSERT_TRUE(repairs->open(db(), "select * from t_WXrec where F_code = ?", {"00000001"}));
    ReportRequest r = request(clients());
    r.ties.append({"frDetail3", repairs});
    r.emptyTestSource = "frDetail3";
    EXPECT_FALSE(service.print(report, r));
    EXPECT_TRUE(viewer.previews.isEmpty());
}

TEST_P(ReportServiceTest, MissingOrDamagedTemplateIsReportedAndNothingElseIsShown)
{
    addClient("00000001", QStringLiteral("张三"));
    ASSERT_TRUE(service.print(report, request(clients()))); // the report object now holds a layout

    // The template is missing. Print must fail and must not fall back to the layout the Report
    // kept from the call before.
    EXPECT_FALSE(service.print(report, request(clients(), "frNotThere.frf")));
    EXPECT_EQ(viewer.previews.size(), 1); // not the previous form under another command
    EXPECT_EQ(messenger.lastText(), QStringLiteral("找不到报表模板文件“frNotThere.frf”"));

    QFile broken(folder.filePath("frBroken.frf"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // The band height of 1e9 makes the template fail to load. The message must name the file and
    // be of kind Error.
    broken.write(
        "<report><band kind=\"masterData\" name=\"M\" source=\"frDBDataSet1\" height=\"1e9\"/></report>");
    broken.close();
    EXPECT_FALSE(service.print(report, request(clients(), "frBroken.frf")));
    EXPECT_TRUE(messenger.lastText().contains(QStringLiteral("frBroken.frf")))
        << messenger.lastText().toStdString();
    EXPECT_EQ(messenger.messages().last().kind, Messenger::Error);
    EXPECT_EQ(viewer.previews.size(), 1);

    // A window with a layout of its own prints that one instead.
    ReportTemplate builtIn;
    QString error;
    ASSERT_TRUE(ReportTemplateReader::read(kList, &builtIn, &error));
    ReportRequest r = request(clients(), "frGoodMan.frf");
    // With builtIn set, the request's file name is never looked up, so the missing frGoodMan.frf
    // does not matter.
    r.builtIn = &builtIn;
    EXPECT_TRUE(service.print(report, r));
    EXPECT_EQ(viewer.previews.size(), 2);
}

TEST_P(ReportServiceTest, DataThatDoesNotFitTheTemplateIsReported)
{
    addClient("00000001", QStringLiteral("张三"));
    // The set is opened before the insert and then requeried, so it has rows but no F_client
    // column. The error names the field the template asks for.
    RecordSet* goods = new RecordSet(&owner);
    ASSERT_TRUE(goods->open(db(), "select F_code, F_name from t_goods"));
    ASSERT_TRUE(db().insert("t_goods", {{"F_code", "000001"}, {"F_name", "冰箱"}}));
    ASSERT_TRUE(goods->requery());
    EXPECT_FALSE(service.print(report, request(goods)));
    EXPECT_TRUE(messenger.lastText().contains(QStringLiteral("没有字段“F_client”")))
        << messenger.lastText().toStdString();
    EXPECT_TRUE(viewer.previews.isEmpty());
}

TEST_P(ReportServiceTest, ChangeSavedInTheDesignerIsUsedByTheNextPrint)
{
    addClient("00000001", QStringLiteral("张三"));
    // Stands in for an edit in the designer: it changes the data band's first text object and
    // saves to the path the Report was given.
    viewer.onDesign = [](Report& r) {
        ReportTemplate changed = r.reportTemplate();
        changed.bands[1].objects[0].text = QStringLiteral("顾客：[frDBDataSet1.\"F_client\"]");
        r.setTemplate(changed, r.filePath());
        ASSERT_TRUE(r.save());
    };
    ASSERT_TRUE(service.design(report, request(clients(), "frHFDETAILTJ.frf")));
    // The upper-case request resolves to the file that exists, and the designer saves over that
    // same file.
    EXPECT_EQ(viewer.designedPath, folder.filePath("frHFdetailTj.frf")); // saved over the file it came from

    // A separate Report object loads the template from disk, so this checks the saved file rather
    // than anything held in memory.
    Report otherWindow;
    ASSERT_TRUE(service.print(otherWindow, request(clients())));
    EXPECT_TRUE(viewer.previews.last().pageTexts(0).contains(QStringLiteral("顾客：张三")));
}

TEST_P(ReportServiceTest, DesignOfAMissingTemplateStartsANewFileUnderItsName)
{
    EXPECT_TRUE(service.design(report, request(clients(), "frNew.frf")));
    EXPECT_EQ(viewer.designedPath, folder.filePath("frNew.frf"));
    // Design of a missing template opens an empty path and shows no message.
    EXPECT_FALSE(QFile::exists(folder.filePath("frNew.frf"))); // nothing is written until the designer saves
    EXPECT_EQ(messenger.count(), 0);
}

TEST_P(ReportServiceTest, TemplateMissingFromTheHomeIsTakenFromTheDeliveredSet)
{
    // A home made with --home has no Qr/ yet.
    QTemporaryDir home;
    const QString homeTemplates = QDir(home.path()).filePath("Qr");
    // The fourth argument is the folder of delivered templates. It is searched when the home
    // folder, which does not exist yet, lacks the file.
    ReportService withDelivered{homeTemplates, messenger, viewer, folder.path()};
    addClient("00000001", QStringLiteral("张三"));
    ASSERT_TRUE(withDelivered.print(report, request(clients(), "FRHFDETAILTJ.frf")));
    EXPECT_EQ(messenger.count(), 0);

    viewer.onDesign = [](Report& r) { ASSERT_TRUE(r.save()) << r.lastError().toStdString(); };
    ASSERT_TRUE(withDelivered.design(report, request(clients())));
    // Design still targets the home folder, under the file's real spelling, even though the print
    // above read the delivered copy.
    EXPECT_EQ(viewer.designedPath, QDir(homeTemplates).filePath("frHFdetailTj.frf"));
    EXPECT_TRUE(QFile::exists(viewer.designedPath)) << "the design is saved into the home";

    // A name that exists in neither folder gives the same missing-template message as a
    // single-folder service.
    EXPECT_FALSE(withDelivered.print(report, request(clients(), "frNotThere.frf")));
    EXPECT_EQ(messenger.lastText(), QStringLiteral("找不到报表模板文件“frNotThere.frf”"));
}

TEST_P(ReportServiceTest, GridPrintShowsTheVisibleColumnsOfTheModel)
{
    // Each column spec is {model column, header, width}. Columns 2 then 0 are printed in that
    // order, and column 1 is left out.
    QStandardItemModel model(2, 3);
    const char* cells[2][3] = {{"area", "区域", "东区"}, {"fwemp", "服务人员", "王五"}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            model.setItem(r, c, new QStandardItem(QString::fromUtf8(cells[r][c])));
    ASSERT_TRUE(service.printGrid(model, {{2, QStringLiteral("名称"), 120}, {0, QStringLiteral("类型"), 80}},
                                  QStringLiteral("基本代码列表"), QString(), QString()));
    ASSERT_EQ(viewer.previews.size(), 1);
    const PreparedReport& p = viewer.previews[0];
    // The title comes first, then the headers in spec order, then each row's cells in the same
    // column order.
    EXPECT_EQ(p.pageTexts(0),
              (QStringList{"基本代码列表", "名称", "类型", "东区", "area", "王五", "fwemp", ""}));
    const ReportPageItem* head = nullptr;
    for (const ReportPageItem& item : p.pages[0].items)
        if (item.text == QStringLiteral("名称"))
            head = &item;
    ASSERT_TRUE(head);
    // Header cells are drawn bold, in white on navy, framed on all sides.
    EXPECT_EQ(p.style(*head).fillColor, QColor(0, 0, 128));
    EXPECT_EQ(p.style(*head).textColor, QColor(Qt::white));
    EXPECT_TRUE(p.style(*head).bold);
    EXPECT_EQ(p.style(*head).frameSides, int(ReportStyle::FrameAll));

    QStandardItemModel empty(0, 3);
    // A model with no rows prints nothing: printGrid returns false and the preview count stays at
    // one.
    EXPECT_FALSE(service.printGrid(empty, {{0, "x", 80}}, "t", {}, {}));
    EXPECT_EQ(viewer.previews.size(), 1);
}

INSTANTIATE_ENGINES(ReportServiceTest);
