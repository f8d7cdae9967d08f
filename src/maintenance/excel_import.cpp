/*
 * Runs the import wizard as a step counter from 0 to 3, where next() does the work that leaves the
 * current step. Step 0 opens the workbook and reads its first sheet, step 1 loads the cfg_import
 * mapping, step 2 builds the preview, and step 3 writes it through ImportWriter. back() lowers the
 * step and redoes that step's work, so returning to a step rebuilds it from the workbook or
 * database. The reader, sheet, mapping and preview are members, each rebuilt from the one before
 * it. Failures are reported through the messenger.
 */
#include "maintenance/excel_import.h"

#include "data/data_module.h"
#include "data/data_services.h"
#include "data/database.h"
#include "data/messenger.h"
#include "maintenance/import_writer.h"
#include "maintenance/workbook_reader.h"

#include <QDir>
#include <QFileInfo>

ExcelImport::ExcelImport(DataModule& data, const QString& table) : m_data(data), m_table(table) {}

ExcelImport::~ExcelImport() = default;

QStringList ExcelImport::stepTitles()
{
    return {QStringLiteral("数据准备"), QStringLiteral("源文件"), QStringLiteral("对应字段"),
            QStringLiteral("结果预览")};
}

QString ExcelImport::welcome()
{
    return QStringLiteral("欢迎使用 Excel 数据导入向导：请按例子文件的格式准备好要导入的 Excel "
                          "文件，然后选择该文件，按“下一步”。");
}

QString ExcelImport::fileFilter()
{
    return WorkbookReader::fileFilter();
}

QString ExcelImport::mappingExplanation()
{
    return QStringLiteral("“源字段名”是系统中的字段名称，“对应的Excel字段”是 Excel 文件第一行中的列名。"
                          "如果 Excel 文件中没有与系统字段相对应的列，请将“对应的Excel字段”清空。");
}

QString ExcelImport::previewExplanation()
{
    return QStringLiteral("以上是将要导入的数据预览，尚未写入数据库，可以在表格中补充或修改内容。"
                          "按住 Ctrl 或 Shift 键点击左边的固定列可以选中多行，再用右键菜单批量修改当前列。"
                          "空行不会被导入，请删除空行。");
}

QString ExcelImport::nextCaption() const
{
    // Steps 2 and 3 both read "完成", although next() on step 2 only builds the preview and the
    // write happens on step 3.
    return m_step >= 2 ? QStringLiteral("完成") : QStringLiteral("下一步");
}

QString ExcelImport::sampleWorkbook() const
{
    // The match ignores case, so "t_goods" picks sample1.xls and "t_client" picks sample2.xls.
    const bool goods = m_table.toLower().contains(QLatin1String("goods"));
    const QString name = goods ? QStringLiteral("sample1.xls") : QStringLiteral("sample2.xls");
    const QString own = QDir(m_data.home()).filePath(name);
    // An installed program delivers the samples beside its templates, outside the home.
    if (!QFileInfo::exists(own) && !m_data.deliveredFolder().isEmpty()) {
        const QString delivered = QDir(m_data.deliveredFolder()).filePath(name);
        if (QFileInfo::exists(delivered))
            return delivered;
    }
    // The home path is returned even when the file is missing, so checkSample() can report the
    // absence.
    return own;
}

bool ExcelImport::checkSample()
{
    if (QFileInfo::exists(sampleWorkbook()))
        return true;
    m_data.messenger().info(QStringLiteral("例子Excel文件不存在，请检查！"));
    return false;
}

bool ExcelImport::next(const QString& workbookPath, const Progress& progress)
{
    // A failed open or mapping query returns false before the step changes, so the window stays on
    // the same page.
    switch (m_step) {
    case 0:
        if (!openWorkbook(workbookPath, progress))
            return false;
        m_step = 1;
        return true;
    case 1:
        if (!loadMapping())
            return false;
        m_step = 2;
        return true;
    case 2:
        // The step advances before the build, and next() returns true whatever buildPreview()
        // returns.
        m_step = 3;
        buildPreview(progress);
        return true;
    // Step 3 keeps its number whether or not the write succeeds; the window reads success from the
    // returned value.
    default:
        return finish(progress);
    }
}

bool ExcelImport::back(const QString& workbookPath, const Progress& progress)
{
    if (m_step == 0)
        return false;
    --m_step;
    // Switches on the step now current: back to 1 reopens the workbook and rereads its first
    // sheet, back to 2 reloads the preset mapping, and back to 0 needs no work.
    switch (m_step) {
    case 1:
        return openWorkbook(workbookPath, progress);
    case 2:
        return loadMapping();
    default:
        return true;
    }
}

bool ExcelImport::openWorkbook(const QString& path, const Progress& progress)
{
    // Everything from a previous workbook is dropped first, so after a failed open sheetNames() is
    // empty and sheetIndex() is -1.
    m_reader.reset();
    m_sheet = SheetTable();
    m_sheetIndex = -1;
    // The trimmed path is kept so that later sheet reads can name the file in their messages.
    m_path = path.trimmed();
    WorkbookReader::Error error;
    m_reader = WorkbookReader::open(m_path, &error);
    if (!m_reader) {
        m_data.messenger().info(WorkbookReader::message(error, m_path));
        return false;
    }
    // A failed read of the first sheet is reported by selectSheet(), but the open still counts as
    // success, and the wizard moves on with an empty sheet.
    if (!m_reader->sheetNames().isEmpty())
        selectSheet(0, progress);
    return true;
}

QStringList ExcelImport::sheetNames() const
{
    return m_reader ? m_reader->sheetNames() : QStringList();
}

bool ExcelImport::selectSheet(int index, const Progress& progress)
{
    // The old sheet is cleared and the index set before the read, so a failed read leaves an empty
    // grid with the chosen sheet still selected.
    m_sheet = SheetTable();
    m_sheetIndex = index;
    if (!m_reader)
        return false;
    WorkbookReader::Error error;
    auto table = m_reader->readSheet(index, progress, &error);
    if (!table) {
        const QString message = WorkbookReader::message(error, m_path);
        // An error that produces an empty message fails quietly.
        if (!message.isEmpty())
            m_data.messenger().error(message);
        return false;
    }
    m_sheet = std::move(*table);
    return true;
}

bool ExcelImport::loadMapping()
{
    // Cleared first, so a failed query leaves no mapping rows behind.
    m_mapping.clear();
    auto query = m_data.db().exec(QStringLiteral("SELECT S_Field, F_FieldName, F_Field FROM cfg_import"
                                                 " WHERE F_tablename = ? AND F_iFlag = 1 ORDER BY F_ID"),
                                  {m_table});
    if (!query) {
        m_data.messenger().error(DataServices::openFailureMessage());
        return false;
    }
    // Each row fills an ImportField in member order from S_Field, F_FieldName and the trimmed
    // F_Field.
    while (query->next())
        m_mapping.append(
            {query->value(0).toString(), query->value(1).toString(), query->value(2).toString().trimmed()});
    // The preview is rebuilt here so that its fields follow the freshly loaded mapping.
    m_preview = ImportPreview(m_table, m_mapping);
    return true;
}

void ExcelImport::setMappingColumn(int row, const QString& column)
{
    // Rows out of range are ignored, and the column text is stored trimmed.
    if (row >= 0 && row < m_mapping.size())
        m_mapping[row].column = column.trimmed();
}

bool ExcelImport::buildPreview(const Progress& progress)
{
    // A fresh preview on each build discards edits made on the preview page in an earlier pass.
    m_preview = ImportPreview(m_table, m_mapping);
    const auto failed = m_preview.build(m_sheet, progress);
    if (failed) {
        m_data.messenger().error(QStringLiteral("字段“") + *failed + QStringLiteral("”出错，导入失败！"));
        return false;
    }
    // Also false when the preview reports that it was stopped.
    return !m_preview.stopped();
}

bool ExcelImport::bulkSetRows(const QList<int>& selected, int field,
                              const std::function<std::optional<QString>()>& askValue)
{
    if (selected.isEmpty()) {
        m_data.messenger().info(QStringLiteral("请选中要更新的行，前面的固定行显示为箭头，\n表示选中行！"));
        return false;
    }
    // A missing callback, a cancelled prompt or an empty answer changes nothing and shows no
    // message.
    const auto value = askValue ? askValue() : std::nullopt;
    if (!value || value->isEmpty())
        return false;
    if (!m_preview.setText(selected, field, *value)) {
        refuseValue(field, *value);
        return false;
    }
    return true;
}

void ExcelImport::refuseValue(int field, const QString& text)
{
    // An out-of-range field, such as -1 when no column is current, leaves the caption empty in the
    // message.
    const QString column = field >= 0 && field < m_mapping.size() ? m_mapping.at(field).caption : QString();
    m_data.messenger().error(QStringLiteral("“") + text + QStringLiteral("”不是字段“") + column +
                             QStringLiteral("”可以接受的值！"));
}

bool ExcelImport::deleteRows(int current, const QList<int>& selected)
{
    if (selected.isEmpty()) {
        // With no selection, only a current row that is in range and confirmed is removed.
        if (current < 0 || current >= m_preview.rowCount() ||
            !m_data.messenger().ask(QStringLiteral("真的要删除当前行吗？")))
            return false;
        m_preview.removeRows({current});
        return true;
    }
    if (!m_data.messenger().ask(QStringLiteral("真的要删除当前选中的多行数据吗？")))
        return false;
    m_preview.removeRows(selected);
    return true;
}

bool ExcelImport::finish(const Progress& progress)
{
    ImportWriter::Options options;
    options.operatorName = m_data.login().operatorName;
    // On failure the writer fills m_lastError, while the user sees only a general message.
    const auto written = ImportWriter::write(m_data.db(), m_preview, options, progress, &m_lastError);
    if (!written) {
        m_data.messenger().error(QStringLiteral("导入失败，请联系管理人员....."));
        return false;
    }
    m_data.messenger().info(QStringLiteral("导入非常成功，请检查资料表核对！"));
    return true;
}
