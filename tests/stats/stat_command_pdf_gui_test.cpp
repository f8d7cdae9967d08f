// `corvalin stat ... --out x.pdf` renders through the report engine, which needs the fonts of a
// GUI application; hence a test program of its own (no window is opened).

#include "support/test_database.h"

#include "data/record_set.h"
#include "support/scripted_messenger.h"
#include "print/report.h"
#include "print/report_exporter.h"
#include "print/report_service.h"
#include "print/report_viewer.h"
#include "records/record_rows.h"
#include "stats/customer_chart.h"
#include "stats/stat_command.h"
#include "support/source_tree.h"
#include "stat_test_support.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// The PDF's text as pdftotext (poppler-utils) reads it.
QString pdfText(const QString& path)
{
    // Runs pdftotext with -layout, which keeps the line layout, and "-" as the output, so the text
    // arrives on standard output. It waits at most 30 seconds. Whatever was read by then is
    // returned, possibly nothing, and the contains checks then fail instead of the test hanging.
    QProcess p;
    p.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")), {QStringLiteral("-layout"), path, "-"});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Writes the preview to a PDF file instead of showing it.
class PdfViewer final : public ReportViewer {
public:
    explicit PdfViewer(const QString& path) : m_path(path) {}
    // The export result is checked here with EXPECT because showPreview returns nothing, so a
    // failed PDF write would otherwise go unnoticed.
    void showPreview(const PreparedReport& report) override
    {
        EXPECT_TRUE(ReportExporter::exportTo(report, ReportExporter::Format::Pdf, m_path, nullptr));
    }
    // Only the preview path is exercised, so opening the designer does nothing.
    void showDesigner(Report&) override {}

private:
    QString m_path;
};

} // namespace

// Parameterised by INSTANTIATE_ENGINES, so each test runs once per database engine, and db() is
// that engine's database.
class StatCommandPdfTest : public EngineTest {};

TEST_P(StatCommandPdfTest, PrintsTheMonthsMaintenanceListThroughItsTemplateEvenWhenEmpty)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    // One order whose F_awokeDate falls in February 2024. The May run must list its client, and
    // the February run must not.
    RecordRows::addOrder(db(), "00000001", {{"F_client", "王五"}, {"F_awokeDate", QDate(2024, 2, 10)}});
    QTemporaryDir dir;
    const QString may = dir.filePath("may.pdf");
    // The arguments are member, from, to, month, --set list and output file. Only the month is
    // given, because this member takes no date range.
    const StatCommand::Result result =
        StatCommand::run(db(), deliveredTemplatesDir(), {"bydetailtj", "", "", "2024-05", {}, may}, StatTest::today());
    ASSERT_EQ(result.exitCode, StatCommand::Success) << result.message.toStdString();
    const QString text = pdfText(may);
    EXPECT_TRUE(text.contains("保养月份：2024-05")) << text.toStdString();
    EXPECT_TRUE(text.contains("王五"));

    // Nothing due in the order's own month: the report still comes, without rows.
    const QString february = dir.filePath("february.pdf");
    const StatCommand::Result empty = StatCommand::run(
        db(), deliveredTemplatesDir(), {"bydetailtj", "", "", "2024-02", {}, february}, StatTest::today());
    ASSERT_EQ(empty.exitCode, StatCommand::Success) << empty.message.toStdString();
    EXPECT_TRUE(pdfText(february).contains("保养月份：2024-02"));
    EXPECT_FALSE(pdfText(february).contains("王五"));

    // The temporary folder is passed as the template folder. It holds no template, so the run must
    // end with Failed and a message.
    const StatCommand::Result noTemplate =
        StatCommand::run(db(), dir.path(), {"bydetailtj", "", "", "2024-05", {}, dir.filePath("x.pdf")}, StatTest::today());
    EXPECT_EQ(noTemplate.exitCode, StatCommand::Failed);
    EXPECT_FALSE(noTemplate.message.isEmpty());
}

INSTANTIATE_ENGINES(StatCommandPdfTest);

class CustomerChartPrintTest : public EngineTest {};

TEST_P(CustomerChartPrintTest, PrintsTheListUnderTheChartTitleAndTheStatisticsName)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    RecordRows::addOrder(db(), "00000001", {{"F_area", "海淀"}, {"F_buyDate", QDate(2024, 5, 3)}});
    RecordRows::addOrder(db(), "00000002", {{"F_area", "朝阳"}, {"F_buyDate", QDate(2024, 5, 4)}});
    // CustomerChart::run fills this set. It is then passed by pointer to printRequest, so it must
    // stay alive until print has returned.
    RecordSet list;
    const CustomerChart::Result result =
        CustomerChart::run(db(), "区域", CustomerChart::openingDates(StatTest::today()), list);
    ASSERT_TRUE(result.ok) << result.error.toStdString();

    QTemporaryDir dir;
    const QString pdf = dir.filePath("chart.pdf");
    // The messenger keeps what the service reported, so lastText explains a failed print.
    ScriptedMessenger messenger;
    PdfViewer viewer(pdf);
    // print goes through PdfViewer::showPreview, so the report ends up in chart.pdf instead of on
    // screen.
    ReportService reports(deliveredTemplatesDir(), messenger, viewer);
    Report report;
    ASSERT_TRUE(reports.print(report, CustomerChart::printRequest("区域", &list))) << messenger.lastText().toStdString();
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains("区域/客户数分析图")) << text.toStdString();
    for (const char* expected : {"海淀", "朝阳"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    // The footer's two characters, however the PDF reader spaces them.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("合\\s*计")))) << text.toStdString();
}

INSTANTIATE_ENGINES(CustomerChartPrintTest);
