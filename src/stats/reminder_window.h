#pragma once

#include "data/record_set.h"
#include "stats/reminder_lists.h"

#include <QDate>
#include <QDialog>

#include <array>
#include <memory>

class DataGrid;
class DataModule;
class GuiReportViewer;
class Report;
class ReportService;
class ReportViewer;
class ReminderOpener;

namespace Ui {
class ReminderWindow;
}

// The business reminders (TfrmAwokeGl, "业务提醒"): on three tabs the installations and deliveries
// coming up, the repair visits coming up and the served customers due for periodic maintenance
// in a month. The lists are ReminderLists'; the days ahead and the start-up flag are kept in
// config.ini whenever the window closes.
//
// Entry, from the main window's Action402 and after its first show:
//   ReminderWindow::open(data, opener, parent);
class ReminderWindow : public QDialog {
    Q_OBJECT
public:
    ReminderWindow(DataModule& data, ReminderOpener& opener, QWidget* parent = nullptr);
    ~ReminderWindow() override;

    // Shows the window modally, centred on the screen.
    static void open(DataModule& data, ReminderOpener& opener, QWidget* parent = nullptr);

    // The opening: the settings into the panels, this month, the three lists, "报表设置" for the
    // system operator only, and the grids' layouts.
    void start();
    // Where previews and the designer show (the real windows unless a test records them).
    void setReportViewer(ReportViewer& viewer);

    RecordSet& list(ReminderLists::List list) { return m_lists[list]; }
    DataGrid* grid(ReminderLists::List list) const;
    ReminderLists::List activeList() const;
    // Builds and opens one list from the panels.
    void rebuild(ReminderLists::List list);
    void rebuildAll();

    void done(int result) override;

private:
    void setUpGrids();
    void setUpCommands();
    ReminderValues values() const;
    // Opens the order of the list's current row in the main window's order editor.
    void openOrder(ReminderLists::List list);
    void print();
    void design();
    void exportList();
    void saveSettings();

    std::unique_ptr<Ui::ReminderWindow> m_ui;
    DataModule& m_data;
    ReminderOpener& m_opener;
    QDate m_today;
    std::array<RecordSet, ReminderLists::Count> m_lists; // QryTable1-3
    bool m_started = false;

    std::unique_ptr<Report> m_report;
    std::unique_ptr<GuiReportViewer> m_guiViewer;
    std::unique_ptr<ReportService> m_reports;
};
