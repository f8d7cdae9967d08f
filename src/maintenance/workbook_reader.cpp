/*
 * Chooses a reader for a file and turns reading failures into the import's messages. open() checks
 * in order that the path names a file, that the file is within maxFileBytes and that it opens. It
 * then dispatches on the first eight bytes and looks at the suffix only when those bytes match no
 * known signature. failWith is how every reader records a Problem and its detail.
 */
#include "maintenance/workbook_reader.h"

#include "maintenance/csv_reader.h"
#include "maintenance/xls_reader.h"
#include "maintenance/xlsx_reader.h"

#include <QFile>
#include <QFileInfo>

namespace {

std::unique_ptr<WorkbookReader> refuse(WorkbookReader::Error* error, WorkbookReader::Problem problem, const QString& detail)
{
    WorkbookReader::failWith(error, problem, detail);
    return nullptr;
}

// An .xlsx saved with a password is no zip at all: Office wraps it, encrypted, in the same
// compound-file container as an .xls, as a stream named "EncryptedPackage".
bool isEncryptedPackage(QFile& file)
{
    static const QByteArray name = QByteArray::fromRawData(
        "E\0n\0c\0r\0y\0p\0t\0e\0d\0P\0a\0c\0k\0a\0g\0e\0", 32);
    // Reading the 8-byte head moved the position past the start. The whole file is then read into
    // memory, which the maxFileBytes check in open() bounds.
    file.seek(0);
    return file.readAll().contains(name);
}

} // namespace

std::unique_ptr<WorkbookReader> WorkbookReader::open(const QString& path, Error* error)
{
    const QFileInfo info(path);
    if (path.trimmed().isEmpty() || !info.isFile())
        return refuse(error, Problem::Missing, QStringLiteral("no file %1").arg(path));
    if (info.size() > maxFileBytes)
        return refuse(error, Problem::TooLarge, QStringLiteral("%1 bytes").arg(info.size()));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refuse(error, Problem::Missing, file.errorString());
    const QByteArray head = file.read(8);
    // Files that start like a zip archive go to XlsxReader, which opens the file again by its
    // path.
    if (head.startsWith("PK\x03\x04") || head.startsWith("PK\x05\x06"))
        return XlsxReader::open(path, error);
    if (head == QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)) {
        // A password-wrapped .xlsx has the same container header, so it must be told apart before
        // XlsReader gets it.
        if (isEncryptedPackage(file))
            return refuse(error, Problem::Encrypted, QStringLiteral("an encrypted workbook"));
        return XlsReader::open(path, error);
    }
    // Text files carry no signature, so only at this point does the file name count.
    const QString suffix = info.suffix().toLower();
    if (suffix == QLatin1String("csv") || suffix == QLatin1String("txt"))
        return CsvReader::open(path, error);
    return refuse(error, Problem::Damaged, QStringLiteral("not a workbook"));
}

QString WorkbookReader::message(const Error& error, const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    switch (error.problem) {
    // No error and a stop by the user both give an empty message, so the caller has nothing to
    // show.
    case Problem::None:
    case Problem::Stopped:
        return {};
    case Problem::Missing:
        return QStringLiteral("请选择要导入的excel源文件！");
    case Problem::Encrypted:
        return QStringLiteral("文件“%1”设有密码保护，请先在 Excel 中取消密码并另存，再导入！").arg(name);
    case Problem::TooLarge:
        return QStringLiteral("文件“%1”太大，无法导入：一次最多导入 %2 行、%3 列。请分成几个文件再导入！")
            .arg(name)
            .arg(maxRows)
            .arg(maxColumns);
    case Problem::Damaged:
        // Damaged, and any value not listed here, falls through to the generic unreadable-file
        // message.
        break;
    }
    return QStringLiteral("文件“%1”已损坏，或不是 Excel 工作簿（.xls、.xlsx）或 CSV 文件，无法读取！").arg(name);
}

bool WorkbookReader::failWith(Error* error, Problem problem, const QString& detail)
{
    if (error) {
        error->problem = problem;
        error->detail = detail;
    }
    return false;
}

QString WorkbookReader::fileFilter()
{
    return QStringLiteral("Excel文件 (*.xls *.xlsx *.csv);;Excel 97-2003 工作簿 (*.xls);;Excel 工作簿 (*.xlsx);;"
                          "CSV 文件 (*.csv);;所有文件 (*.*)");
}
