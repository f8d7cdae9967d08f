/*
 * Checks the workbook reader against fixture files written by other tools: .xls, .xlsx, CSV in
 * UTF-8 and GBK, and UTF-16 tab-separated text. Each file is read into sheet names and SheetTable
 * columns and rows. readAll opens a file, lists its sheets and reads them in order, keeping the
 * first error, and the tests compare the result to exact expected text. Further tests cover how
 * SheetTable names column titles, how CellText turns numbers, date serials and number formats into
 * text, which problem and message each unreadable file gets, and whether reading reports progress
 * and stops when the callback asks.
 */
#include "maintenance/csv_reader.h"
#include "maintenance/sheet_table.h"
#include "maintenance/workbook_reader.h"
#include "support/source_tree.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Fixtures are found in the source tree and read in place.
QString fixture(const QString& name)
{
    return QDir(sourceTreePath("tests/fixtures/workbooks")).filePath(name);
}

// The result of readAll: the sheet names, the tables read so far and the first error.
struct Read {
    QStringList sheets;
    QList<SheetTable> tables;
    WorkbookReader::Error error;
};

// Reads with no progress callback and stops at the first failure. When open fails, sheets stays
// empty; when a sheet fails, tables is shorter than sheets and error holds the cause.
Read readAll(const QString& path)
{
    Read read;
    auto reader = WorkbookReader::open(path, &read.error);
    if (!reader)
        return read;
    read.sheets = reader->sheetNames();
    for (int i = 0; i < read.sheets.size(); ++i) {
        auto table = reader->readSheet(i, {}, &read.error);
        if (!table)
            return read;
        read.tables << *table;
    }
    return read;
}

// Gives an empty array when the file cannot be opened.
QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// The same values written by xlwt (.xls) and openpyxl (.xlsx) read alike: text, numbers
// without needless decimals, dates by their number format, empty rows left out, sheets in
// workbook order. Differences are the formats' own: .xls keeps booleans as 1/0 and has no
// merged ranges through its reader; .xlsx fills a merged range with its first value.
TEST(WorkbookReader, ReadsWorkbooksWrittenByOtherTools)
{
    // The header row of the first sheet, shared by both fixtures.
    const QStringList columns = {"编号", "名称", "数量", "单价", "日期", "时间", "合格", "备注"};
    // The .xlsx has a ninth column whose header cell is blank, so it is named F9 from its
    // position. Its merged ranges fill every covered cell, across in row A5 and down into A6,
    // while the .xls rows leave those cells empty.
    const struct {
        const char* file;
        QStringList columns;
        QList<QStringList> rows;
    } cases[] = {
        {"xlwt-types.xls",
         columns,
         {{"000001", "海尔冰箱", "3", "2999.5", "2024-05-01", "2024-05-01 13:30:05", "1", "含,逗号"},
          {"13800138000", "美的\n空调", "0", "-1.25", "1999-12-31", "", "0", ""},
          {"A5", "合并", "", "", "", "", "", ""},
          {"A6", "", "", "", "", "", "", ""}}},
        {"openpyxl-types.xlsx",
         columns + QStringList{"F9"},
         {{"000001", "海尔冰箱", "3", "2999.5", "2024-05-01", "2024-05-01 13:30:05", "TRUE", "含,逗号", ""},
          {"13800138000", "美的\n空调", "0", "-1.25", "1999-12-31", "", "FALSE", "", ""},
          {"A5", "合并", "", "", "", "", "", "横向合并", "横向合并"},
          {"A6", "合并", "", "", "", "", "", "", ""}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const Read read = readAll(fixture(c.file));
        ASSERT_EQ(read.error.problem, WorkbookReader::Problem::None) << read.error.detail.toStdString();
        // The second sheet is empty and the third holds only a title row; both still appear, in
        // workbook order.
        EXPECT_EQ(read.sheets, (QStringList{"商品", "空表", "第三页"}));
        ASSERT_EQ(read.tables.size(), 3);
        EXPECT_EQ(read.tables[0].name, QStringLiteral("商品"));
        EXPECT_EQ(read.tables[0].columns, c.columns);
        EXPECT_EQ(read.tables[0].rows, c.rows);
        // An empty sheet yields no columns and no rows rather than an error.
        EXPECT_TRUE(read.tables[1].columns.isEmpty());
        EXPECT_TRUE(read.tables[1].rows.isEmpty());
        EXPECT_EQ(read.tables[2].columns, QStringList{"只有标题"});
        EXPECT_TRUE(read.tables[2].rows.isEmpty());
    }
}

TEST(WorkbookReader, ReadsWhatOtherProgramsWriteIntoXlsx)
{
    // Inline and rich strings without their phonetic guide, formula text, an error cell, an ISO
    // date, escaped control characters, rows and cells without references, parts in other folders.
    const Read inl = readAll(fixture("hand-inline.xlsx"));
    ASSERT_EQ(inl.error.problem, WorkbookReader::Problem::None) << inl.error.detail.toStdString();
    EXPECT_EQ(inl.sheets, (QStringList{"第一", "Second"}));
    ASSERT_EQ(inl.tables.size(), 2);
    EXPECT_EQ(inl.tables[0].columns, (QStringList{"编号", "名称", "公式", "错误", "日期"}));
    // The error cell reads as empty. The second row has no code, and its name keeps a carriage
    // return that the sheet stores escaped.
    EXPECT_EQ(inl.tables[0].rows,
              (QList<QStringList>{{"A-17", "东芝", "ab", "", "2024-02-29"}, {"", "行\r尾", "", "1500", ""}}));
    EXPECT_TRUE(inl.tables[1].columns.isEmpty());

    const Read mac = readAll(fixture("mac1904.xlsx"));
    ASSERT_EQ(mac.tables.size(), 1);
    // A workbook on the 1904 date base must still give the same calendar date, as
    // dateSerial(43951, true) does in CellTexts.
    EXPECT_EQ(mac.tables[0].rows, (QList<QStringList>{{"2024-05-01"}}));
}

TEST(WorkbookReader, ReadsCsvInUtf8AndGbk)
{
    // Quoted fields keep their commas, doubled quotes and line breaks; the empty last cells of the
    // later rows come back as empty strings.
    const QList<QStringList> rows = {{"000001", "冰箱, 双门", "他说\"好\""}, {"000002", "洗衣\n机", ""}, {"000003", "空调", ""}};
    for (const char* file : {"utf8-bom.csv", "gbk.csv"}) {
        SCOPED_TRACE(file);
        const Read read = readAll(fixture(file));
        ASSERT_EQ(read.tables.size(), 1) << read.error.detail.toStdString();
        // A CSV has one sheet, named after the file without its extension, e.g. utf8-bom.
        EXPECT_EQ(read.sheets, QStringList{QString::fromLatin1(file).section('.', 0, 0)});
        EXPECT_EQ(read.tables[0].columns, (QStringList{"编号", "名称", "备注"}));
        EXPECT_EQ(read.tables[0].rows, rows);
    }
    // Tab-separated UTF-16, as a spreadsheet's "Unicode text" saves it.
    QTemporaryDir dir;
    const QString path = dir.filePath("list.txt");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const QString text = QStringLiteral("名称\t数量\r\n冰箱\t2\r\n");
        // The byte order mark marks the text as UTF-16 little-endian; tab separators and CRLF line
        // ends follow.
        f.write("\xFF\xFE");
        // utf16() gives the QString's code units, and size() * 2 is their length in bytes.
        f.write(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    }
    const Read tabbed = readAll(path);
    ASSERT_EQ(tabbed.tables.size(), 1) << tabbed.error.detail.toStdString();
    EXPECT_EQ(tabbed.tables[0].columns, (QStringList{"名称", "数量"}));
    EXPECT_EQ(tabbed.tables[0].rows, (QList<QStringList>{{"冰箱", "2"}}));
}

TEST(WorkbookReader, ColumnTitlesAreUniqueAndBlankOnesNamed)
{
    // Row 0 is empty and skipped, so row 1 becomes the titles; the last row holds only blanks and
    // is dropped too.
    const SheetTable t = SheetTable::fromGrid("s", {{}, {"", " 名称 ", "名称", "", "名称"}, {"1", "2", "3", "4", "5", "6"}, {" ", ""}});
    // Titles are trimmed. A blank title is named F plus its 1-based position (F1, F4), a repeated
    // one gets the next free number (名称1, 名称2), and a data row wider than the titles adds F6.
    EXPECT_EQ(t.columns, (QStringList{"F1", "名称", "名称1", "F4", "名称2", "F6"}));
    EXPECT_EQ(t.rows, (QList<QStringList>{{"1", "2", "3", "4", "5", "6"}}));
}

TEST(WorkbookReader, CellTexts)
{
    EXPECT_EQ(CellText::number(3.0), "3");
    // 0.1 + 0.2 is not exactly 0.3 as a double; the text must not show that rounding noise.
    EXPECT_EQ(CellText::number(0.1 + 0.2), "0.3");
    EXPECT_EQ(CellText::number(-1e20), "-1e+20");
    // Serial 45413 counts days on the 1900 base. The fraction .5625 of a day is 13.5 hours, hence
    // 13:30:00 below, and a serial below 1, such as 0.75, gives a time alone.
    EXPECT_EQ(CellText::dateSerial(45413, false), "2024-05-01");
    EXPECT_EQ(CellText::dateSerial(45413.5625, false), "2024-05-01 13:30:00");
    EXPECT_EQ(CellText::dateSerial(0.75, false), "18:00:00");
    // Serial 59 is 1900-02-28 and serial 61 is 1900-03-01, so the serial between them has no real
    // date of its own.
    EXPECT_EQ(CellText::dateSerial(59, false), "1900-02-28");
    EXPECT_EQ(CellText::dateSerial(61, false), "1900-03-01");
    // 43951 plus the 1462 days between the two date bases is 45413, the same date as above.
    EXPECT_EQ(CellText::dateSerial(43951, true), "2024-05-01");
    // Dates are recognised through quoted text, bracketed locale and colour prefixes, elapsed
    // hours and AM/PM. An m that appears only inside quotes, as in "m"0, does not make a date.
    const struct {
        const char* code;
        bool date;
    } formats[] = {{"yyyy-mm-dd", true},     {"yyyy\"年\"m\"月\"d\"日\"", true}, {"[$-804]yyyy年m月", true},
                   {"[h]:mm", true},         {"0.00", false},                  {"#,##0.00_);[Red](#,##0.00)", false},
                   {"\"m\"0", false},        {"General", false},               {"[Red]dd/mm", true},
                   {"0.00E+00", false},      {"@", false},                     {"h:mm AM/PM", true}};
    for (const auto& f : formats)
        EXPECT_EQ(CellText::isDateFormat(QString::fromUtf8(f.code)), f.date) << f.code;
}

TEST(WorkbookReader, UnreadableWorkbooksGetAClearMessage)
{
    QTemporaryDir dir;
    auto write = [&](const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    };
    // Cutting these files in half below gives damaged files of the right kind.
    const QByteArray xls = contents(fixture("xlwt-types.xls"));
    const QByteArray xlsx = contents(fixture("openpyxl-types.xlsx"));
    // An .xlsx saved with a password: the encrypted package inside a compound file.
    QByteArray encrypted = QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(504, '\0');
    // The first 512 bytes open with the header bytes above and are padded with zeros; the second
    // 512 hold the stream name, two bytes per character.
    encrypted += QByteArray::fromRawData("E\0n\0c\0r\0y\0p\0t\0e\0d\0P\0a\0c\0k\0a\0g\0e\0", 32) + QByteArray(480, '\0');
    // "a" followed by maxColumns copies of ",b" gives maxColumns + 1 fields, one over the limit.
    QByteArray manyColumns = "a";
    for (int i = 0; i < WorkbookReader::maxColumns; ++i)
        manyColumns += ",b";
    QByteArray manyRows;
    // Three bytes per row covers the two that each line takes, so the buffer is not grown again
    // and again.
    manyRows.reserve(WorkbookReader::maxRows * 3);
    // i runs from 0 to maxRows + 1, giving maxRows + 2 lines: a title row and maxRows + 1 data
    // rows, one over the limit.
    for (int i = 0; i <= WorkbookReader::maxRows + 1; ++i)
        manyRows += "x\n";

    using P = WorkbookReader::Problem;
    // A null message checks only the problem kind; every case still needs a non-empty message.
    // Both a missing file and an empty path count as Missing.
    const struct {
        QString path;
        P problem;
        const char* message;
    } cases[] = {
        {dir.filePath("none.xls"), P::Missing, "请选择要导入的excel源文件！"},
        {QString(), P::Missing, "请选择要导入的excel源文件！"},
        {write("half.xls", xls.left(xls.size() / 2)), P::Damaged,
         "文件“half.xls”已损坏，或不是 Excel 工作簿（.xls、.xlsx）或 CSV 文件，无法读取！"},
        {write("half.xlsx", xlsx.left(xlsx.size() / 2)), P::Damaged, nullptr},
        {write("photo.xls", QByteArray("\xFF\xD8\xFF\xE0") + QByteArray(2000, 'j')), P::Damaged, nullptr},
        {write("empty.xlsx", QByteArray()), P::Damaged, nullptr},
        {write("binary.csv", QByteArray("a,b\n\0\0\0", 7)), P::Damaged, nullptr},
        {fixture("xlwt-password.xls"), P::Encrypted,
         "文件“xlwt-password.xls”设有密码保护，请先在 Excel 中取消密码并另存，再导入！"},
        {write("secret.xlsx", encrypted), P::Encrypted, nullptr},
        {write("wide.csv", manyColumns), P::TooLarge,
         "文件“wide.csv”太大，无法导入：一次最多导入 500000 行、1024 列。请分成几个文件再导入！"},
        {write("long.csv", manyRows), P::TooLarge, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const Read read = readAll(c.path);
        EXPECT_EQ(read.error.problem, c.problem) << read.error.detail.toStdString();
        if (c.message) {
            EXPECT_EQ(WorkbookReader::message(read.error, c.path), QString::fromUtf8(c.message));
        }
        // Every problem here must give the user some message.
        EXPECT_FALSE(WorkbookReader::message(read.error, c.path).isEmpty());
    }
}

TEST(WorkbookReader, ProgressIsReportedAndCanStop)
{
    for (const char* file : {"xlwt-types.xls", "openpyxl-types.xlsx", "gbk.csv"}) {
        SCOPED_TRACE(file);
        WorkbookReader::Error error;
        auto reader = WorkbookReader::open(fixture(file), &error);
        ASSERT_TRUE(reader);
        int calls = 0;
        // The callback keeps the read going by returning true while done does not exceed total,
        // and it must be called at least once.
        EXPECT_TRUE(reader->readSheet(0, [&](qint64 done, qint64 total) { ++calls; return done <= total; }, &error));
        EXPECT_GT(calls, 0);
        // A callback that returns false at once stops the read: no table is returned and the
        // problem is Stopped.
        EXPECT_FALSE(reader->readSheet(0, [](qint64, qint64) { return false; }, &error));
        EXPECT_EQ(error.problem, WorkbookReader::Problem::Stopped);
        // Stopping was asked for by the caller, so it carries no message.
        EXPECT_TRUE(WorkbookReader::message(error, fixture(file)).isEmpty());
    }
}
