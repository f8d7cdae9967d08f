#pragma once

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>

class DataModule;
class ExcelImport;
class ImportMappingModel;
class ImportPreviewModel;
class QMenu;
class QUrl;
class SheetTableModel;

namespace Ui {
class ExcelImportWindow;
}

// The import wizard "Excel 数据导入" (TfrmExcelImport) for t_goods or t_client: the pages
// "数据准备", "源文件", "对应字段" and "结果预览", of which only the current one shows, with
// "上一步", "下一步" / "完成" and "取  消". ExcelImport does the work and says everything; the
// window shows its pages, grids (columns 75 pixels wide) and progress.
//
// Long work (reading a sheet, building the preview, writing the rows) runs with the progress
// bar shown and the window kept responsive; the step buttons wait meanwhile, and "取  消" (or
// Esc, or closing the window) stops the work and closes the wizard, nothing written.
//
//   if (ExcelImportWindow::run(data, QStringLiteral("t_goods"), this))
//       // rows were imported: list again
class ExcelImportWindow : public QDialog {
    Q_OBJECT
public:
    // Opens a file in the program the desktop associates with it (the sample workbook).
    using UrlOpener = std::function<bool(const QUrl& url)>;

    ExcelImportWindow(DataModule& data, const QString& table, QWidget* parent = nullptr);
    ~ExcelImportWindow() override;

    // Shows the wizard modally; true when rows were imported.
    static bool run(DataModule& data, const QString& table, QWidget* parent = nullptr,
                    UrlOpener openUrl = {});

    void setUrlOpener(UrlOpener opener);
    ExcelImport& import() { return *m_import; }

public Q_SLOTS:
    void reject() override;

private:
    void goNext();
    void goBack();
    void chooseSheet(int index);
    void openSample();
    void chooseFile();
    void bulkSet();
    void deleteRows();
    std::optional<QString> askValue();

    // Runs long work with the progress bar; false when it failed or was stopped.
    bool work(const std::function<bool(const std::function<bool(qint64, qint64)>&)>& job);
    // Shows the page of the import's step, filled from it.
    void showStep();
    void showSheet();
    void showMapping();
    void showPreview();

    std::unique_ptr<Ui::ExcelImportWindow> m_ui;
    DataModule& m_data;
    std::unique_ptr<ExcelImport> m_import;
    SheetTableModel* m_sheetModel;
    ImportMappingModel* m_mappingModel;
    ImportPreviewModel* m_previewModel;
    QMenu* m_previewMenu;
    UrlOpener m_openUrl;
    bool m_busy = false;
    bool m_stopRequested = false;
    bool m_imported = false;
};
