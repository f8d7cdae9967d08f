/*
 * The dialog that shows CustomerChart's results. The constructor builds the splitter, the pie
 * chart, the grid over m_list, the report service and the status panels, and wires the signals.
 * open() places the window, calls start() to fill in the names, dates and count, and then runs it
 * modally. run() reads the selection and the date pickers, reopens m_list through
 * CustomerChart::run, resets the grid's columns and rebuilds the pie. print() hands m_list to the
 * report service. The two list signals share m_ranOnChange so that one click runs a statistic
 * once.
 */
#include "stats/customer_chart_window.h"

#include "data/data_module.h"
#include "data/data_services.h"
#include "data/messenger.h"
#include "print/gui_report_viewer.h"
#include "print/report.h"
#include "print/report_service.h"
#include "records/ticked_date_edit.h"
#include "reference/company_info_store.h"
#include "stats/customer_chart.h"
#include "ui_customer_chart_window.h"
#include "widgets/data_grid.h"
#include "widgets/icons.h"
#include "widgets/key_rules.h"
#include "widgets/status_panels.h"
#include "widgets/window_placement.h"

#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QPieSeries>
#include <QPieSlice>

CustomerChartWindow::CustomerChartWindow(DataModule& data, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::CustomerChartWindow>()), m_data(data)
{
    Ui::CustomerChartWindow& ui = *m_ui;
    ui.setupUi(this);
    // The name list keeps its width when the window is resized; the chart side takes the extra
    // space.
    ui.Splitter1->setStretchFactor(0, 0);
    ui.Splitter1->setStretchFactor(1, 1);
    ui.Splitter1->setSizes({180, 680});
    ui.Button1->setIcon(Icons::icon(Icons::Kind::Print));

    // The pie: labels with their percentages, no legend (the marks name the slices).
    auto* chart = new QChart;
    chart->setTitle(CustomerChart::defaultTitle());
    chart->legend()->hide();
    chart->setAnimationOptions(QChart::NoAnimation);
    // The series is parented to the chart, and the chart view takes ownership of the chart, so no
    // member deletes either.
    m_pie = new QPieSeries(chart);
    m_pie->setObjectName(QStringLiteral("Series1"));
    // The pie covers 0.62 of the plot area, which leaves room for the slice labels outside it.
    m_pie->setPieSize(0.62);
    chart->addSeries(m_pie);
    m_chartView = new QChartView(chart, ui.TabSheet2);
    m_chartView->setObjectName(QStringLiteral("DBChart1"));
    m_chartView->setRenderHint(QPainter::Antialiasing);
    ui.layChart->addWidget(m_chartView);

    DataGrid* grid = ui.DBGridEh1;
    grid->setColumns(CustomerChart::listColumns(QString()));
    // The grid shows m_list itself, so each reopen by CustomerChart::run appears without
    // rebinding.
    grid->setSourceModel(&m_list);
    grid->setAlternatingRowColors(false);

    m_report = std::make_unique<Report>();
    m_guiViewer = std::make_unique<GuiReportViewer>(data.messenger(), this);
    // Must come after m_guiViewer is created; a test can call setReportViewer again to replace it.
    setReportViewer(*m_guiViewer);

    StatusPanels::add(ui.StatusBar, QStringLiteral("pnlStatus1"), QString(), 150);
    StatusPanels::add(ui.StatusBar, QStringLiteral("pnlStatus2"), QString(), 150);
    m_countPanel = StatusPanels::add(ui.StatusBar, QStringLiteral("pnlCount"), QString(), 100);
    m_captionPanel = StatusPanels::add(ui.StatusBar, QStringLiteral("pnlCaption"), QString(), 50, 1);
    m_captionPanel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // A press on a name makes it current and runs it; a click on the current one runs it again.
    connect(ui.ListBox1, &QListWidget::currentRowChanged, this, [this](int row) {
        // Row -1 comes from clearing the list or resetting the selection; there is nothing to run
        // then.
        if (row < 0)
            return;
        m_ranOnChange = true;
        run();
    });
    connect(ui.ListBox1, &QListWidget::itemClicked, this, [this] {
        if (!m_ranOnChange)
            run();
        // The flag is cleared after each click, so the next click on the current row runs it
        // again.
        m_ranOnChange = false;
    });
    for (TickedDateEdit* date : {ui.dtpfromDate, ui.dtptoDate})
        connect(date, &TickedDateEdit::edited, this, &CustomerChartWindow::run);
    connect(ui.Button1, &QPushButton::clicked, this, &CustomerChartWindow::print);
    new KeyRules(this);
}

CustomerChartWindow::~CustomerChartWindow()
{
    m_list.close();
}

void CustomerChartWindow::open(DataModule& data, QWidget* parent)
{
    // start() runs before exec(), so the window is filled before it shows; the window lives on the
    // stack until exec() returns.
    CustomerChartWindow window(data, parent);
    WindowPlacement::place(&window, WindowPlacement::Editor, parent);
    window.start();
    window.exec();
}

void CustomerChartWindow::setReportViewer(ReportViewer& viewer)
{
    m_reports = ReportService::forWindow(m_data, viewer);
}

QChart* CustomerChartWindow::chart() const
{
    return m_chartView->chart();
}

QString CustomerChartWindow::selectedName() const
{
    const QListWidgetItem* item = m_ui->ListBox1->currentItem();
    return item ? item->text() : QString();
}

void CustomerChartWindow::start()
{
    Ui::CustomerChartWindow& ui = *m_ui;
    {
        // Blocks the list's signals so that clearing it, filling it and resetting the row run
        // nothing.
        const QSignalBlocker quiet(ui.ListBox1);
        ui.ListBox1->clear();
        QString error;
        if (const auto names = CustomerChart::names(m_data.db(), &error))
            ui.ListBox1->addItems(*names);
        else
            m_data.messenger().error(DataServices::openFailureMessage());
        // No row is selected, so nothing runs until the user picks a name.
        ui.ListBox1->setCurrentRow(-1);
    }
    // The program's caption with one blank after it, as this window has always shown it.
    m_captionPanel->setText(CompanyInfoStore::statusCaption(m_data.services()).chopped(1));
    const auto dates = CustomerChart::openingDates(m_data.today());
    for (auto [edit, date] : {std::pair{ui.dtpfromDate, dates.from}, std::pair{ui.dtptoDate, dates.to}}) {
        edit->setDate(date);
        edit->setChecked(true);
    }
    QString error;
    if (const auto count = CustomerChart::customerCountText(m_data.db(), &error))
        m_countPanel->setText(*count);
    else
        m_data.messenger().error(DataServices::failureMessage());
}

void CustomerChartWindow::run()
{
    const QString name = selectedName();
    if (name.isEmpty())
        return;
    Ui::CustomerChartWindow& ui = *m_ui;
    // Unticked pickers still pass their dates; CustomerChart takes the bounds through the Range.
    const StatValues::Range dates{ui.dtpfromDate->date(), ui.dtptoDate->date(), ui.dtpfromDate->isChecked(),
                                  ui.dtptoDate->isChecked()};
    const CustomerChart::Result result = CustomerChart::run(m_data.db(), name, dates, m_list);
    // Columns are reset even when the run fails, so the grid's title follows the selected name.
    ui.DBGridEh1->setColumns(CustomerChart::listColumns(name));
    // The pie is cleared before the result is checked, so a failure leaves it empty.
    m_pie->clear();
    if (!result.ok) {
        chart()->setTitle(CustomerChart::defaultTitle());
        m_data.messenger().error(result.error);
        return;
    }
    // A statistic without rows leaves an empty pie rather than the slices of the last one.
    // Neighbouring slices in clearly different colours: hues a golden angle apart.
    int hue = 200;
    for (const CustomerChart::Slice& slice : result.slices) {
        QPieSlice* piece = m_pie->append(slice.markText(), slice.value);
        piece->setLabelVisible(true);
        piece->setColor(QColor::fromHsv(hue, 140, 235));
        piece->setBorderColor(Qt::white);
        // Starting at 200, the hues run 337, 114 and 251.
        hue = (hue + 137) % 360;
    }
    chart()->setTitle(result.chartTitle);
}

void CustomerChartWindow::print()
{
    // Prints whatever m_list holds under the current selection, which may be an empty name.
    m_reports->print(*m_report, CustomerChart::printRequest(selectedName(), &m_list));
}
