/*
 * Edits the direction cell of a sort row with a combo box of the three choices; any other column
 * gets no editor, so only the direction can change. The editor opens on the cell's current text
 * and writes the chosen text straight back, so the model holds the direction word itself, not an
 * index.
 */
#include "widgets/sort_direction_delegate.h"

#include <QComboBox>

QStringList SortDirectionDelegate::choices()
{
    // The empty choice comes first, so it is index 0: it means the column is no sort key, and it
    // is also where an unknown cell text lands in setEditorData.
    return {QString(), QStringLiteral("升序"), QStringLiteral("降序")};
}

QWidget* SortDirectionDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                             const QModelIndex& index) const
{
    if (index.column() != DirectionColumn)
        return nullptr; // the titles are fixed
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QStringLiteral("cbbDirection"));
    combo->addItems(choices());
    return combo;
}

void SortDirectionDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* combo = static_cast<QComboBox*>(editor);
    // findText gives -1 for text that is not one of the choices; qMax turns that into 0, so such a
    // cell opens on the empty choice rather than on no item.
    combo->setCurrentIndex(qMax(0, combo->findText(index.data().toString())));
}

void SortDirectionDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                         const QModelIndex& index) const
{
    // The text is stored, not the combo index, so the cell reads "", "升序" or "降序" just as
    // choices() spells them.
    model->setData(index, static_cast<QComboBox*>(editor)->currentText());
}
