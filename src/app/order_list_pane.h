#pragma once

#include "app/main_list_filter.h"
#include "data/record_set.h"
#include "data/sql_condition.h"

#include <QDate>
#include <QObject>

#include <functional>
#include <optional>

class DataModule;
class QLabel;
class QTimer;
class ValueListPanel;

namespace Ui {
class MainWindow;
}

// The order list of the main window: the filter strip (status, search field, date range,
// "高级查找..."), the value list and the purchase-place tree on the left, the list of orders
// and the count in the status bar. It owns the orders record set; the window's commands and
// the details below read it.
class OrderListPane : public QObject {
    Q_OBJECT
public:
    // The customer query dialog of "高级查找...": its condition, or nothing when cancelled.
    using AdvancedSearch = std::function<std::optional<SqlCondition>()>;

    OrderListPane(Ui::MainWindow& ui, DataModule& data, QLabel* countPanel, QObject* parent = nullptr);
    ~OrderListPane() override;

    // The window's first showing: the date range of the month of `today`, the stored layout,
    // the value list, and the orders.
    void start(const QDate& today);
    bool started() const { return m_started; }

    RecordSet& orders() { return m_orders; }
    const RecordSet& orders() const { return m_orders; }
    MainListFilter currentFilter() const;
    // Rebuilds and runs the list query from the filters.
    void runListQuery();
    // Runs the list query that waits for a pause in typing, if one does.
    void runPendingListQuery();
    // Refills the value list with the list type's values and lists the orders without a value
    // filter.
    void fillValueList(int listType);
    // Orders the list query found (the count panel's number).
    qint64 orderCount() const { return m_orderCount; }

    bool listEmpty() const;
    // A field of the current order.
    QVariant current(const QString& field) const { return m_orders.current(field); }

    // Reads the purchase places again, keeping the chosen one.
    void reloadTree();
    void setAdvancedSearch(AdvancedSearch search) { m_advancedSearch = std::move(search); }

Q_SIGNALS:
    // After each reading of the list, whether it succeeded or not.
    void listed();

private:
    QTimer* m_typingPause = nullptr;
    void loadTree();
    void searchFieldChanged();
    void advancedSearchToggled(bool down);
    void updateCountPanel();

    Ui::MainWindow& m_ui;
    DataModule& m_data;
    QLabel* m_countPanel;
    ValueListPanel* m_values;
    RecordSet m_orders;
    qint64 m_orderCount = 0;
    quint64 m_listing = 0; // readings of the list so far
    bool m_started = false;
    AdvancedSearch m_advancedSearch;
};
