#pragma once

#include "data/record_set.h"
#include "goods/goods_catalogue_query.h"
#include "goods/goods_editor_opener.h"

#include <QDialog>

#include <memory>

class CodeListCombo;
class DataModule;
class GuiReportViewer;
class KeyRules;
class QLabel;
class Report;
class ReportService;
class ReportViewer;
struct ReportRequest;

namespace Ui {
class GoodsCatalogueWindow;
}

// The goods catalogue window (TfrmGoodSet, "商品资料管理"): the articles filtered by goods type,
// a search field or brand and "包含已停用", with withdrawn articles in red; the goods editor for
// new and changed articles, deletion, stock receipts and returns, the change of type of several
// articles, printing, the template designer and export.
//
// Entry, from the main window's "商品":
//   GoodsCatalogueWindow::open(data, parent);
//
// F2 to F5 and F8 press their buttons while these are enabled; Esc asks before the window closes.
class GoodsCatalogueWindow : public QDialog, private GoodsEditorOpener {
    Q_OBJECT
public:
    explicit GoodsCatalogueWindow(DataModule& data, QWidget* parent = nullptr);
    ~GoodsCatalogueWindow() override;

    // Shows the window modally, placed as a large window.
    static void open(DataModule& data, QWidget* parent = nullptr);

    // Loads the layout and the goods-type tree with its root chosen, and lists the articles.
    void start();
    // Where previews and the designer show (the real windows unless a test records them).
    void setReportViewer(ReportViewer& viewer);

    GoodsCatalogueFilter filter() const;
    // Lists the articles again by the filters (while a goods-type node is chosen).
    void runQuery();
    RecordSet& goods() { return m_list; }
    qint64 goodsCount() const { return m_count; }

    // The commands of the tool bar and the grid's menu.
    void addGoods();
    void editGoods();
    void deleteGoods();
    void bookStock();
    void changeType();
    void printList();
    void designList();
    void exportList();

private:
    RecordSet* goodsList() override { return &m_list; }
    void reloadGoods(const QString& code) override;

    void setUpWidgets();
    void setUpGrid();
    void setUpCommands();
    void searchTypeChanged();
    void escape();
    bool listEmpty() const;
    // After the list was read again: the row at the same place, or the last one.
    void standOnRow(int row);
    ReportRequest request() const;

    std::unique_ptr<Ui::GoodsCatalogueWindow> m_ui;
    DataModule& m_data;
    RecordSet m_list; // QryTable
    qint64 m_count = 0;
    bool m_started = false;
    CodeListCombo* m_brands = nullptr;
    QLabel* m_countPanel = nullptr;
    QLabel* m_companyPanel = nullptr;

    std::unique_ptr<Report> m_report;
    std::unique_ptr<GuiReportViewer> m_guiViewer;
    std::unique_ptr<ReportService> m_reports;
};
