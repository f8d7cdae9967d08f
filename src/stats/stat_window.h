#pragma once

#include "data/record_set.h"
#include "stats/stat_navigation.h"
#include "stats/stat_values.h"

#include <QDialog>

#include <memory>

class DataModule;
class GuiReportViewer;
class QLabel;
class QToolButton;
class Report;
class ReportService;
class ReportViewer;
class StatFilterPanel;
struct StatMember;

namespace Ui {
class StatWindow;
}

// A statistics window: any member of the statistics family (objectName the member's window
// name, TfrmSPtotalTj ...), a filter panel built from the member over one read-only grid, and
// the tool bar 查询 / 首项 前项 后项 末项 / 打印 设置 导出 / 退出. Everything that differs between
// the members is the member's data; what the rows are is StatRun's.
//
// Entry, from a statistics command of the main window:
//   StatWindow::open(data, QStringLiteral("Action405"), parent);
class StatWindow : public QDialog {
    Q_OBJECT
public:
    StatWindow(DataModule& data, const StatMember& member, QWidget* parent = nullptr);
    ~StatWindow() override;

    // Shows the member of the main-window command modally, placed as a large window; nothing
    // for a command that is no statistics member.
    static void open(DataModule& data, const QString& action, QWidget* parent = nullptr);

    // As the window opens: the filters at their opening values, the layout loaded with the
    // member's formats, the gated buttons disabled. No query runs.
    void start();
    // Where previews and the designer show (the real windows unless a test records them).
    void setReportViewer(ReportViewer& viewer);

    const StatMember& member() const { return m_member; }
    StatFilterPanel* filters() const { return m_filters; }
    RecordSet& result() { return m_result; }

    // 查询: lists the rows of the filters and shows their count.
    void query();

private:
    void setUpToolBar();
    void setUpGrid();
    void setUpKeys();
    void move(StatNavigation::Button button);
    void showButtons();
    void print();
    void design();
    void exportList();

    std::unique_ptr<Ui::StatWindow> m_ui;
    DataModule& m_data;
    const StatMember& m_member;
    StatFilterPanel* m_filters = nullptr;
    RecordSet m_result;   // QryTable
    StatValues m_queried; // the filters of the last query
    StatNavigation m_navigation;
    bool m_moving = false; // the tool bar moves the row: the grid's echo is not the user's move
    QLabel* m_countPanel = nullptr;
    QLabel* m_captionPanel = nullptr;

    std::unique_ptr<Report> m_report;
    std::unique_ptr<GuiReportViewer> m_guiViewer;
    std::unique_ptr<ReportService> m_reports;
};
