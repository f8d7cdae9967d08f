#pragma once

#include <QDialog>

#include <memory>

class CodeListEditor;
class DataModule;
class GuiReportViewer;
class QButtonGroup;
class QLabel;
class ReportService;
class ReportViewer;

namespace Ui {
class CodeListWindow;
}

// The code list window ("选项", TFrmCodeMan): every drop-down list of the program kept by the
// shop, one list at a time chosen by its button tab. Names are browsed read-only; "新增" and
// "修改" make the grid editable until "保存" writes the list's edits together or "取消" throws
// them away; while editing, Down on the last row (or Insert) adds a row. "删除" writes at once.
//
//   CodeListWindow::openMaintenance(m_data, this);
class CodeListWindow : public QDialog {
    Q_OBJECT
public:
    explicit CodeListWindow(DataModule& data, QWidget* parent = nullptr);
    ~CodeListWindow() override;

    // The main window's "选项...": shows the window modally over `parent`.
    static void openMaintenance(DataModule& data, QWidget* parent = nullptr);

    // Where "打印" shows its preview; the window's own preview until a test sets another.
    void setReportViewer(ReportViewer& viewer);
    CodeListEditor& editor() { return *m_editor; }

    // The list's company caption in the status bar.
    static QString companyCaption() { return QStringLiteral("Corvalin 家电安装送货维修管理系统"); }

protected:
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setUpTabs();
    void showTab(int index);
    void add();
    void edit();
    void save();
    void cancel();
    void remove();
    void print();
    void refresh();
    void pressCancelOrExit();
    // Buttons, tabs and the grid as the editor's state allows; the column title and the counts.
    void updateCommands();
    void showColumns();

    std::unique_ptr<Ui::CodeListWindow> m_ui;
    DataModule& m_data;
    std::unique_ptr<CodeListEditor> m_editor;
    QButtonGroup* m_tabs = nullptr;
    QLabel* m_listPanel = nullptr;
    QLabel* m_countPanel = nullptr;
    QLabel* m_statePanel = nullptr;
    std::unique_ptr<GuiReportViewer> m_guiViewer;
    std::unique_ptr<ReportService> m_reports;
};
