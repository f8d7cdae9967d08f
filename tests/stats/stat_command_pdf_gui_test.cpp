// `corvalin stat ... --out x.pdf` renders through the report engine, which needs the fonts of a
// GUI application; hence a test program of its own (no window is opened).

#include "support/test_database.h"

#include "records/record_rows.h"
#include "stats/stat_command.h"
#include "support/source_tree.h"
#include "stat_test_support.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// The PDF's text as pdftotext (poppler-utils) reads it.
QString pdfText(const QString& path)
{
    QProcess p;
    p.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")), {QStringLiteral("-layout"), path, "-"});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

class StatCommandPdfTest : public EngineTest {};

TEST_P(StatCommandPdfTest, PrintsTheMonthsMaintenanceListThroughItsTemplateEvenWhenEmpty)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    RecordRows::addOrder(db(), "00000001", {{"F_client", "王五"}, {"F_awokeDate", QDate(2024, 2, 10)}});
    QTemporaryDir dir;
    const QString may = dir.filePath("may.pdf");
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

    const StatCommand::Result noTemplate =
        StatCommand::run(db(), dir.path(), {"bydetailtj", "", "", "2024-05", {}, dir.filePath("x.pdf")}, StatTest::today());
    EXPECT_EQ(noTemplate.exitCode, StatCommand::Failed);
    EXPECT_FALSE(noTemplate.message.isEmpty());
}

INSTANTIATE_ENGINES(StatCommandPdfTest);
