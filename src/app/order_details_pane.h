#pragma once

#include "data/record_set.h"

#include <QObject>
#include <QString>

class DataGrid;
class DataModule;
class DetailLink;

namespace Ui {
class MainWindow;
}

// The details of the main window's current order: its goods lines, return visits and repairs
// in three tabs, and the parts of the current repair. They follow the order list's current row;
// an editor working on a new order or repair pins them to its code until it relinks them.
class OrderDetailsPane : public QObject {
    Q_OBJECT
public:
    enum class Tab { Goods = 0, Visits = 1, Repairs = 2 };

    OrderDetailsPane(Ui::MainWindow& ui, DataModule& data, RecordSet& orders, QObject* parent = nullptr);
    ~OrderDetailsPane() override;

    // The stored layouts and number formats of the three grids.
    void loadLayouts();

    RecordSet& goodsLines() { return m_goodsLines; }
    RecordSet& visits() { return m_visits; }
    RecordSet& repairs() { return m_repairs; }
    RecordSet& parts() { return m_parts; }

    // Opens the details of the order list's current row (closes them without one).
    void follow();
    // Shows the details of an order the list need not show (a new one), the parts closed,
    // until relinkDetails().
    void loadDetailsFor(const QString& orderCode);
    void relinkDetails();
    // Shows the parts of a repair the tab need not show (a new one), until relinkParts().
    void loadPartsFor(const QString& repairCode);
    void relinkParts();
    // Closes every detail list (nothing may still read while rows go or the file is compacted).
    void closeAll();
    // The details stay as they are whatever the list does (the window is closing).
    void stopFollowing();

    // The current order's customer as the repair and return-visit editors show it.
    QString customerInfo() const;

    Tab activeTab() const;
    DataGrid* activeGrid() const;
    RecordSet& activeRecords();
    // The layout key of the active tab's grid: detail1, detail2, detail3.
    QString activeLayoutKey() const;

private:
    void openDetails(const QString& orderCode);
    void closeDetails();

    Ui::MainWindow& m_ui;
    DataModule& m_data;
    RecordSet& m_orders;
    RecordSet m_goodsLines;
    RecordSet m_visits;
    RecordSet m_repairs;
    RecordSet m_parts;
    DetailLink* m_details;
    DetailLink* m_partsLink;
};
