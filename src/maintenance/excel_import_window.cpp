/*
 * Shows the ExcelImport wizard as a dialog with one tab per step, only the current tab visible,
 * and grids over models of the sheet, mapping and preview held by the ExcelImport. Each action
 * that does work calls into ExcelImport through work(). work() disables navigation, shows the
 * progress bar, pumps events from the progress callback and turns a cancel click into a stop
 * request. Afterwards the window refreshes the current step's page from the getters. run() shows
 * the dialog modally and returns whether rows were written.
 */
#include "maintenance/excel_import_window.h"

#include "ui_excel_import_window.h"

#include "data/data_module.h"
#include "data/grid_column.h"
#include "maintenance/excel_import.h"
#include "maintenance/import_mapping_model.h"
#include "maintenance/import_preview_model.h"
#include "maintenance/sheet_table_model.h"
#include "widgets/key_rules.h"
#include "widgets/window_placement.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QInputDialog>
#include <QMenu>
#include <QUrl>

namespace {

// Width of every generated grid column; the two mapping columns are widened to 160 afterwards.
constexpr int kColumnWidth = 75;

GridColumn column(const QString& field, const QString& title, bool readOnly)
{
    GridColumn c;
    c.fieldName = field;
    c.title = title;
    c.width = kColumnWidth;
    c.readOnly = readOnly;
    return c;
}

} // namespace

ExcelImportWindow::ExcelImportWindow(DataModule& data, const QString& table, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::ExcelImportWindow>()), m_data(data),
      m_import(std::make_unique<ExcelImport>(data, table)),
      m_openUrl([](const QUrl& url) { return QDesktopServices::openUrl(url); })
{
    m_ui->setupUi(this);
    setWindowTitle(ExcelImport::caption());
    const QStringList titles = ExcelImport::stepTitles();
    for (int i = 0; i < m_ui->PageControl1->count(); ++i)
        m_ui->PageControl1->setTabText(i, titles.value(i));
    m_ui->lblWelcome->setText(ExcelImport::welcome());
    m_ui->edtSample->setText(QDir::toNativeSeparators(m_import->sampleWorkbook()));
    m_ui->lblSheet->setText(ExcelImport::sheetLabel());
    m_ui->lblSheetHint->setText(ExcelImport::sheetHint());
    m_ui->mmoMapping->setPlainText(ExcelImport::mappingExplanation());
    m_ui->mmoPreview->setPlainText(ExcelImport::previewExplanation());
    m_ui->btnBack->setText(ExcelImport::backCaption());
    m_ui->btnCancel->setText(ExcelImport::cancelCaption());

    // Each model is built once over the ExcelImport it shows and is reloaded, not replaced,
    // whenever the import rebuilds its data.
    m_sheetModel = new SheetTableModel(m_import->sheet(), this);
    m_ui->DBGridEh1->setSourceModel(m_sheetModel);
    m_ui->DBGridEh1->setTitleSorting(false);

    m_mappingModel = new ImportMappingModel(*m_import, this);
    const QStringList mappingTitles = ExcelImport::mappingTitles();
    // The field names follow the cfg_import columns; showMapping() attaches the sheet's column
    // list to F_Field as its pick list.
    GridColumn caption = column(QStringLiteral("F_FieldName"), mappingTitles.value(0), true);
    GridColumn workbookColumn = column(QStringLiteral("F_Field"), mappingTitles.value(1), false);
    caption.width = workbookColumn.width = 160;
    m_ui->DBGridEh2->setColumns({caption, workbookColumn});
    m_ui->DBGridEh2->setSourceModel(m_mappingModel);
    m_ui->DBGridEh2->setEditable(true);
    m_ui->DBGridEh2->setTitleSorting(false);

    m_previewModel = new ImportPreviewModel(m_import->preview(), this);
    m_ui->DBGridEh3->setSourceModel(m_previewModel);
    m_ui->DBGridEh3->setEditable(true);
    m_ui->DBGridEh3->setMultiSelect(true);
    // The fixed column on the left that the explanation below the grid tells to click.
    m_ui->DBGridEh3->verticalHeader()->show();
    m_ui->DBGridEh3->setTitleSorting(false);
    // Cell edits the preview model refuses are reported with the field's caption through
    // refuseValue().
    connect(m_previewModel, &ImportPreviewModel::refused, this,
            [this](int field, const QString& text) { m_import->refuseValue(field, text); });
    m_previewMenu = new QMenu(this);
    m_previewMenu->setObjectName(QStringLiteral("pmPreview"));
    QAction* bulk = m_previewMenu->addAction(ExcelImport::bulkSetCommand());
    bulk->setObjectName(QStringLiteral("N1"));
    QAction* remove = m_previewMenu->addAction(ExcelImport::deleteRowsCommand());
    remove->setObjectName(QStringLiteral("N2"));
    connect(bulk, &QAction::triggered, this, &ExcelImportWindow::bulkSet);
    connect(remove, &QAction::triggered, this, &ExcelImportWindow::deleteRows);
    connect(m_ui->DBGridEh3, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { m_previewMenu->exec(m_ui->DBGridEh3->viewport()->mapToGlobal(at)); });

    // Enter moves on and never steps on, so no button looks like the default one.
    for (QPushButton* button :
         {m_ui->btnOpenSample, m_ui->btnOpenFile, m_ui->btnBack, m_ui->btnNext, m_ui->btnCancel})
        button->setAutoDefault(false);
    auto* keys = new KeyRules(this);
    keys->setCancelButton(m_ui->btnCancel);
    connect(m_ui->btnNext, &QPushButton::clicked, this, &ExcelImportWindow::goNext);
    connect(m_ui->btnBack, &QPushButton::clicked, this, &ExcelImportWindow::goBack);
    connect(m_ui->btnCancel, &QPushButton::clicked, this, &ExcelImportWindow::reject);
    connect(m_ui->btnOpenSample, &QPushButton::clicked, this, &ExcelImportWindow::openSample);
    connect(m_ui->btnOpenFile, &QPushButton::clicked, this, &ExcelImportWindow::chooseFile);
    // activated fires only on the user's choice, so setCurrentIndex() in showSheet() does not
    // trigger another sheet read.
    connect(m_ui->cbbSheet, &QComboBox::activated, this, &ExcelImportWindow::chooseSheet);

    // The import starts on step 0, so the first page is the file choice.
    showStep();
}

ExcelImportWindow::~ExcelImportWindow() = default;

bool ExcelImportWindow::run(DataModule& data, const QString& table, QWidget* parent, UrlOpener openUrl)
{
    // The dialog lives on the stack; exec() blocks until it closes, and m_imported is set only by
    // a successful write in goNext().
    ExcelImportWindow window(data, table, parent);
    if (openUrl)
        window.setUrlOpener(std::move(openUrl));
    WindowPlacement::place(&window, WindowPlacement::Editor, parent);
    window.exec();
    return window.m_imported;
}

void ExcelImportWindow::setUrlOpener(UrlOpener opener)
{
    m_openUrl = std::move(opener);
}

void ExcelImportWindow::reject()
{
    // Closing while work runs stops it first; the work's end closes the window.
    if (m_busy) {
        m_stopRequested = true;
        return;
    }
    QDialog::reject();
}

bool ExcelImportWindow::work(const std::function<bool(const std::function<bool(qint64, qint64)>&)>& job)
{
    // m_busy makes every action handler return at once while a job runs, because processEvents()
    // below can deliver new clicks.
    m_busy = true;
    m_stopRequested = false;
    for (QWidget* button : {static_cast<QWidget*>(m_ui->btnNext), static_cast<QWidget*>(m_ui->btnBack),
                            static_cast<QWidget*>(m_ui->PageControl1)})
        button->setEnabled(false);
    m_ui->ProgressBar1->setValue(0);
    m_ui->ProgressBar1->show();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QElapsedTimer sinceEvents; // started at the first report
    const bool done = job([this, &sinceEvents](qint64 done, qint64 total) {
        if (total > 0) {
            // The bar takes int, so totals are clamped; for example, a total of 3,000,000,000
            // gives a maximum of 2147483647, and done never exceeds total.
            m_ui->ProgressBar1->setMaximum(int(qMin<qint64>(total, INT_MAX)));
            m_ui->ProgressBar1->setValue(int(qMin(done, total)));
        }
        // Paint and take clicks now and then, so the window never looks frozen.
        if (!sinceEvents.isValid() || sinceEvents.elapsed() >= 50) {
            QApplication::processEvents();
            sinceEvents.start();
        }
        // Returning false asks the running job to stop.
        return !m_stopRequested;
    });
    QApplication::restoreOverrideCursor();
    m_ui->ProgressBar1->hide();
    for (QWidget* button : {static_cast<QWidget*>(m_ui->btnNext), static_cast<QWidget*>(m_ui->btnBack),
                            static_cast<QWidget*>(m_ui->PageControl1)})
        button->setEnabled(true);
    m_busy = false;
    // reject() only set the stop request while work ran, so the dialog is closed here, and the
    // job's result is discarded.
    if (m_stopRequested) {
        QDialog::reject();
        return false;
    }
    return done;
}

void ExcelImportWindow::goNext()
{
    if (m_busy)
        return;
    // An open cell of the preview is posted before the rows are written.
    m_ui->DBGridEh2->commitEdit();
    m_ui->DBGridEh3->commitEdit();
    // The file text is captured by reference; this is safe because work() runs the job
    // synchronously.
    const QString file = m_ui->edtFile->text();
    // The step is recorded before the call, because success on step 3 means the rows were written,
    // and the step number does not change.
    const int from = m_import->step();
    const bool done = work([this, &file](const auto& progress) { return m_import->next(file, progress); });
    // After a stop the dialog is already rejected, so no page is left to refresh.
    if (m_stopRequested || isHidden())
        return;
    if (from == 3 && done) {
        m_imported = true;
        accept();
        return;
    }
    showStep();
}

void ExcelImportWindow::goBack()
{
    if (m_busy || !m_import->canGoBack())
        return;
    // Posts an open mapping cell before the step changes.
    m_ui->DBGridEh2->commitEdit();
    const QString file = m_ui->edtFile->text();
    work([this, &file](const auto& progress) { return m_import->back(file, progress); });
    if (m_stopRequested || isHidden())
        return;
    showStep();
}

void ExcelImportWindow::chooseSheet(int index)
{
    // Choosing the sheet already shown does not reread it.
    if (m_busy || index == m_import->sheetIndex())
        return;
    work([this, index](const auto& progress) { return m_import->selectSheet(index, progress); });
    if (m_stopRequested || isHidden())
        return;
    // The sheet page is refreshed even after a failed read, which then shows an empty grid.
    showSheet();
}

void ExcelImportWindow::openSample()
{
    // checkSample() reports a missing sample, so only an existing file is handed to the opener.
    if (m_import->checkSample())
        m_openUrl(QUrl::fromLocalFile(m_import->sampleWorkbook()));
}

void ExcelImportWindow::chooseFile()
{
    // Empty text would make absolutePath() the working folder, so empty text or a missing folder
    // falls back to the home folder.
    QString folder = QFileInfo(m_ui->edtFile->text().trimmed()).absolutePath();
    if (m_ui->edtFile->text().trimmed().isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    QFileDialog dialog(this, ExcelImport::fileDialogTitle(), folder, ExcelImport::fileFilter());
    dialog.setObjectName(QStringLiteral("OpenDialog1"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // A typed name without a suffix gets ".xls".
    dialog.setDefaultSuffix(QStringLiteral("xls"));
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        m_ui->edtFile->setText(QDir::toNativeSeparators(dialog.selectedFiles().constFirst()));
}

std::optional<QString> ExcelImportWindow::askValue()
{
    QInputDialog prompt(this);
    prompt.setObjectName(QStringLiteral("dlgBulkSet"));
    prompt.setWindowTitle(ExcelImport::bulkSetCaption());
    prompt.setLabelText(ExcelImport::bulkSetPrompt());
    prompt.setOkButtonText(QStringLiteral("确定"));
    prompt.setCancelButtonText(QStringLiteral("取消"));
    // Cancel returns no value, and bulkSetRows() then leaves the rows alone.
    if (prompt.exec() != QDialog::Accepted)
        return std::nullopt;
    return prompt.textValue();
}

void ExcelImportWindow::bulkSet()
{
    DataGrid* grid = m_ui->DBGridEh3;
    grid->commitEdit();
    // The field of the current column, wherever the user dragged that column.
    int field = -1;
    if (grid->currentIndex().isValid()) {
        // The name is looked up by visual position, so it follows a column the user has dragged to
        // a new place.
        const QString name =
            grid->fieldName(grid->horizontalHeader()->visualIndex(grid->currentIndex().column()));
        const QList<ImportField>& fields = m_import->preview().fields();
        // Matches ignore case, and the first match wins; without a match, field stays -1 and
        // bulkSetRows() refuses the value with an empty caption.
        for (int i = 0; i < fields.size() && field < 0; ++i) {
            if (fields.at(i).field.compare(name, Qt::CaseInsensitive) == 0)
                field = i;
        }
    }
    if (m_import->bulkSetRows(grid->selectedRows(), field, [this] { return askValue(); }))
        m_previewModel->refreshValues();
}

void ExcelImportWindow::deleteRows()
{
    DataGrid* grid = m_ui->DBGridEh3;
    grid->commitEdit();
    const QList<int> selected = grid->selectedRows();
    // A single row merely being current is not a selection of rows.
    const QList<int> chosen =
        selected.size() == 1 && selected.first() == grid->currentRow() ? QList<int>() : selected;
    if (m_import->deleteRows(grid->currentRow(), chosen))
        m_previewModel->reload();
}

void ExcelImportWindow::showStep()
{
    const int step = m_import->step();
    for (int i = 0; i < m_ui->PageControl1->count(); ++i)
        m_ui->PageControl1->setTabVisible(i, i == step);
    m_ui->PageControl1->setCurrentIndex(step);
    m_ui->btnBack->setEnabled(m_import->canGoBack());
    m_ui->btnNext->setText(m_import->nextCaption());
    switch (step) {
    case 0:
        m_ui->edtFile->setFocus();
        break;
    case 1:
        showSheet();
        break;
    case 2:
        showMapping();
        break;
    default:
        showPreview();
        break;
    }
}

void ExcelImportWindow::showSheet()
{
    const QStringList names = m_import->sheetNames();
    // The sheet list is rebuilt only when the names differ in count or text, so an unchanged list
    // keeps its state.
    if (m_ui->cbbSheet->count() != names.size() || [&] {
            for (int i = 0; i < names.size(); ++i) {
                if (m_ui->cbbSheet->itemText(i) != names.at(i))
                    return true;
            }
            return false;
        }()) {
        m_ui->cbbSheet->clear();
        m_ui->cbbSheet->addItems(names);
    }
    // With no sheet read, index -1 leaves the list without a current entry.
    m_ui->cbbSheet->setCurrentIndex(m_import->sheetIndex());
    const SheetTable& sheet = m_import->sheet();
    QList<GridColumn> columns;
    for (int i = 0; i < sheet.columns.size(); ++i)
        columns << column(SheetTableModel::fieldName(i), sheet.columns.at(i), true);
    m_ui->DBGridEh1->setColumns(columns);
    m_sheetModel->reload();
}

void ExcelImportWindow::showMapping()
{
    m_mappingModel->reload();
    // The choices offered for each workbook column are the header texts of the sheet currently
    // read.
    m_ui->DBGridEh2->setPickList(QStringLiteral("F_Field"), m_import->sheet().columns);
    m_ui->DBGridEh2->setFocus();
}

void ExcelImportWindow::showPreview()
{
    QList<GridColumn> columns;
    for (const ImportField& field : m_import->preview().fields()) {
        // One editable column per preview field, keyed by its field name and titled with its
        // caption.
        columns << column(field.field, field.caption, false);
    }
    m_ui->DBGridEh3->setColumns(columns);
    m_previewModel->reload();
}
