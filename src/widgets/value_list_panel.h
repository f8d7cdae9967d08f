#pragma once

#include <QObject>
#include <QStringList>

#include <functional>
#include <optional>

class QAbstractButton;
class QComboBox;
class QTableWidget;

// The value list beside a list window: a choice of list type (区域, 品牌 ...), a two-column
// table with "0 全部" and the distinct values of that type, and a button that reads them again.
// Choosing a row narrows the list; chosen() tells the window to list again, once when the
// values are read afresh (the list starts again from 全部) and at each row the user chooses,
// never while the values are being added.
//
//   m_values = new ValueListPanel(ui.vleList, ui.cbbListType, ui.Button4, this);
//   m_values->setTypes(captions, titles);
//   m_values->setSource([this](int type) { return RepairListQuery::values(m_data.db(), type); });
//   connect(m_values, &ValueListPanel::chosen, this, &RepairManagerWindow::runQuery);
//   m_values->start(); // once the window's filters are set
class ValueListPanel : public QObject {
    Q_OBJECT
public:
    // The values of a list type; nothing when they could not be read (the source reports why).
    using Source = std::function<std::optional<QStringList>(int listType)>;

    ValueListPanel(QTableWidget* table, QComboBox* typeChoice, QAbstractButton* refresh, QObject* parent);

    // The list types: the captions of the choice and the titles of the value column.
    void setTypes(const QStringList& captions, const QStringList& titles);
    void setSource(Source source) { m_source = std::move(source); }

    // Chooses the first list type and reads its values; from now on the choice and the button
    // read them again.
    void start();
    // Reads the values of the list type afresh.
    void fill(int listType);

    int listType() const;
    // The value chosen; nothing for 全部.
    std::optional<QString> chosenValue() const;

Q_SIGNALS:
    void chosen();

private:
    void rowChanged();

    QTableWidget* m_table;
    QComboBox* m_typeChoice;
    QStringList m_titles;
    Source m_source;
    bool m_started = false;
    bool m_filling = false;
};
