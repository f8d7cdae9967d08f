/*
 * Tests the ExcelImport wizard model on each engine without a window. The tests cover which sample
 * workbook each table offers and the walk from file to sheet to mapping to preview to write. They
 * also cover how new codes are numbered, how a cell that fails conversion cuts the preview short,
 * how preview edits and deletions ask through the messenger, and that nothing is written before
 * the final step. The wizard moves one step per next() call, with step() going from 0 to 3 before
 * the write. Each test feeds it either a delivered sample or a UTF-8 CSV written into the
 * temporary home by csv(), and reads results back with column() and the fixture's count().
 */
#include "maintenance/excel_import.h"

#include "maintenance/import_writer.h"
#include "maintenance/maintenance_fixture.h"
#include "support/source_tree.h"

#include <QFile>

namespace {

// Path of a delivered sample workbook in the source tree's samples folder.
QString sample(const char* name)
{
    return QDir(sourceTreePath("samples")).filePath(QString::fromLatin1(name));
}

} // namespace

class ExcelImportTest : public MaintenanceTest {
protected:
    // A UTF-8 .csv workbook in the temporary home.
    QString csv(const QString& name, const QString& text)
    {
        // Overwrites any earlier file of the same name; the returned path is what the wizard is
        // given.
        const QString path = QDir(home.path()).filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
        return path;
    }
    // Runs the wizard from the first step to the preview.
    bool toPreview(ExcelImport& import, const QString& path)
    {
        // Three next() calls go from the file step through sheet and mapping to the preview, step
        // 3; the && chain stops at the first refused step.
        return import.next(path) && import.next(path) && import.next(path) && import.step() == 3;
    }
    // Collects the first column of every result row as text; a failed query gives an empty list.
    QStringList column(const QString& sql)
    {
        QStringList values;
        auto q = db().exec(sql);
        while (q && q->next())
            values << q->value(0).toString();
        return values;
    }
};

// Goods use sample1.xls and customers sample2.xls, looked for in the home; checkSample fails with
// a message until the file exists there.
TEST_P(ExcelImportTest, EachTableOffersItsSample)
{
    ExcelImport goods(data(), "t_goods");
    ExcelImport clients(data(), "t_client");
    EXPECT_EQ(QFileInfo(goods.sampleWorkbook()).fileName(), QStringLiteral("sample1.xls"));
    EXPECT_EQ(QFileInfo(clients.sampleWorkbook()).fileName(), QStringLiteral("sample2.xls"));
    EXPECT_FALSE(goods.checkSample());
    EXPECT_EQ(messenger.texts(), QStringList{"例子Excel文件不存在，请检查！"});
    ASSERT_TRUE(QFile::copy(sample("sample1.xls"), goods.sampleWorkbook()));
    EXPECT_TRUE(goods.checkSample());
}

// An installed program keeps the samples with its other delivered files; a home's own copy
// comes first.
TEST_P(ExcelImportTest, SamplesOfAnInstalledProgram)
{
    // A DataModule given a separate delivered folder: with neither copy present the path is the
    // home's, once the delivered copy exists it is used, and once the home has its own copy that
    // one wins again.
    QTemporaryDir delivered;
    DataModule installed(db(), messenger, config, home.path(), delivered.path());
    ExcelImport clients(installed, "t_client");
    EXPECT_EQ(clients.sampleWorkbook(), QDir(home.path()).filePath("sample2.xls"));
    ASSERT_TRUE(QFile::copy(sample("sample2.xls"), QDir(delivered.path()).filePath("sample2.xls")));
    EXPECT_EQ(clients.sampleWorkbook(), QDir(delivered.path()).filePath("sample2.xls"));
    EXPECT_TRUE(clients.checkSample());
    ASSERT_TRUE(QFile::copy(sample("sample2.xls"), QDir(home.path()).filePath("sample2.xls")));
    EXPECT_EQ(clients.sampleWorkbook(), QDir(home.path()).filePath("sample2.xls"));
}

// The delivered samples import with the preset mapping alone, and the rows get proper codes.
TEST_P(ExcelImportTest, TheSamplesImportWithThePresetMapping)
{
    {
        // At step 0 there is nothing to go back to.
        ExcelImport import(data(), "t_goods");
        EXPECT_FALSE(import.canGoBack());
        ASSERT_TRUE(import.next(sample("sample1.xls")));
        EXPECT_EQ(import.sheetNames(), QStringList{"商品资料"});
        // Four data rows in the goods sample; the header row is not counted.
        EXPECT_EQ(import.sheet().rows.size(), 4);
        EXPECT_EQ(import.nextCaption(), QStringLiteral("下一步"));
        ASSERT_TRUE(import.next(sample("sample1.xls")));
        // From the mapping step on, the next button's caption changes to 完成.
        EXPECT_EQ(import.nextCaption(), QStringLiteral("完成"));
        // Every preset mapping column must name a column the sheet has, so the samples need no
        // manual matching.
        for (const ImportField& f : import.mapping())
            EXPECT_GE(import.sheet().columnIndex(f.column), 0) << f.column.toStdString();
        ASSERT_TRUE(import.next(sample("sample1.xls")));
        EXPECT_EQ(import.preview().rowCount(), 4);
        // Column 7 is the price column, as in the edit test below, shown as the converted value
        // 2999.
        EXPECT_EQ(import.preview().text(0, 7), QStringLiteral("2999"));
        // The fourth next() writes the rows and reports success.
        EXPECT_TRUE(import.next(sample("sample1.xls")));
        EXPECT_EQ(messenger.texts(), QStringList{"导入非常成功，请检查资料表核对！"});
    }
    // The sample rows end up with the consecutive six-digit codes 000101 to 000104.
    EXPECT_EQ(column("SELECT F_code FROM t_goods ORDER BY F_code"),
              (QStringList{"000101", "000102", "000103", "000104"}));
    EXPECT_EQ(column("SELECT F_name FROM t_goods WHERE F_code = '000103'"), QStringList{"壁挂空调"});
    EXPECT_DOUBLE_EQ(db().scalar("SELECT F_price1 FROM t_goods WHERE F_code = '000102'")->toDouble(), 2599.5);

    messenger.clear();
    ExcelImport import(data(), "t_client");
    // Customer codes come out as eight digits, 00000001 to 00000003 here.
    ASSERT_TRUE(toPreview(import, sample("sample2.xls")));
    EXPECT_EQ(import.preview().rowCount(), 3);
    EXPECT_TRUE(import.finish());
    EXPECT_EQ(column("SELECT F_code FROM t_client ORDER BY F_code"),
              (QStringList{"00000001", "00000002", "00000003"}));
    EXPECT_EQ(count("t_client", "F_buyDate = ? AND F_client = ?", {QDate(2024, 3, 9), "李娜"}), 1);
    // An imported customer is a new, unserved order of the operator who imported it, with the
    // no-date value where the workbook gives no date.
    EXPECT_EQ(count("t_client", "F_status = '未服务' AND F_OperName = ? AND F_setupDate = ?",
                    {QStringLiteral("系统管理员"), QDate(1900, 8, 14)}),
              3);
}

// Blank codes are numbered after the highest code of the six-digit shape: 000007 exists, so 甲 gets
// 000008 and 丁 gets 000009. ZZ-9, X-1 and the eight-digit 12345678 are kept as given and do not
// move the numbering, and 000005 is kept although it is lower.
TEST_P(ExcelImportTest, NumberingPassesOverCodesOfAnotherShape)
{
    ASSERT_TRUE(db().insert("t_goods", {{"F_code", "000007"}, {"F_name", "旧"}}));
    ASSERT_TRUE(db().insert("t_goods", {{"F_code", "ZZ-9"}, {"F_name", "旧"}}));
    const QString path = csv("goods.csv", "商品编号,商品名称\n,甲\nX-1,乙\n12345678,丙\n,丁\n000005,戊\n");
    ExcelImport import(data(), "t_goods");
    ASSERT_TRUE(toPreview(import, path));
    ASSERT_TRUE(import.finish()) << import.lastError().toStdString();
    EXPECT_EQ(column("SELECT F_name || '=' || F_code FROM t_goods ORDER BY F_ID"),
              (QStringList{"旧=000007", "旧=ZZ-9", "甲=000008", "乙=X-1", "丙=12345678", "丁=000009",
                           "戊=000005"}));
}

// The wholly empty CSV line is not a data row at all; the row with only a remark becomes empty
// once F_Memo1 is unmapped, and empty rows are dropped from the preview.
TEST_P(ExcelImportTest, ClearedMappingRowsAndEmptyRowsFillNothing)
{
    const QString path = csv("goods.csv", "商品名称,品牌,备注\n冰箱,海尔,\n,,只有备注\n,,\n空调,,\n");
    ExcelImport import(data(), "t_goods");
    ASSERT_TRUE(import.next(path));
    ASSERT_TRUE(import.next(path));
    EXPECT_EQ(import.sheet().rows.size(), 3) << "the empty row is no data row";
    // Unmapping by field name keeps the test independent of the mapping order.
    for (int i = 0; i < import.mapping().size(); ++i) {
        if (import.mapping().at(i).field == QLatin1String("F_Memo1"))
            import.setMappingColumn(i, QString());
    }
    ASSERT_TRUE(import.next(path));
    // The row that had only a remark fills nothing now, and is left out.
    ASSERT_EQ(import.preview().rowCount(), 2);
    ASSERT_TRUE(import.finish());
    // coalesce shows null as "-": the brandless 空调 gets an empty brand rather than null, while the
    // unmapped remark stays null on both rows.
    EXPECT_EQ(column("SELECT F_name || '/' || coalesce(F_pinPai, '-') || '/' || coalesce(F_Memo1, '-') FROM "
                     "t_goods ORDER BY F_ID"),
              (QStringList{"冰箱/海尔/-", "空调//-"}));
}

// Going back from the preview to the mapping restores the preset, as does going from the mapping
// back to the sheet; the preview is rebuilt from whatever mapping is in force when next is
// pressed, so the change to column 4 shows 冰箱 once and BCD after the reset.
TEST_P(ExcelImportTest, GoingBackReloadsThePresetMappingAndForwardRebuildsThePreview)
{
    const QString path = csv("goods.csv", "商品名称,规格型号\n冰箱,BCD\n");
    ExcelImport import(data(), "t_goods");
    ASSERT_TRUE(toPreview(import, path));
    const QList<ImportField> preset = import.mapping();
    ASSERT_TRUE(import.back(path));
    EXPECT_EQ(import.step(), 2);
    import.setMappingColumn(1, QString());                  // F_name
    import.setMappingColumn(4, QStringLiteral("商品名称")); // F_spec from the name column
    ASSERT_TRUE(import.back(path));
    EXPECT_EQ(import.step(), 1);
    ASSERT_TRUE(import.next(path));
    EXPECT_EQ(import.step(), 2);
    EXPECT_EQ(import.mapping().at(1).column, preset.at(1).column);
    EXPECT_EQ(import.mapping().at(4).column, preset.at(4).column);
    import.setMappingColumn(4, QStringLiteral("商品名称"));
    ASSERT_TRUE(import.next(path));
    EXPECT_EQ(import.preview().text(0, 4), QStringLiteral("冰箱"));
    ASSERT_TRUE(import.back(path));
    EXPECT_EQ(import.mapping().at(4).column, preset.at(4).column);
    ASSERT_TRUE(import.next(path));
    EXPECT_EQ(import.preview().text(0, 4), QStringLiteral("BCD"));
}

// Sheet 1 of this workbook has no columns; the wizard still reaches an empty preview, and the
// write reports success while inserting nothing.
TEST_P(ExcelImportTest, AnEmptySheetWritesNothingAndReportsSuccess)
{
    ExcelImport import(data(), "t_goods");
    const QString path = sourceTreePath("tests/fixtures/workbooks/xlwt-types.xls");
    ASSERT_TRUE(import.next(path));
    ASSERT_TRUE(import.selectSheet(1));
    EXPECT_TRUE(import.sheet().columns.isEmpty());
    ASSERT_TRUE(import.next(path));
    ASSERT_TRUE(import.next(path));
    EXPECT_EQ(import.preview().rowCount(), 0);
    EXPECT_TRUE(import.next(path));
    EXPECT_EQ(messenger.texts(), QStringList{"导入非常成功，请检查资料表核对！"});
    EXPECT_EQ(count("t_goods"), 0);
}

// "1,999.50" converts to 1999.5 but 面议 does not: the preview keeps only the rows before the
// failing one, an error names the field, and next() still moves on to the preview.
TEST_P(ExcelImportTest, ACellThatDoesNotConvertStopsThePreviewAfterTheRowsBefore)
{
    const QString path =
        csv("goods.csv", "商品名称,预售单价,库存数量\n冰箱,\"1,999.50\",2\n洗衣机,面议,1\n空调,3000,1\n");
    ExcelImport import(data(), "t_goods");
    ASSERT_TRUE(import.next(path) && import.next(path));
    EXPECT_TRUE(import.next(path)); // the preview shows, with what converted
    EXPECT_EQ(messenger.texts(), QStringList{"字段“预售单价”出错，导入失败！"});
    EXPECT_EQ(messenger.messages().last().kind, Messenger::Error);
    ASSERT_EQ(import.preview().rowCount(), 1);
    EXPECT_EQ(import.preview().text(0, 7), QStringLiteral("1999.5"));
    // A text longer than its column fails the same way, as do dates that are none.
    ExcelImport clients(data(), "t_client");
    // 2024-02-30 is no date, so the second customer row fails the same way and only the first
    // remains.
    const QString longName = csv("clients.csv", "顾客姓名,购买时间\n张三,2024/5/1\n李四,2024-02-30\n");
    ASSERT_TRUE(clients.next(longName) && clients.next(longName) && clients.next(longName));
    EXPECT_EQ(messenger.lastText(), QStringLiteral("字段“购买时间”出错，导入失败！"));
    EXPECT_EQ(clients.preview().rowCount(), 1);
    EXPECT_EQ(count("t_goods") + count("t_client"), 0) << "nothing is written before the end";
}

// Column 7 is the price; bulkSetRows refuses when no rows are given, when the prompt returns
// nothing, or when the value is not a number, and otherwise changes only the given rows.
TEST_P(ExcelImportTest, PreviewEditsGoThroughTheirMessages)
{
    const QString path = csv("goods.csv", "商品名称,预售单价\n甲,1\n乙,2\n丙,3\n丁,4\n");
    ExcelImport import(data(), "t_goods");
    ASSERT_TRUE(toPreview(import, path));
    const int price = 7;
    EXPECT_FALSE(import.bulkSetRows({}, price, [] { return QStringLiteral("9"); }));
    EXPECT_EQ(messenger.lastText(),
              QStringLiteral("请选中要更新的行，前面的固定行显示为箭头，\n表示选中行！"));
    EXPECT_FALSE(import.bulkSetRows({0, 1}, price, [] { return std::nullopt; }));
    EXPECT_FALSE(import.bulkSetRows({0, 1}, price, [] { return QStringLiteral("九"); }));
    EXPECT_TRUE(import.bulkSetRows({0, 2}, price, [] { return QStringLiteral("9.5"); }));
    EXPECT_EQ(import.preview().text(2, price), QStringLiteral("9.5"));
    EXPECT_EQ(import.preview().text(1, price), QStringLiteral("2"));

    // The scripted answer decides each confirmation: No keeps the row. An empty list deletes only
    // the given current row; a list deletes its rows in any order. Trace: 甲乙丙丁, delete row 1 gives
    // 甲丙丁, then rows 2 and 0 leave 丙.
    messenger.clear();
    messenger.answer(Messenger::No);
    EXPECT_FALSE(import.deleteRows(1, {}));
    messenger.answer(Messenger::Yes);
    EXPECT_TRUE(import.deleteRows(1, {}));
    messenger.answer(Messenger::Yes);
    EXPECT_TRUE(import.deleteRows(0, {2, 0}));
    EXPECT_EQ(messenger.texts(), (QStringList{"真的要删除当前行吗？", "真的要删除当前行吗？",
                                              "真的要删除当前选中的多行数据吗？"}));
    ASSERT_EQ(import.preview().rowCount(), 1);
    EXPECT_EQ(import.preview().text(0, 1), QStringLiteral("丙"));
}

// 000002 already exists, so the write fails, no row of the batch remains, the wizard stays at step
// 3, and lastError holds the reason.
TEST_P(ExcelImportTest, AFailedWriteWritesNoRowAndAnUnreadableWorkbookStaysOnTheFirstStep)
{
    ASSERT_TRUE(db().insert("t_goods", {{"F_code", "000002"}, {"F_name", "旧"}}));
    const QString path = csv("goods.csv", "商品编号,商品名称\n000001,甲\n000002,乙\n");
    ExcelImport import(data(), "t_goods");
    ASSERT_TRUE(toPreview(import, path));
    EXPECT_FALSE(import.next(path));
    EXPECT_EQ(import.step(), 3);
    EXPECT_EQ(messenger.lastText(), QStringLiteral("导入失败，请联系管理人员....."));
    EXPECT_FALSE(import.lastError().isEmpty());
    EXPECT_EQ(count("t_goods"), 1);

    ExcelImport other(data(), "t_goods");
    // A missing file and a file that is not a readable workbook both keep the wizard at step 0.
    EXPECT_FALSE(other.next(QDir(home.path()).filePath("missing.xls")));
    EXPECT_EQ(messenger.lastText(), QStringLiteral("请选择要导入的excel源文件！"));
    EXPECT_FALSE(other.next(csv("bad.xlsx", "PK\x03\x04 not really")));
    EXPECT_EQ(other.step(), 0);
}

// 2500 customers with eight-digit phone suffixes and dates cycling through the first 28 days of
// January.
TEST_P(ExcelImportTest, ManyRowsGoInBatchesInOneTransaction)
{
    QString text = "顾客姓名,移动电话,购买时间\n";
    for (int i = 0; i < 2500; ++i)
        text += QStringLiteral("顾客%1,139%2,2024-01-%3\n")
                    .arg(i)
                    .arg(i, 8, 10, QLatin1Char('0'))
                    .arg(1 + i % 28);
    const QString path = csv("many.csv", text);
    ExcelImport import(data(), "t_client");
    ASSERT_TRUE(toPreview(import, path));
    QList<qint64> steps;
    // The callback records each done count and returns true to go on; more than one call shows the
    // rows went in several batches, and the last call reports all 2500.
    ASSERT_TRUE(import.finish([&](qint64 done, qint64 total) {
        steps << done;
        return total == 2500;
    })) << import.lastError().toStdString();
    EXPECT_GT(steps.size(), 1);
    EXPECT_EQ(steps.last(), 2500);
    EXPECT_EQ(count("t_client"), 2500);
    // In an empty table, numbering ends at 00002500 for 2500 new rows.
    EXPECT_EQ(column("SELECT max(F_code) FROM t_client"), QStringList{"00002500"});
}

INSTANTIATE_ENGINES(ExcelImportTest);
