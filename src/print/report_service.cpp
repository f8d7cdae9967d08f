/*
 * Runs the print, design and grid-print commands of a window. print() and design() first tie the
 * request's record sets onto the caller's Report, then loadFor() picks the layout. It tries the
 * home folder's file, then the delivered copy retargeted to the home path, then a built-in layout,
 * then (for design only) an empty template titled after the file. print() then sets captions,
 * prepares the report and shows the preview. printGrid() uses no file and builds a throwaway
 * Report from the grid's columns.
 */
#include "print/report_service.h"

#include "data/data_module.h"

#include "data/messenger.h"
#include "print/grid_print.h"
#include "print/prepared_report.h"
#include "print/report.h"
#include "print/report_data_source.h"
#include "print/report_template.h"
#include "print/report_viewer.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QFileInfo>

ReportService::ReportService(const QString& templateFolder, Messenger& messenger, ReportViewer& viewer,
                             const QString& deliveredFolder)
    : m_folder(templateFolder), m_delivered(deliveredFolder), m_messenger(messenger), m_viewer(viewer)
{
}

std::unique_ptr<ReportService> ReportService::forWindow(DataModule& data, ReportViewer& viewer)
{
    // The delivered folder may be empty; loadFor() then has no fallback.
    return std::make_unique<ReportService>(data.templateFolder(), data.messenger(), viewer,
                                           data.deliveredTemplateFolder());
}

void ReportService::applyTies(Report& report, const ReportRequest& request)
{
    // Ties are applied on every request and replace same-named sources left on the Report by an
    // earlier command; other names stay tied.
    for (const ReportRequest::Tie& tie : request.ties)
        report.tie(tie.name, tie.recordSet);
    // An empty name leaves the report's earlier setting in place.
    if (!request.reportDataSource.isEmpty())
        report.setReportDataSource(request.reportDataSource);
}

ReportService::Loaded ReportService::loadFor(Report& report, const ReportRequest& request, bool design)
{
    const QString path = QDir(m_folder).filePath(request.templateName);
    Report::LoadResult result = report.loadFile(path);
    // Only a missing home file falls back. A damaged home file is reported and is not replaced by
    // the delivered copy.
    if (result == Report::LoadResult::Missing && !m_delivered.isEmpty()) {
        result = report.loadFile(QDir(m_delivered).filePath(request.templateName));
        if (result == Report::LoadResult::Loaded)
            report.setTemplate(report.reportTemplate(), path); // the designer saves into the home
    }
    switch (result) {
    case Report::LoadResult::Loaded:
        return Loaded::Yes;
    case Report::LoadResult::Damaged:
        m_messenger.error(report.lastError());
        return Loaded::No;
    case Report::LoadResult::Missing:
        break;
    }
    // The built-in layout takes the home path, so a later save writes it into the home folder.
    if (request.builtIn) {
        report.setTemplate(*request.builtIn, path);
        return Loaded::Yes;
    }
    if (design) {
        ReportTemplate fresh;
        // completeBaseName drops the extension, so "frWXtotalTj.frf" is titled "frWXtotalTj".
        fresh.title = QFileInfo(request.templateName).completeBaseName();
        report.setTemplate(fresh, path);
        return Loaded::New;
    }
    // Showing whatever layout the report object held before would print the wrong form.
    m_messenger.warning(report.lastError());
    return Loaded::No;
}

bool ReportService::print(Report& report, const ReportRequest& request)
{
    applyTies(report, request);
    // The emptiness test runs before any template is loaded, so an empty result never touches the
    // file. It tests emptyTestSource, or else the first tie's name, and is skipped when there is
    // neither. A name with no tied source also ends the command silently.
    if (request.testEmpty) {
        QString testName = request.emptyTestSource;
        if (testName.isEmpty() && !request.ties.isEmpty())
            testName = request.ties.first().name;
        if (!testName.isEmpty()) {
            const auto source = report.dataSource(testName);
            if (!source || source->rowCount() == 0)
                return false;
        }
    }
    // With design false loadFor() never returns New, so only Yes goes on.
    if (loadFor(report, request, false) != Loaded::Yes)
        return false;
    // A caption whose object is missing or not text is ignored.
    for (const auto& caption : request.captions)
        report.setObjectText(caption.first, caption.second);
    PreparedReport prepared;
    if (!report.prepare(&prepared)) {
        m_messenger.error(report.lastError());
        return false;
    }
    m_viewer.showPreview(prepared);
    return true;
}

bool ReportService::design(Report& report, const ReportRequest& request)
{
    applyTies(report, request);
    // New counts as success, so the designer opens on the fresh template.
    if (loadFor(report, request, true) == Loaded::No)
        return false;
    m_viewer.showDesigner(report);
    return true;
}

bool ReportService::printGrid(const QAbstractItemModel& model, const QList<GridPrintColumn>& columns,
                              const QString& title, const QString& footer, const QString& header)
{
    // An empty grid or no columns returns false with no message.
    if (model.rowCount() == 0 || columns.isEmpty())
        return false;
    // A local Report keeps ties from earlier commands out. It has no file path, so prepare() sets
    // no picture folder.
    Report report;
    report.setTemplate(GridPrint::buildTemplate(columns, title, footer, header));
    report.tie(QString::fromLatin1(GridPrint::sourceName), GridPrint::dataSource(model, columns));
    PreparedReport prepared;
    if (!report.prepare(&prepared)) {
        m_messenger.error(report.lastError());
        return false;
    }
    m_viewer.showPreview(prepared);
    return true;
}
