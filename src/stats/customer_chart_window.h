#pragma once

#include "data/record_set.h"

#include <QDialog>

#include <memory>

class DataModule;
class GuiReportViewer;
class QChart;
class QChartView;
class QLabel;
class QPieSeries;
class Report;
class ReportService;
class ReportViewer;

namespace Ui {
class CustomerChartWindow;
}

// The customer statistics chart (TfrmCltStatCx, "客户统计分析"): the shop's stored statistics
// on the left; a click on one counts the customers by its categories for the two dates and
// shows them as a pie (DBChart1) and as a list with its total (DBGridEh1). What a statistic
// computes, and how it is kept to a read-only select, is CustomerChart's.
//
// Entry, from the main window's "统计":
//   CustomerChartWindow::open(data, parent);
class CustomerChartWindow : public QDialog {
    Q_OBJECT
public:
    explicit CustomerChartWindow(DataModule& data, QWidget* parent = nullptr);
    ~CustomerChartWindow() override;

    static void open(DataModule& data, QWidget* parent = nullptr);

    // As the window opens: the statistics listed, the dates on this month, the customer count.
    // Nothing runs yet.
    void start();
    // Where previews show (the real window unless a test records them).
    void setReportViewer(ReportViewer& viewer);

    RecordSet& list() { return m_list; }
    QPieSeries* pie() const { return m_pie; }
    QChart* chart() const;
    // The selected statistic; empty when none is.
    QString selectedName() const;

    // Runs the selected statistic for the dates; nothing without a selection.
    void run();

private:
    void print();

    std::unique_ptr<Ui::CustomerChartWindow> m_ui;
    DataModule& m_data;
    RecordSet m_list; // QryTable
    QChartView* m_chartView = nullptr;
    QPieSeries* m_pie = nullptr;
    bool m_ranOnChange = false; // the press that made a row current has run it already
    QLabel* m_countPanel = nullptr;
    QLabel* m_captionPanel = nullptr;

    std::unique_ptr<Report> m_report;
    std::unique_ptr<GuiReportViewer> m_guiViewer;
    std::unique_ptr<ReportService> m_reports;
};
