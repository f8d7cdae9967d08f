/*
 * A table view that shows a source model, usually a RecordSet, through a GridColumnProxy built
 * from designed GridColumns. It keeps the header sections in step with the columns and draws a
 * footer of text or sums under the viewport. It passes the current row both ways between the view
 * and a RecordSet, with m_syncingCurrent stopping the echo. Sums are counted lazily:
 * invalidateSums marks them dirty and queues one refresh, and refreshSums first asks a sum
 * provider and otherwise reads every row and adds the values. Title clicks sort, typing searches
 * by prefix, and a context menu chooses fields or saves the layout.
 */
#include "widgets/data_grid.h"

#include "data/number_format.h"
#include "data/record_set.h"
#include "widgets/data_grid_delegate.h"
#include "widgets/data_grid_footer.h"
#include "widgets/data_grid_header.h"
#include "widgets/data_grid_services.h"
#include "widgets/field_chooser_dialog.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QScopeGuard>
#include <QScrollBar>

#include <algorithm>

namespace {

// Typing within this pause extends the text searched for; after it a new search starts.
constexpr int kSearchPauseMs = 1500;
// Used for any column whose width is zero or less.
constexpr int kDefaultWidth = 80;

bool isMemoField(const QString& fieldName)
{
    // Any field whose lower-cased name contains "mem" counts, so both "F_memo" and "F_Remember"
    // are memo fields.
    return fieldName.toLower().contains(QLatin1String("mem"));
}

} // namespace

// The footer needs m_header, so it is made in the body once the header exists; it stays hidden
// until applyHeader finds a column with a footer.
DataGrid::DataGrid(QWidget* parent)
    : QTableView(parent), m_proxy(new GridColumnProxy(this)), m_header(new DataGridHeader(this)),
      m_footer(nullptr)
{
    setHorizontalHeader(m_header);
    QTableView::setModel(m_proxy);
    m_footer = new DataGridFooter(
        m_header,
        [this](int logical) {
            // A logical column outside the proxy gets an empty, left-aligned cell.
            DataGridFooter::Cell cell;
            if (logical < 0 || logical >= m_proxy->columnCount())
                return cell;
            const GridColumn& column = m_proxy->column(logical);
            cell.alignment = column.alignment == GridColumn::Alignment::Right    ? Qt::AlignRight
                             : column.alignment == GridColumn::Alignment::Centre ? Qt::AlignHCenter
                                                                                 : Qt::AlignLeft;
            // The cell reads m_sums as they stand; the queued refresh from invalidateSums keeps
            // them current. A Sum column that the source lacks shows nothing.
            if (column.footer == GridColumn::Footer::Text)
                cell.text = column.footerValue;
            else if (column.footer == GridColumn::Footer::Sum && m_proxy->sourceColumn(logical) >= 0)
                cell.text = NumberFormat::format(m_sums.value(logical), column.displayFormat);
            return cell;
        },
        this);
    m_footer->setObjectName(QStringLiteral("footer"));
    m_footer->hide();

    // Every row has the same height, so that a long list costs nothing to lay out.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->hide();
    setVerticalScrollMode(ScrollPerPixel);
    setHorizontalScrollMode(ScrollPerPixel);
    // By default the grid is read-only with one selected row; setEditable and setMultiSelect
    // change this.
    setSelectionBehavior(SelectRows);
    setSelectionMode(SingleSelection);
    setEditTriggers(NoEditTriggers);
    setWordWrap(false);
    setTabKeyNavigation(false);
    // Pick lists are looked up by lower-cased field name, and an out-of-range column gets an empty
    // list.
    setItemDelegate(new DataGridDelegate(
        [this](int logical) {
            if (logical < 0 || logical >= m_proxy->columnCount())
                return QStringList();
            return m_pickLists.value(m_proxy->column(logical).fieldName.toLower());
        },
        this));

    connect(m_header, &QHeaderView::sectionClicked, this, &DataGrid::onTitleClicked);
    // The footer repaints on horizontal scroll, so its cells follow the columns.
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, m_footer, qOverload<>(&QWidget::update));
    // Every change to the rows marks the sums dirty.
    connect(m_proxy, &QAbstractItemModel::dataChanged, this, &DataGrid::invalidateSums);
    connect(m_proxy, &QAbstractItemModel::rowsInserted, this, &DataGrid::invalidateSums);
    connect(m_proxy, &QAbstractItemModel::rowsRemoved, this, &DataGrid::invalidateSums);
    connect(m_proxy, &QAbstractItemModel::modelReset, this, [this] {
        // A reset drops the provider's answer, which holds only until the rows are opened again,
        // and it reloads the sort markers from the record set.
        m_sumsProvided = false;
        invalidateSums();
        syncMarkersWithRecordSet();
    });
}

DataGrid::~DataGrid() = default;

void DataGrid::setModel(QAbstractItemModel* model)
{
    // Only the proxy reaches the base view; any other model goes in behind the proxy.
    if (model == m_proxy)
        QTableView::setModel(model);
    else
        setSourceModel(model);
}

void DataGrid::setSourceModel(QAbstractItemModel* model)
{
    // The old connection is dropped so a replaced record set no longer moves this grid.
    if (m_currentConnection)
        disconnect(m_currentConnection);
    m_source = model;
    // For a model that is not a RecordSet, m_records is null and the grid falls back to the
    // generic model calls.
    m_records = qobject_cast<RecordSet*>(model);
    m_proxy->setSourceModel(model);
    if (m_records)
        m_currentConnection =
            connect(m_records, &RecordSet::currentRowChanged, this, &DataGrid::followRecordSet);
    // A record set that already has a current row brings the grid straight to that row.
    if (m_records && m_records->currentRow() >= 0)
        followRecordSet(m_records->currentRow());
}

QAbstractItemModel* DataGrid::sourceModel() const
{
    return m_source;
}

RecordSet* DataGrid::recordSet() const
{
    return m_records;
}

// --- columns

int DataGrid::logicalAt(int position) const
{
    // A position is visual and is mapped to a logical column through the header; an out-of-range
    // position gives -1.
    if (position < 0 || position >= m_proxy->columnCount())
        return -1;
    return m_header->logicalIndex(position);
}

void DataGrid::setColumns(const QList<GridColumn>& columns)
{
    m_proxy->setColumns(columns);
    applyHeader();
}

void DataGrid::applyHeader()
{
    // The header keeps sizes and order across a reset of the same width; start from the columns.
    for (int logical = 0; logical < m_proxy->columnCount(); ++logical) {
        // Each section moves back to its logical place, so after the loop the visual order equals
        // the column order. For example, if logical 0 sits at visual 2, moveSection(2, 0) brings
        // it to the front.
        const int visual = m_header->visualIndex(logical);
        if (visual != logical)
            m_header->moveSection(visual, logical);
    }
    for (int logical = 0; logical < m_proxy->columnCount(); ++logical) {
        const GridColumn& column = m_proxy->column(logical);
        // The section is shown while its width is set, then hidden again when the column is
        // invisible.
        m_header->setSectionHidden(logical, false);
        m_header->resizeSection(logical, column.width > 0 ? column.width : kDefaultWidth);
        m_header->setSectionHidden(logical, !column.visible);
    }
    m_footer->setVisible(hasFooter());
    m_sumsProvided = false; // the footer's fields may have changed
    invalidateSums();
    updateGeometries();
    m_footer->update();
}

QList<GridColumn> DataGrid::columns() const
{
    QList<GridColumn> list;
    // Columns come in visual order, with their current widths.
    for (int position = 0; position < m_proxy->columnCount(); ++position)
        list << gridColumn(position);
    return list;
}

int DataGrid::gridColumnCount() const
{
    return m_proxy->columnCount();
}

GridColumn DataGrid::gridColumn(int position) const
{
    const int logical = logicalAt(position);
    if (logical < 0)
        return {};
    GridColumn column = m_proxy->column(logical);
    // A hidden column keeps its stored width, since its header size is not its real width.
    if (!m_header->isSectionHidden(logical))
        column.width = m_header->sectionSize(logical);
    return column;
}

void DataGrid::setGridColumn(int position, const GridColumn& column)
{
    const int logical = logicalAt(position);
    if (logical < 0)
        return;
    // The same steps as applyHeader, for one column.
    m_proxy->updateColumn(logical, column);
    m_header->setSectionHidden(logical, false);
    m_header->resizeSection(logical, column.width > 0 ? column.width : kDefaultWidth);
    m_header->setSectionHidden(logical, !column.visible);
    m_footer->setVisible(hasFooter());
    m_sumsProvided = false; // the footer's fields may have changed
    invalidateSums();
    updateGeometries();
    m_footer->update();
}

int DataGrid::positionOf(const QString& fieldName) const
{
    // The first visual position whose field matches without regard to letter case; -1 when none
    // does.
    for (int position = 0; position < m_proxy->columnCount(); ++position) {
        if (m_proxy->column(logicalAt(position)).fieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return position;
    }
    return -1;
}

QString DataGrid::fieldName(int position) const
{
    const int logical = logicalAt(position);
    return logical < 0 ? QString() : m_proxy->column(logical).fieldName;
}

void DataGrid::setColumnVisible(int position, bool visible)
{
    const int logical = logicalAt(position);
    if (logical < 0)
        return;
    GridColumn column = m_proxy->column(logical);
    // The current width is saved before hiding, so showing the column again restores it.
    if (!m_header->isSectionHidden(logical))
        column.width = m_header->sectionSize(logical);
    column.visible = visible;
    m_proxy->updateColumn(logical, column);
    m_header->setSectionHidden(logical, !visible);
    // A section shown with no size gets the stored width, or 80 when that is zero or less.
    if (visible && m_header->sectionSize(logical) <= 0)
        m_header->resizeSection(logical, column.width > 0 ? column.width : kDefaultWidth);
    m_footer->update();
}

bool DataGrid::isColumnVisible(int position) const
{
    const int logical = logicalAt(position);
    return logical >= 0 && !m_header->isSectionHidden(logical);
}

bool DataGrid::setDisplayFormat(const QString& fieldName, const QString& format)
{
    // Every column of the field takes the format; false means the grid has no such field.
    const QList<int> found = m_proxy->columnsOfField(fieldName);
    for (int logical : found) {
        GridColumn column = m_proxy->column(logical);
        column.displayFormat = format;
        m_proxy->updateColumn(logical, column);
    }
    m_footer->update();
    return !found.isEmpty();
}

void DataGrid::setPickList(const QString& fieldName, const QStringList& values)
{
    // Keys are lower-cased, so lookups ignore letter case.
    m_pickLists.insert(fieldName.toLower(), values);
}

QStringList DataGrid::pickList(const QString& fieldName) const
{
    return m_pickLists.value(fieldName.toLower());
}

// --- footer

bool DataGrid::hasFooter() const
{
    return std::any_of(m_proxy->columns().cbegin(), m_proxy->columns().cend(),
                       [](const GridColumn& c) { return c.footer != GridColumn::Footer::None; });
}

bool DataGrid::hasSums() const
{
    return std::any_of(m_proxy->columns().cbegin(), m_proxy->columns().cend(),
                       [](const GridColumn& c) { return c.footer == GridColumn::Footer::Sum; });
}

QString DataGrid::footerText(int position)
{
    const int logical = logicalAt(position);
    if (logical < 0)
        return {};
    // Sums are refreshed on the spot, so the caller gets current totals even before the queued
    // refresh has run.
    refreshSums();
    const GridColumn& column = m_proxy->column(logical);
    switch (column.footer) {
    case GridColumn::Footer::Text:
        return column.footerValue;
    case GridColumn::Footer::Sum:
        return m_proxy->sourceColumn(logical) < 0
                   ? QString()
                   : NumberFormat::format(m_sums.value(logical), column.displayFormat);
    default:
        return {};
    }
}

void DataGrid::invalidateSums()
{
    // The dirty mark is always set, but at most one refresh is queued while none is pending. For
    // example, a chunk of 500 inserted rows queues a single recount.
    m_sumsDirty = true;
    if (!hasSums() || m_sumsScheduled)
        return;
    // Edits and chunks come in bursts; the sums are counted once after them.
    m_sumsScheduled = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_sumsScheduled = false;
            refreshSums();
            m_footer->update();
        },
        Qt::QueuedConnection);
}

bool DataGrid::provideSums()
{
    // Rows read meanwhile change no total of a read-only list, so one answer lasts until the
    // rows are opened again.
    if (!m_sumProvider || !m_records || m_records->isFullyLoaded())
        return false;
    QStringList fields;
    QList<int> columns;
    // Only Sum columns backed by a source column are asked for, and columns holds their logical
    // index at the same place as each field.
    for (int logical = 0; logical < m_proxy->columnCount(); ++logical) {
        if (m_proxy->column(logical).footer == GridColumn::Footer::Sum &&
            m_proxy->sourceColumn(logical) >= 0) {
            fields << m_proxy->column(logical).fieldName;
            columns << logical;
        }
    }
    const auto sums = m_sumProvider(fields);
    // An answer without exactly one value per field is discarded, and local counting follows.
    if (!sums || sums->size() != fields.size())
        return false;
    for (int i = 0; i < columns.size(); ++i)
        m_sums[columns.at(i)] = sums->at(i);
    // The provided sums stay in use until a model reset or a column change clears this flag.
    m_sumsProvided = true;
    return true;
}

void DataGrid::refreshSums()
{
    if (!m_sumsDirty)
        return;
    if (m_sumsProvided) {
        m_sumsDirty = false;
        return;
    }
    const int columnCount = m_proxy->columnCount();
    // One zeroed sum per logical column, so columns without a Sum footer read 0.
    m_sums = QList<double>(columnCount, 0.0);
    if (!hasSums() || !m_source) {
        m_sumsDirty = false;
        return;
    }
    if (provideSums()) {
        m_sumsDirty = false;
        return;
    }
    // A sum is over the whole record set, not only the rows read so far.
    if (m_records) {
        // A record set reads all its rows at once; other models are fetched chunk by chunk.
        m_records->fetchAll();
    } else {
        while (m_source->canFetchMore(QModelIndex())) {
            const int before = m_source->rowCount();
            m_source->fetchMore(QModelIndex());
            // The loop stops when a fetch adds no rows, even if canFetchMore still says yes.
            if (m_source->rowCount() == before)
                break;
        }
    }
    m_sumsDirty = false;
    const int rows = m_source->rowCount();
    for (int logical = 0; logical < columnCount; ++logical) {
        const int sourceColumn = m_proxy->sourceColumn(logical);
        if (m_proxy->column(logical).footer != GridColumn::Footer::Sum || sourceColumn < 0)
            continue;
        double sum = 0;
        // Null values and values that do not convert to a number are skipped. For example, 3, "x",
        // NULL and 2.5 sum to 5.5.
        for (int row = 0; row < rows; ++row) {
            const QVariant value = m_records ? m_records->value(row, sourceColumn)
                                             : m_source->index(row, sourceColumn).data(Qt::EditRole);
            bool ok = false;
            const double number = value.toDouble(&ok);
            if (ok && !value.isNull())
                sum += number;
        }
        m_sums[logical] = sum;
    }
}

// --- behaviour

void DataGrid::setRowColourRule(RowColourRule rule)
{
    m_proxy->setRowColourRule(std::move(rule));
}

void DataGrid::setEditable(bool editable)
{
    m_proxy->setEditable(editable);
    // Editing is turned on in both the proxy and the view's triggers, so the two stay in step.
    setEditTriggers(editable ? EditTriggers(DoubleClicked | SelectedClicked | EditKeyPressed | AnyKeyPressed)
                             : NoEditTriggers);
}

bool DataGrid::isEditable() const
{
    return m_proxy->isEditable();
}

void DataGrid::setMultiSelect(bool multi)
{
    setSelectionMode(multi ? ExtendedSelection : SingleSelection);
}

bool DataGrid::isMultiSelect() const
{
    return selectionMode() == ExtendedSelection;
}

QList<int> DataGrid::selectedRows() const
{
    QList<int> rows;
    if (!selectionModel())
        return rows;
    for (const QModelIndex& index : selectionModel()->selectedRows())
        rows << index.row();
    // Rows come in ascending order, whatever order they were selected in.
    std::sort(rows.begin(), rows.end());
    return rows;
}

int DataGrid::currentRow() const
{
    return currentIndex().isValid() ? currentIndex().row() : -1;
}

void DataGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    // A move within the same row emits nothing.
    if (current.row() == previous.row())
        return;
    // A row change that came from the record set (m_syncingCurrent) is not pushed back into it.
    if (m_records && !m_syncingCurrent && current.isValid() && m_records->currentRow() != current.row()) {
        m_syncingCurrent = true;
        m_records->setCurrentRow(current.row());
        m_syncingCurrent = false;
    }
    // Listeners get -1 when no cell is current.
    Q_EMIT currentRowChanged(current.isValid() ? current.row() : -1);
}

void DataGrid::followRecordSet(int row)
{
    // Echoes of the grid's own push, rows the proxy has not loaded yet and the row already current
    // are ignored.
    if (m_syncingCurrent || row < 0 || row >= m_proxy->rowCount() || currentRow() == row)
        return;
    int column = currentIndex().isValid() ? currentIndex().column() : -1;
    // The current column is kept; otherwise the first visible column is used, and with no visible
    // column the grid does not move.
    for (int position = 0; column < 0 && position < m_proxy->columnCount(); ++position) {
        if (isColumnVisible(position))
            column = logicalAt(position);
    }
    if (column < 0)
        return;
    m_syncingCurrent = true;
    setCurrentIndex(m_proxy->index(row, column));
    m_syncingCurrent = false;
}

// --- sorting

DataGrid::SortMarker DataGrid::sortMarker(int position) const
{
    return m_proxy->sortMarker(logicalAt(position));
}

void DataGrid::setSortMarker(int position, SortMarker marker)
{
    m_proxy->setSortMarker(logicalAt(position), marker);
}

void DataGrid::onTitleClicked(int logical)
{
    if (logical < 0 || logical >= m_proxy->columnCount())
        return;
    const QString field = m_proxy->column(logical).fieldName;
    // The signal goes out for every title click, with the visual position, even when no sort
    // follows.
    Q_EMIT titleClicked(m_header->visualIndex(logical), field);
    // Nothing sorts without title sorting turned on, without a source, or with a closed record
    // set.
    if (!m_titleSorting || !m_source || (m_records && !m_records->isOpen()))
        return;
    // The marker toggles: from None or Descending it goes to Ascending, and from Ascending to
    // Descending.
    const bool ascending = m_proxy->sortMarker(logical) != SortMarker::Ascending;
    // The marker is set even on memo columns or columns the source lacks, where no sort follows.
    m_proxy->setSortMarker(logical, ascending ? SortMarker::Ascending : SortMarker::Descending);
    // Memo fields sort nothing; nor does a column the query lacks (it would only drop the order).
    if ((isMemoField(field) && !m_memoColumnsSort) || m_proxy->sourceColumn(logical) < 0)
        return;
    // The sort is by the clicked column alone, as the title's sort text names only that field.
    // A long list must first be read whole, which takes a moment: say so with the cursor.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // The guard restores the cursor on every way out, including an exception thrown while sorting.
    const auto restoreCursor = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
    if (m_records) {
        // A record set sorts by field name; any other model sorts by its source column.
        m_records->setSort({{field, ascending}});
    } else if (const int sourceColumn = m_proxy->sourceColumn(logical); sourceColumn >= 0) {
        m_source->sort(sourceColumn, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    }
}

void DataGrid::applySortText(const QString& text)
{
    // With a record set the rows are re-sorted, but for other models the parsed keys only set the
    // markers.
    const QList<RecordSet::SortKey> keys = RecordSet::parseSortText(text);
    if (m_records) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        m_records->setSort(keys);
        QGuiApplication::restoreOverrideCursor();
    }
    m_proxy->clearSortMarkers();
    for (const RecordSet::SortKey& key : keys) {
        const QList<int> columns = m_proxy->columnsOfField(key.field);
        // A field shown in several columns marks only the first of them.
        if (!columns.isEmpty())
            m_proxy->setSortMarker(columns.first(),
                                   key.ascending ? SortMarker::Ascending : SortMarker::Descending);
    }
}

void DataGrid::syncMarkersWithRecordSet()
{
    // A new query starts unsorted; a re-query keeps its order, and the markers say which.
    if (!m_records)
        return;
    // Called on each model reset, so the markers always match the record set's current keys.
    m_proxy->clearSortMarkers();
    for (const RecordSet::SortKey& key : m_records->sortKeys()) {
        const QList<int> columns = m_proxy->columnsOfField(key.field);
        if (!columns.isEmpty())
            m_proxy->setSortMarker(columns.first(),
                                   key.ascending ? SortMarker::Ascending : SortMarker::Descending);
    }
}

// --- incremental search

void DataGrid::keyboardSearch(const QString& search)
{
    // Empty text or a non-printable first character clears the search.
    if (search.isEmpty() || !search.at(0).isPrint()) {
        m_searchText.clear();
        return;
    }
    // After a pause longer than kSearchPauseMs the typed text starts a new search.
    if (!m_searchClock.isValid() || m_searchClock.elapsed() > kSearchPauseMs)
        m_searchText.clear();
    m_searchClock.start();
    // The search runs in the current column, or in the first visible column when no cell is
    // current.
    int column = currentIndex().isValid() ? currentIndex().column() : -1;
    for (int position = 0; column < 0 && position < m_proxy->columnCount(); ++position) {
        if (isColumnVisible(position))
            column = logicalAt(position);
    }
    if (column < 0)
        return;
    const QString wanted = m_searchText + search;
    const int row = findRowStartingWith(column, wanted);
    // Without a match the text typed so far stays, so the next key refines the last match.
    if (row < 0)
        return;
    m_searchText = wanted;
    const QModelIndex found = m_proxy->index(row, column);
    setCurrentIndex(found);
    scrollTo(found);
}

int DataGrid::findRowStartingWith(int column, const QString& prefix)
{
    // A record set looks through the rows it has not read by the searched column alone, and
    // reads on only as far as the match.
    const int sourceColumn = m_proxy->sourceColumn(column);
    if (m_records && m_proxy->sourceModel() == m_records && sourceColumn >= 0) {
        // readUntil compares the display text, so a match agrees with what the cell shows.
        return m_records->readUntil(sourceColumn, [&](const QVariant& value) {
            return m_proxy->displayText(column, value).startsWith(prefix, Qt::CaseInsensitive);
        });
    }
    int row = 0;
    while (true) {
        const int rows = m_proxy->rowCount();
        // row carries over between fetches, so rows already checked are not checked again.
        for (; row < rows; ++row) {
            if (m_proxy->index(row, column).data().toString().startsWith(prefix, Qt::CaseInsensitive))
                return row;
        }
        if (!m_proxy->canFetchMore(QModelIndex()))
            return -1;
        m_proxy->fetchMore(QModelIndex());
        // Stops when a fetch adds no rows, so the search cannot loop forever.
        if (m_proxy->rowCount() == rows)
            return -1;
    }
}

// --- geometry

void DataGrid::updateGeometries()
{
    // Changing the margins below resizes the viewport, which lands here again.
    if (m_inGeometries)
        return;
    // Setting the viewport margins below calls back into this method; the flag cuts that recursion
    // short.
    m_inGeometries = true;
    QTableView::updateGeometries();
    if (m_footer && !m_footer->isHidden()) {
        const int height = m_footer->sizeHint().height();
        const QMargins margins = viewportMargins();
        // The bottom margin reserves the footer's height under the rows.
        setViewportMargins(margins.left(), margins.top(), margins.right(), height);
        // The base class measured the scroll range against the taller viewport.
        QScrollBar* bar = verticalScrollBar();
        bar->setPageStep(viewport()->height());
        // Without this, the last rows would sit hidden behind the footer.
        bar->setRange(0, qMax(0, verticalHeader()->length() - viewport()->height()));
        const QRect area = viewport()->geometry();
        // The footer sits just below the viewport and spans its width, and raise keeps it above
        // the view's other children.
        m_footer->setGeometry(area.left(), area.bottom() + 1, area.width(), height);
        m_footer->raise();
    }
    m_inGeometries = false;
}

bool DataGrid::commitEdit()
{
    QWidget* editor = QApplication::focusWidget();
    // Returns false when no editor inside the viewport has focus.
    if (!editor || !viewport()->isAncestorOf(editor))
        return false;
    // The focus may sit on a child of the editor, so the loop climbs to the editor widget, the
    // viewport's direct child.
    while (editor->parentWidget() != viewport())
        editor = editor->parentWidget();
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
    return true;
}

QMenu* DataGrid::useStandardMenu(const QString& layoutKey, Database& db, Messenger& messenger,
                                 std::function<bool()> beforeSave)
{
    // The menu is owned by the grid; db and messenger are captured by reference, so they must
    // outlive the grid.
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("gridMenu"));
    QAction* fields = menu->addAction(QStringLiteral("显示字段列表"));
    fields->setObjectName(QStringLiteral("actChooseFields"));
    QAction* store = menu->addAction(QStringLiteral("保存当前设置"));
    store->setObjectName(QStringLiteral("actSaveLayout"));
    connect(fields, &QAction::triggered, this, &DataGrid::chooseFields);
    connect(store, &QAction::triggered, this, [this, layoutKey, &db, &messenger, beforeSave] {
        // A given beforeSave runs first, and returning false skips the save.
        if (!beforeSave || beforeSave())
            DataGridServices::confirmAndSaveLayout(*this, db, messenger, layoutKey);
    });
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, menu,
            [this, menu](const QPoint& at) { menu->exec(viewport()->mapToGlobal(at)); });
    return menu;
}

void DataGrid::chooseFields()
{
    FieldChooserDialog::chooseGridFields(*this, window());
}
