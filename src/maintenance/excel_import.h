#pragma once

#include "maintenance/import_preview.h"
#include "maintenance/sheet_table.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class DataModule;
class WorkbookReader;

// The import wizard "Excel 数据导入" (TfrmExcelImport) for t_goods ("导入商品资料") or t_client
// ("导入顾客资料"): its steps, texts, messages and the final write. Nothing reaches the
// database before finish().
//
// The window is a shell over this class. Four pages (stepTitles()), of which only the page of
// step() shows; "上一步" calls back(), "下一步" (captioned "完成" from the mapping step on:
// nextCaption()) calls next(box text); "取  消" closes. The window refreshes its page from the
// getters after each call: step 1 the sheet list (sheetNames(), current sheetIndex()) and the
// read-only sheet grid (sheet(), columns 75 pixels wide, hint sheetHint()); choosing another
// sheet calls selectSheet(). Step 2 the mapping grid (mapping(): "源字段名" read-only,
// "对应的Excel字段" editable with the choice list sheet().columns; an edit calls
// setMappingColumn()). Step 3 the preview grid (preview(): one column per field, titled with
// the caption, centred, 75 pixels; edits go through preview().setText(), refused when false),
// with the context menu bulkSetRows() and deleteRows(). finish() true closes the wizard.
//
// Long work (reading a sheet, building the preview, writing) reports through the Progress
// callback every few hundred rows; the window shows it in its progress bar and keeps itself
// responsive there (QCoreApplication::processEvents). The readers, ImportPreview::build and
// ImportWriter are also free of any thread: a window may instead run them on a worker thread,
// the writer on a connection of that thread's own.
class ExcelImport {
public:
    using Progress = std::function<bool(qint64 done, qint64 total)>;

    ExcelImport(DataModule& data, const QString& table);
    ~ExcelImport();

    static QString caption() { return QStringLiteral("Excel 数据导入"); }
    static QStringList stepTitles();
    static QString welcome();
    static QString fileDialogTitle() { return QStringLiteral("请选择excel源文件"); }
    static QString fileFilter();
    static QString sheetLabel() { return QStringLiteral("请选择一个表名："); }
    static QString sheetHint() { return QStringLiteral("以上是要导入的数据，请检查是否有误！"); }
    static QStringList mappingTitles()
    {
        return {QStringLiteral("源字段名"), QStringLiteral("对应的Excel字段")};
    }
    static QString mappingExplanation();
    static QString previewExplanation();
    static QString bulkSetCommand() { return QStringLiteral("批量修改当前所选列"); }
    static QString deleteRowsCommand() { return QStringLiteral("删除当前指定所选行"); }
    static QString bulkSetCaption() { return QStringLiteral("批量修改当前列"); }
    static QString bulkSetPrompt() { return QStringLiteral("请输入要填写的字段值："); }
    static QString backCaption() { return QStringLiteral("上一步"); }
    static QString cancelCaption() { return QStringLiteral("取  消"); }
    // "下一步", or "完成" on the mapping and preview steps.
    QString nextCaption() const;

    QString table() const { return m_table; }
    int step() const { return m_step; }
    bool canGoBack() const { return m_step > 0; }

    // "sample1.xls" for goods, "sample2.xls" otherwise: the home's own copy, else the delivered
    // one, else the home's (missing) file.
    QString sampleWorkbook() const;
    // "打开" beside the sample: true when the window may open it; a missing one is reported.
    bool checkSample();

    // "下一步" / "完成": does the next step's work; false (reported) keeps the current step.
    // On the preview step it writes the rows; true there means imported, and the wizard closes.
    bool next(const QString& workbookPath, const Progress& progress = {});
    // "上一步": shows the previous step again and redoes its work (the mapping step reloads the
    // preset mapping, undoing the user's choices).
    bool back(const QString& workbookPath, const Progress& progress = {});

    // Step 1. The workbook's sheets; opening reads the first one, choosing another reads that.
    bool openWorkbook(const QString& path, const Progress& progress = {});
    QStringList sheetNames() const;
    int sheetIndex() const { return m_sheetIndex; }
    bool selectSheet(int index, const Progress& progress = {});
    const SheetTable& sheet() const { return m_sheet; }

    // Step 2. The preset mapping of cfg_import; changes hold for this import only.
    bool loadMapping();
    const QList<ImportField>& mapping() const { return m_mapping; }
    void setMappingColumn(int row, const QString& column);

    // Step 3. Rebuilds the preview from the sheet; a cell that cannot be converted stops it with
    // "字段“<column>”出错，导入失败！", keeping the rows before it.
    bool buildPreview(const Progress& progress = {});
    ImportPreview& preview() { return m_preview; }
    // The context menu: without selected rows, the message for that; otherwise the window asks
    // with bulkSetCaption()/bulkSetPrompt() and passes a non-empty answer here. False when the
    // value does not fit the column (reported).
    bool bulkSetRows(const QList<int>& selected, int field,
                     const std::function<std::optional<QString>()>& askValue);
    // Says that the text is no value of the field (a preview cell refused an edit).
    void refuseValue(int field, const QString& text);
    // Asks, then removes the current row (nothing selected) or the selected rows.
    bool deleteRows(int current, const QList<int>& selected);

    // Step 4: writes the preview rows in one transaction; reports success or failure.
    bool finish(const Progress& progress = {});
    // Why the last write failed, for a log or the command line.
    QString lastError() const { return m_lastError; }

private:
    DataModule& m_data;
    QString m_table;
    int m_step = 0;
    std::unique_ptr<WorkbookReader> m_reader;
    QString m_path;
    int m_sheetIndex = -1;
    SheetTable m_sheet;
    QList<ImportField> m_mapping;
    ImportPreview m_preview;
    QString m_lastError;
};
