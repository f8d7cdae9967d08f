/*
 * Keeps a table of list values in step with a type combo box and an optional refresh button,
 * calling a caller-given source for the values. fill resets the table, emits chosen once, sets the
 * value column's header, then appends whatever the source returns. m_started keeps the combo,
 * button and row changes from acting until start() is called; m_filling hides the current-cell
 * changes that the reset and the append cause, so chosen never fires for them. setTypes and
 * setSource are meant to come before start.
 */
#include "widgets/value_list_panel.h"

#include "widgets/value_list_table.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QTableWidget>

ValueListPanel::ValueListPanel(QTableWidget* table, QComboBox* typeChoice, QAbstractButton* refresh,
                               QObject* parent)
    : QObject(parent), m_table(table), m_typeChoice(typeChoice)
{
    table->verticalHeader()->hide();
    // Row height is the font's line height plus 8 pixels, so rows follow the font size.
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 8);
    table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
    table->horizontalHeader()->setStretchLastSection(true);
    // The number column stays a fixed 44 pixels; the value column takes the rest through the
    // stretch set above.
    table->setColumnWidth(0, 44);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setAlternatingRowColors(true);

    connect(table, &QTableWidget::currentCellChanged, this, &ValueListPanel::rowChanged);
    // Before start a type change only moves the combo; nothing is read until start calls fill
    // itself.
    connect(typeChoice, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (m_started)
            fill(index);
    });
    if (refresh)
        connect(refresh, &QAbstractButton::clicked, this, [this] { fill(m_typeChoice->currentIndex()); });
}

void ValueListPanel::setTypes(const QStringList& captions, const QStringList& titles)
{
    {
        // The blocker keeps clear and addItems from emitting currentIndexChanged, so calling
        // setTypes after start does not read values for a passing index.
        const QSignalBlocker block(m_typeChoice);
        m_typeChoice->clear();
        m_typeChoice->addItems(captions);
    }
    m_titles = titles;
    m_table->setHorizontalHeaderLabels({QStringLiteral("序号"), titles.value(0)});
}

void ValueListPanel::start()
{
    // m_started is set first so that later combo and row changes react; the index is then set
    // under a blocker, because otherwise the combo handler would already fill and the fill below
    // would read the values a second time.
    m_started = true;
    {
        const QSignalBlocker block(m_typeChoice);
        m_typeChoice->setCurrentIndex(0);
    }
    fill(0);
}

void ValueListPanel::fill(int listType)
{
    // The reset moves the current cell, and m_filling stops rowChanged from emitting for it;
    // chosen is then emitted once by hand, so the window lists again from the reset state even if
    // reading the values fails below.
    m_filling = true;
    ValueListTable::reset(m_table);
    m_filling = false;
    Q_EMIT chosen();

    // An index outside the titles, such as -1 from an empty combo, leaves the header as it was.
    if (listType >= 0 && listType < m_titles.size())
        m_table->setHorizontalHeaderItem(1, new QTableWidgetItem(m_titles.at(listType)));
    // Without a source an empty list is used, so only the rows of the reset remain; a source that
    // returns nothing ends here with that same table.
    const std::optional<QStringList> values = m_source ? m_source(listType) : QStringList();
    if (!values)
        return;
    m_filling = true;
    ValueListTable::append(m_table, *values);
    m_filling = false;
}

int ValueListPanel::listType() const
{
    return m_typeChoice->currentIndex();
}

std::optional<QString> ValueListPanel::chosenValue() const
{
    const int row = m_table->currentRow();
    // Row 0 and no current row (-1) both give nothing, as does a row without a value item.
    if (row > 0 && m_table->item(row, 1))
        return m_table->item(row, 1)->text();
    return std::nullopt;
}

void ValueListPanel::rowChanged()
{
    // Row changes before start or during fill are ignored; only the user's moves after start emit
    // chosen.
    if (m_started && !m_filling)
        Q_EMIT chosen();
}
