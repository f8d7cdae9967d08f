/*
 * Maps a flat source model onto a designed list of grid columns, where each grid column finds its
 * source column by field name and data, flags and edits pass through that mapping. Source row
 * signals are forwarded one for one. A reset, or any change to the source's columns, becomes a
 * reset here with the mapping resolved again. Sort markers and column descriptions live only in
 * this model. The row colour rule's answer is cached for a single row, and the cache is cleared
 * whenever rows change. A grid column whose field is not found shows nothing and cannot be edited.
 */
#include "widgets/grid_column_proxy.h"

#include "data/number_format.h"
#include "data/record_set.h"
#include "data/sql_value.h"

#include <QBrush>

namespace {

// Only plain integer and floating types count as numbers, so a display format never applies to
// bools or to strings of digits.
bool isNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

// Any alignment other than Centre or Right is drawn on the left; every alignment is centred
// vertically.
Qt::Alignment cellAlignment(GridColumn::Alignment alignment)
{
    switch (alignment) {
    case GridColumn::Alignment::Centre:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    case GridColumn::Alignment::Right:
        return Qt::AlignRight | Qt::AlignVCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

} // namespace

GridColumnProxy::GridColumnProxy(QObject* parent) : QAbstractProxyModel(parent) {}

// Only the connections this proxy made are dropped, so signals from an old source stop before a
// new one is attached.
void GridColumnProxy::disconnectSource()
{
    for (const auto& connection : std::as_const(m_sourceConnections))
        disconnect(connection);
    m_sourceConnections.clear();
}

void GridColumnProxy::setSourceModel(QAbstractItemModel* source)
{
    // The whole switch sits inside one reset, so views never see the new source paired with the
    // old column mapping.
    beginResetModel();
    disconnectSource();
    QAbstractProxyModel::setSourceModel(source);
    m_records = qobject_cast<RecordSet*>(source);
    // Cleared because the new source has not been destroyed; setting m_colourRow to -1 makes the
    // colour rule be asked again.
    m_sourceGone = false;
    m_colourRow = -1;
    if (source) {
        auto& c = m_sourceConnections;
        // A window may destroy its record set before its grid; from then on the grid is empty.
        c << connect(source, &QObject::destroyed, this, [this] {
            beginResetModel();
            m_sourceGone = true;
            m_records = nullptr;
            // Filling with -1 instead of clearing keeps one entry per grid column, so every column
            // maps to nothing while the designed columns and titles remain.
            m_sourceColumns.fill(-1);
            endResetModel();
        });
        c << connect(source, &QAbstractItemModel::dataChanged, this,
                     [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                         // With an invalid index or no columns the widened range could not be
                         // built, so such changes are dropped.
                         if (!topLeft.isValid() || m_columns.isEmpty())
                             return;
                         m_colourRow = -1;
                         // A change in one field may change the colour of the whole row.
                         Q_EMIT dataChanged(index(topLeft.row(), 0),
                                            index(bottomRight.row(), int(m_columns.size()) - 1));
                     });
        c << connect(source, &QAbstractItemModel::rowsAboutToBeInserted, this,
                     [this](const QModelIndex& parent, int first, int last) {
                         // Only top-level rows are forwarded because the proxy is flat; the
                         // matching end call checks the same condition, so begin and end stay
                         // paired.
                         if (!parent.isValid())
                             beginInsertRows(QModelIndex(), first, last);
                     });
        c << connect(source, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex& parent) {
            if (!parent.isValid()) {
                m_colourRow = -1;
                endInsertRows();
            }
        });
        c << connect(source, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                     [this](const QModelIndex& parent, int first, int last) {
                         if (!parent.isValid())
                             beginRemoveRows(QModelIndex(), first, last);
                     });
        c << connect(source, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex& parent) {
            if (!parent.isValid()) {
                m_colourRow = -1;
                endRemoveRows();
            }
        });
        c << connect(source, &QAbstractItemModel::rowsAboutToBeMoved, this,
                     [this](const QModelIndex& from, int first, int last, const QModelIndex& to, int row) {
                         // A move that involves a child parent is ignored in both halves, which
                         // keeps beginMoveRows and endMoveRows paired.
                         if (!from.isValid() && !to.isValid())
                             beginMoveRows(QModelIndex(), first, last, QModelIndex(), row);
                     });
        c << connect(source, &QAbstractItemModel::rowsMoved, this,
                     [this](const QModelIndex& from, int, int, const QModelIndex& to) {
                         if (!from.isValid() && !to.isValid()) {
                             m_colourRow = -1;
                             endMoveRows();
                         }
                     });
        // Shared by resets and column changes: the mapping is resolved again between begin and
        // end, because inserting, removing or moving a source column can shift every field index.
        const auto aboutToReset = [this] { beginResetModel(); };
        const auto reset = [this] {
            m_colourRow = -1;
            resolveColumns();
            endResetModel();
        };
        c << connect(source, &QAbstractItemModel::modelAboutToBeReset, this, aboutToReset);
        c << connect(source, &QAbstractItemModel::modelReset, this, reset);
        // The source's columns decide which grid column shows what: a change there is a reset here.
        c << connect(source, &QAbstractItemModel::columnsAboutToBeInserted, this, aboutToReset);
        c << connect(source, &QAbstractItemModel::columnsInserted, this, reset);
        c << connect(source, &QAbstractItemModel::columnsAboutToBeRemoved, this, aboutToReset);
        c << connect(source, &QAbstractItemModel::columnsRemoved, this, reset);
        c << connect(source, &QAbstractItemModel::columnsAboutToBeMoved, this, aboutToReset);
        c << connect(source, &QAbstractItemModel::columnsMoved, this, reset);
        c << connect(source, &QAbstractItemModel::layoutAboutToBeChanged, this,
                     [this](const QList<QPersistentModelIndex>&, QAbstractItemModel::LayoutChangeHint hint) {
                         // Before the source reorders, each persistent proxy index is saved
                         // alongside a persistent source index for the same row in column 0, which
                         // the source keeps current through the change.
                         Q_EMIT layoutAboutToBeChanged({}, hint);
                         m_layoutProxy = persistentIndexList();
                         m_layoutSource.clear();
                         m_layoutSource.reserve(m_layoutProxy.size());
                         for (const QModelIndex& proxy : std::as_const(m_layoutProxy))
                             m_layoutSource << QPersistentModelIndex(sourceModel()->index(proxy.row(), 0));
                     });
        c << connect(source, &QAbstractItemModel::layoutChanged, this,
                     [this](const QList<QPersistentModelIndex>&, QAbstractItemModel::LayoutChangeHint hint) {
                         // Each saved proxy index is rebuilt on the row its source index ended on,
                         // keeping its grid column, and a row that vanished becomes invalid. For
                         // example, a proxy index at row 2, column 3 whose source row moved to 5
                         // becomes row 5, column 3.
                         QModelIndexList moved;
                         moved.reserve(m_layoutProxy.size());
                         for (int i = 0; i < m_layoutProxy.size(); ++i) {
                             const QPersistentModelIndex& source = m_layoutSource.at(i);
                             moved << (source.isValid() ? index(source.row(), m_layoutProxy.at(i).column())
                                                        : QModelIndex());
                         }
                         changePersistentIndexList(m_layoutProxy, moved);
                         m_layoutProxy.clear();
                         m_layoutSource.clear();
                         m_colourRow = -1;
                         Q_EMIT layoutChanged({}, hint);
                     });
    }
    resolveColumns();
    endResetModel();
}

void GridColumnProxy::resolveColumns()
{
    // Each grid column gets exactly one entry. A record set answers through fieldIndex; any other
    // model is searched for the first header title matching case-insensitively, and the result is
    // -1 when none matches. Two grid columns naming the same field both map to the same source
    // column.
    QAbstractItemModel* source = liveSource();
    m_sourceColumns.clear();
    for (const GridColumn& column : std::as_const(m_columns)) {
        int found = -1;
        if (m_records) {
            found = m_records->fieldIndex(column.fieldName);
        } else if (source) {
            for (int c = 0; c < source->columnCount(); ++c) {
                if (source->headerData(c, Qt::Horizontal)
                        .toString()
                        .compare(column.fieldName, Qt::CaseInsensitive) == 0) {
                    found = c;
                    break;
                }
            }
        }
        m_sourceColumns << found;
    }
}

void GridColumnProxy::setColumns(const QList<GridColumn>& columns)
{
    beginResetModel();
    m_columns = columns;
    m_markers = QList<SortMarker>(columns.size(), SortMarker::None);
    resolveColumns();
    endResetModel();
}

void GridColumnProxy::updateColumn(int column, const GridColumn& description)
{
    if (column < 0 || column >= m_columns.size())
        return;
    // The mapping is resolved again only when the field name changes other than in case, so a
    // change of title or format costs no lookup.
    const bool refield =
        m_columns.at(column).fieldName.compare(description.fieldName, Qt::CaseInsensitive) != 0;
    m_columns[column] = description;
    if (refield)
        resolveColumns();
    // Both the header and the whole column are announced so that the title, format, alignment and
    // flags all redraw.
    Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
    const int rows = rowCount();
    if (rows > 0)
        Q_EMIT dataChanged(index(0, column), index(rows - 1, column));
}

QList<int> GridColumnProxy::columnsOfField(const QString& fieldName) const
{
    QList<int> found;
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns.at(i).fieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            found << i;
    }
    return found;
}

int GridColumnProxy::sourceColumn(int column) const
{
    return m_sourceColumns.value(column, -1);
}

GridColumnProxy::SortMarker GridColumnProxy::sortMarker(int column) const
{
    return m_markers.value(column, SortMarker::None);
}

void GridColumnProxy::setSortMarker(int column, SortMarker marker)
{
    // Out-of-range or unchanged markers emit nothing, so clearSortMarkers signals only the headers
    // that actually change.
    if (column < 0 || column >= m_markers.size() || m_markers.at(column) == marker)
        return;
    m_markers[column] = marker;
    Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
}

void GridColumnProxy::clearSortMarkers()
{
    for (int i = 0; i < m_markers.size(); ++i)
        setSortMarker(i, SortMarker::None);
}

void GridColumnProxy::setRowColourRule(RowColourRule rule)
{
    // A new rule drops the cached colours and redraws every cell, because colours apply to whole
    // rows.
    m_rowColours = std::move(rule);
    m_colourRow = -1;
    const int rows = rowCount();
    if (rows > 0 && !m_columns.isEmpty())
        Q_EMIT dataChanged(index(0, 0), index(rows - 1, int(m_columns.size()) - 1));
}

void GridColumnProxy::setEditable(bool editable)
{
    m_editable = editable;
}

QModelIndex GridColumnProxy::index(int row, int column, const QModelIndex& parent) const
{
    if (parent.isValid() || row < 0 || column < 0 || row >= rowCount() || column >= m_columns.size())
        return {};
    return createIndex(row, column);
}

QModelIndex GridColumnProxy::parent(const QModelIndex&) const
{
    return {};
}

QModelIndex GridColumnProxy::sibling(int row, int column, const QModelIndex&) const
{
    return index(row, column);
}

int GridColumnProxy::rowCount(const QModelIndex& parent) const
{
    // Without a live source there are no rows, but columnCount still reports the designed columns,
    // so the titles sit over an empty grid.
    return parent.isValid() || !liveSource() ? 0 : liveSource()->rowCount();
}

int GridColumnProxy::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

bool GridColumnProxy::hasChildren(const QModelIndex& parent) const
{
    return !parent.isValid() && rowCount() > 0 && !m_columns.isEmpty();
}

// Null, bool and byte-array values give empty text. Numbers use the column's format when it has
// one, dates go through SqlDates, and other floating values print with up to 15 significant
// digits, so 0.1 shows as "0.1".
QString GridColumnProxy::displayText(int column, const QVariant& value) const
{
    // As data() shows a record set's cell: yes/no and pictures show no text.
    if (value.isNull() || value.typeId() == QMetaType::Bool || value.typeId() == QMetaType::QByteArray)
        return {};
    if (column >= 0 && column < m_columns.size() && isNumber(value)
        && !m_columns.at(column).displayFormat.trimmed().isEmpty())
        return NumberFormat::format(value.toDouble(), m_columns.at(column).displayFormat);
    if (value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime)
        return SqlDates::display(value);
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        return QString::number(value.toDouble(), 'g', 15);
    return value.toString();
}

QModelIndex GridColumnProxy::mapToSource(const QModelIndex& proxyIndex) const
{
    if (!proxyIndex.isValid() || !liveSource())
        return {};
    const int column = sourceColumn(proxyIndex.column());
    return column < 0 ? QModelIndex() : sourceModel()->index(proxyIndex.row(), column);
}

QModelIndex GridColumnProxy::mapFromSource(const QModelIndex& sourceIndex) const
{
    if (!sourceIndex.isValid())
        return {};
    // The first grid column showing a source column wins, so a source index maps back to only one
    // of the grid columns that share its field.
    const int column = int(m_sourceColumns.indexOf(sourceIndex.column()));
    return column < 0 ? QModelIndex() : index(sourceIndex.row(), column);
}

// The rule is called once and reused while lookups stay on the same row, so the foreground and
// background of every cell in that row share a single call.
GridColumnProxy::RowColours GridColumnProxy::coloursOf(int row) const
{
    if (row != m_colourRow) {
        m_colourCache = m_rowColours(row);
        m_colourRow = row;
    }
    return m_colourCache;
}

QVariant GridColumnProxy::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.column() >= m_columns.size())
        return {};
    const GridColumn& column = m_columns.at(index.column());
    switch (role) {
    // Alignment and colours come from the grid column, so even cells of an unmapped column are
    // aligned and coloured.
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(cellAlignment(column.alignment));
    case Qt::ForegroundRole:
    case Qt::BackgroundRole: {
        // With no rule, or when the rule leaves a colour invalid, the role falls through to the
        // source's own brush.
        if (!m_rowColours)
            break;
        const RowColours colours = coloursOf(index.row());
        const QColor& colour = role == Qt::ForegroundRole ? colours.text : colours.background;
        if (colour.isValid())
            return QBrush(colour);
        break;
    }
    default:
        break;
    }
    const QModelIndex source = mapToSource(index);
    if (!source.isValid())
        return {};
    if (role == Qt::DisplayRole) {
        // Display text is built from the raw edit value: numbers take the column's format and
        // dates go through SqlDates, while a null or any other value keeps the source's own
        // display text.
        const QVariant value = sourceModel()->data(source, Qt::EditRole);
        if (value.isNull())
            return sourceModel()->data(source, role);
        if (isNumber(value) && !column.displayFormat.trimmed().isEmpty())
            return NumberFormat::format(value.toDouble(), column.displayFormat);
        if (value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime)
            return SqlDates::display(value);
    }
    return sourceModel()->data(source, role);
}

QVariant GridColumnProxy::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical)
        return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
    if (section < 0 || section >= m_columns.size())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return m_columns.at(section).title;
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    case SortMarkerRole:
        return int(m_markers.value(section, SortMarker::None));
    default:
        return {};
    }
}

Qt::ItemFlags GridColumnProxy::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const QModelIndex source = mapToSource(index);
    Qt::ItemFlags flags =
        source.isValid() ? sourceModel()->flags(source) : Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // When the grid is not editable or the column is read-only, both the editing and the checking
    // flags are removed; an unmapped column is only enabled and selectable.
    if (!m_editable || m_columns.at(index.column()).readOnly)
        flags &= ~(Qt::ItemIsEditable | Qt::ItemIsUserCheckable);
    return flags;
}
