/*
 * Lets the user choose a direction and a priority for each column of a grid, and turns that choice
 * into a sort text. sortGrid collects each grid column's field name and title, and setColumns
 * shows them as one row each with no direction set. The user cycles directions by double-clicking
 * and reorders rows by dragging or with the up and down buttons. sortText then reads the rows from
 * top to bottom, and the result is handed to the grid's applySortText.
 */
#include "widgets/sort_dialog.h"

#include "widgets/sort_direction_delegate.h"
#include "ui_sort_dialog.h"
#include "widgets/data_grid.h"

#include <QHeaderView>

namespace {

constexpr int kTitleColumn = 0;
// Taken from the delegate, so that the dialog and the delegate work on the same column.
constexpr int kDirectionColumn = SortDirectionDelegate::DirectionColumn;

} // namespace

SortDialog::SortDialog(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::SortDialog>())
{
    m_ui->setupUi(this);
    QTreeWidget* list = m_ui->lstSort;
    list->setItemDelegate(new SortDirectionDelegate(list));
    list->header()->setStretchLastSection(false);
    list->setColumnWidth(kTitleColumn, 150);
    list->setColumnWidth(kDirectionColumn, 159);
    // A double-click switches the direction, so editing starts on a click of the selected cell.
    list->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    // Drags only reorder rows within this list.
    list->setDragDropMode(QAbstractItemView::InternalMove);
    list->setDefaultDropAction(Qt::MoveAction);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    // Rows are moved between rows, never dropped onto one (which would make it a child).
    list->invisibleRootItem()->setFlags(list->invisibleRootItem()->flags() | Qt::ItemIsDropEnabled);

    connect(list, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { cycleDirection(item); });
    connect(m_ui->btnUp, &QPushButton::clicked, this, [this] { moveCurrent(-1); });
    connect(m_ui->btnDown, &QPushButton::clicked, this, [this] { moveCurrent(1); });
    connect(m_ui->btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

SortDialog::~SortDialog() = default;

void SortDialog::setColumns(const QList<QPair<QString, QString>>& columns)
{
    m_columns = columns;
    QTreeWidget* list = m_ui->lstSort;
    list->clear();
    for (const auto& column : columns) {
        // The direction cell starts empty, which leaves the column out of the sort text until a
        // direction is chosen.
        auto* item = new QTreeWidgetItem(list, {column.second, QString()});
        // The items are not drop-enabled, so a dragged row can only land between rows.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsDragEnabled);
    }
    // Making the first row current lets the up and down buttons act straight away.
    if (list->topLevelItemCount() > 0)
        list->setCurrentItem(list->topLevelItem(0));
}

void SortDialog::cycleDirection(QTreeWidgetItem* item)
{
    if (!item)
        return;
    const QString direction = item->text(kDirectionColumn);
    // Cycles from empty to the text that sortText reads as ASC, then to the one it reads as DESC,
    // then back to empty. Any other text also returns to empty.
    if (direction.isEmpty())
        item->setText(kDirectionColumn, QStringLiteral("升序"));
    else if (direction == QStringLiteral("升序"))
        item->setText(kDirectionColumn, QStringLiteral("降序"));
    else
        item->setText(kDirectionColumn, QString());
}

void SortDialog::moveCurrent(int by)
{
    QTreeWidget* list = m_ui->lstSort;
    QTreeWidgetItem* item = list->currentItem();
    if (!item)
        return;
    const int row = list->indexOfTopLevelItem(item);
    const int target = row + by;
    // For example, the top row with by -1 gives target -1, so nothing moves.
    if (row < 0 || target < 0 || target >= list->topLevelItemCount())
        return;
    // Taking the item out clears it as the current item, which is why it is made current again
    // after the insert.
    list->takeTopLevelItem(row);
    list->insertTopLevelItem(target, item);
    list->setCurrentItem(item);
}

QString SortDialog::sortText() const
{
    QString text;
    const QTreeWidget* list = m_ui->lstSort;
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        const QTreeWidgetItem* item = list->topLevelItem(row);
        const QString direction = item->text(kDirectionColumn);
        QString suffix;
        // The row order sets the sort priority. Rows without one of the two direction texts are
        // skipped.
        if (direction == QStringLiteral("升序"))
            suffix = QStringLiteral(" ASC");
        else if (direction == QStringLiteral("降序"))
            suffix = QStringLiteral(" DESC");
        else
            continue;
        const QString title = item->text(kTitleColumn);
        // A title is matched to the first column carrying it, so duplicate titles all map to the
        // first such field. A title that matches no column adds nothing.
        for (const auto& column : m_columns) {
            if (column.second == title) {
                // For example, OrderNo ascending followed by Date descending gives "orderno
                // ASC,date DESC,", with the trailing comma kept.
                text += column.first.toLower() + suffix + QLatin1Char(',');
                break;
            }
        }
    }
    return text;
}

QString SortDialog::sortGrid(DataGrid& grid, QWidget* parent)
{
    QList<QPair<QString, QString>> columns;
    for (int position = 0; position < grid.gridColumnCount(); ++position) {
        const GridColumn column = grid.gridColumn(position);
        columns.append({column.fieldName, column.title});
    }
    // Without a parent, the dialog opens over the grid's window.
    SortDialog dialog(parent ? parent : grid.window());
    dialog.setColumns(columns);
    // Cancelling gives an empty text, which is still passed to applySortText.
    const QString text = dialog.exec() == QDialog::Accepted ? dialog.sortText() : QString();
    grid.applySortText(text);
    return text;
}
