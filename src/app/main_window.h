#pragma once

#include "app/main_list_filter.h"
#include "app/order_list_pane.h"
#include "maintenance/database_users.h"
#include "stats/reminder_opener.h"

#include <QDate>
#include <QHash>
#include <QMainWindow>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>

class DataGrid;
class DataModule;
class EditorOpener;
class GuiReportViewer;
class OrderDetailsPane;
class RecordSet;
class Report;
class ReportService;
class ReportViewer;
class QLabel;
class QMenu;
class QTimer;
class QToolButton;

namespace Ui {
class MainWindow;
}

// The program's home window (TFrmMain). It is the shell around two panes: the order list
// (OrderListPane: the orders filtered by date, status, a search field, the value list and the
// purchase-place tree) and the current order's details (OrderDetailsPane: goods lines, return
// visits and repairs). The shell holds the menus, the tool bar and status bar, every command of
// the program and the role's permissions, and opens the editors, lending them the panes' lists
// through EditorOpener.
class MainWindow : public QMainWindow, private DatabaseUsers, private ReminderOpener {
    Q_OBJECT
public:
    // Starts a program with arguments, or opens a file or web page; true when it started.
    using ProgramStarter = std::function<bool(const QString& program, const QStringList& arguments)>;
    using UrlOpener = std::function<bool(const QUrl& url)>;
    // Finds an installed program by name; empty when there is none.
    using ProgramFinder = std::function<QString(const QString& name)>;
    using AdvancedSearch = OrderListPane::AdvancedSearch;

    explicit MainWindow(DataModule& data, QWidget* parent = nullptr);
    ~MainWindow() override;

    // After every successful login: the role's commands, the operator and the clock.
    void applyLogin();

    // --- the order list
    MainListFilter currentFilter() const;
    // Rebuilds and runs the list query from the filters.
    void runListQuery();
    // Runs the list query that waits for a pause in typing, if one does.
    void runPendingListQuery();
    // Refills the value list with the list type's values and lists the orders without a value
    // filter.
    void fillValueList(int listType);
    RecordSet& orders();
    // Orders the list query found (the count panel's number).
    qint64 orderCount() const;

    // --- the detail lists
    RecordSet& goodsLines();
    RecordSet& visits();
    RecordSet& repairs();
    RecordSet& parts();
    void loadDetailsFor(const QString& orderCode);
    void relinkDetails();
    // The current order's customer as the repair and return-visit editors show it.
    QString customerInfo() const;

    // --- seams for tests and for the windows still to come
    void setProgramStarter(ProgramStarter starter) { m_startProgram = std::move(starter); }
    void setUrlOpener(UrlOpener opener) { m_openUrl = std::move(opener); }
    void setProgramFinder(ProgramFinder finder) { m_findProgram = std::move(finder); }
    // Where previews and the designer show (the real windows unless a test records them).
    void setReportViewer(ReportViewer& viewer);
    // Today, for the list's first date range and the backup offer at closing.
    void setToday(const QDate& today) { m_today = today; }
    // The customer query dialog of "高级查找...".
    void setAdvancedSearch(AdvancedSearch search);

    static QString listExportTitle() { return QStringLiteral("顾客安装送货记录统计列表"); }
    static QString exitQuestion();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    class OrderOpener;
    class RepairOpener;

    void setUpStatusBar();
    void setUpMenusAndToolBar();
    void connectCommands();
    void firstShow();
    // The business reminders; they open orders through the ReminderOpener below.
    void openReminders();
    bool locateOrder(qint64 id) override;
    bool mayEditOrders() const override;
    void editCurrentOrder() override;
    // After the custom settings changed: the display formats and the custom column titles.
    void applyCustomSettings();
    QDate today() const;

    // --- commands
    bool allowed(const QString& code) const;
    QString currentStatus() const;
    void refuse(const QString& message);
    void openOrderEditor(int mode);
    void openRepairEditor(int mode);
    void openVisitEditor(int mode);
    void editOrder();
    void dispatchOrder();
    void completeOrder();
    void deleteOrder();
    void detailAdd();
    void detailEdit();
    void detailDelete();
    void sortGrid(DataGrid* grid);
    void saveLayout(DataGrid* grid, const QString& key);
    void exportList();
    void compactDatabase();
    void openDataBackup();
    void openDataClearing();
    void openExcelImport(const QString& table);
    // A restore replaces the database under the lists (DatabaseUsers).
    void releaseDatabase() override;
    void resumeDatabase() override;
    void reloginFromToolBar();
    void reloginFromMenu();
    void openCodeTree(bool goodsTypes);
    void startCalculator();
    void startTextEditor();
    void openHelpFile(const QString& relativeName);
    void showAbout();
    void printForm(int form);
    void openReportManager();
    void updatePrintSetupButton();
    void tick();

    std::unique_ptr<Ui::MainWindow> m_ui;
    DataModule& m_data;
    // The details go before the list they follow.
    std::unique_ptr<OrderListPane> m_list;
    std::unique_ptr<OrderDetailsPane> m_details;
    std::unique_ptr<OrderOpener> m_orderOpener;
    std::unique_ptr<RepairOpener> m_repairOpener;
    bool m_shown = false;
    bool m_closing = false;
    int m_ibak = 0;
    QDate m_today;
    // The main list's titles of the custom columns as its layout gives them, for a name left blank.
    QHash<QString, QString> m_customTitles;

    QLabel* m_operatorPanel = nullptr;
    QLabel* m_countPanel = nullptr;
    QLabel* m_clockPanel = nullptr;
    QTimer* m_clock = nullptr;
    QToolButton* m_printSetup = nullptr;
    QMenu* m_listMenu = nullptr;
    QMenu* m_detailMenu = nullptr;

    std::unique_ptr<Report> m_report;
    std::unique_ptr<GuiReportViewer> m_guiViewer;
    std::unique_ptr<ReportService> m_reports;

    ProgramStarter m_startProgram;
    UrlOpener m_openUrl;
    ProgramFinder m_findProgram;
};
