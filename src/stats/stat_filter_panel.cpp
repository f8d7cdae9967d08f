/*
 * Builds a statistics member's filter controls into one grid and moves StatValues in and out of
 * them. The constructor lays out the date ranges first, then the month picker, then one control
 * per filter through makeFilter(), then the radio groups starting on a fresh row. m_ranges,
 * m_filters and m_choices keep the member's order, so index i in StatValues belongs to the
 * member's i-th range, filter or choice. setValues() pushes a set of values into the widgets, and
 * values() reads them back in the same shape. Tree buttons call pickFromTree(), which writes the
 * picker's answer into their box.
 */
#include "stats/stat_filter_panel.h"

#include "records/ticked_date_edit.h"
#include "reference/code_list_combo.h"
#include "reference/code_tree_window.h"
#include "stats/stat_member.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

namespace {

// The many boxes of the repair statistics take four to a row; the others three.
int cellsPerRow(const StatMember& member)
{
    return member.filters.size() > 12 ? 4 : 3;
}

// A row of controls without margins, as one cell of the panel.
QWidget* strip(QWidget* parent, const QList<QWidget*>& controls, const QList<int>& stretches = {})
{
    auto* holder = new QWidget(parent);
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);
    for (int i = 0; i < controls.size(); ++i) {
        controls.at(i)->setParent(holder);
        // A missing stretch counts as 0. The date strip passes {0, 1, 0, 1}, so only the two
        // pickers widen.
        layout->addWidget(controls.at(i), stretches.value(i, 0));
    }
    return holder;
}

// Places cells of one or more columns pairs (label, control) row by row.
class CellPlacer {
public:
    CellPlacer(QGridLayout* layout, int perRow) : m_layout(layout), m_perRow(perRow) {}

    void add(QWidget* label, QWidget* control, int cells = 1)
    {
        // A cell that does not fit in what is left of the row moves to the next row. For example,
        // with perRow 3 and m_cell 2, a two-cell date range starts the next row at cell 0.
        if (m_cell + cells > m_perRow)
            newRow();
        if (label)
            m_layout->addWidget(label, m_row, 2 * m_cell, Qt::AlignRight | Qt::AlignVCenter);
        // Cell c uses grid column 2c for its label and the rest of its 2·cells columns for the
        // control; without a label the control takes all of them. A two-cell range at cell 0 puts
        // its label in column 0 and its control across columns 1 to 3.
        m_layout->addWidget(control, m_row, 2 * m_cell + (label ? 1 : 0), 1, 2 * cells - (label ? 1 : 0));
        m_cell += cells;
        // Filling a row wraps at once, so the next add() starts on a fresh row.
        if (m_cell >= m_perRow)
            newRow();
    }
    void newRow()
    {
        // Nothing happens on an empty row, so the explicit call before the radio groups adds no
        // blank row when the filters ended exactly at the end of a row.
        if (m_cell == 0)
            return;
        ++m_row;
        m_cell = 0;
    }

private:
    QGridLayout* m_layout;
    int m_perRow;
    int m_row = 0;
    int m_cell = 0;
};

} // namespace

StatFilterPanel::StatFilterPanel(DataModule& data, const StatMember& member, QWidget* parent)
    : QWidget(parent), m_data(data), m_member(member)
{
    setObjectName(QStringLiteral("pnlFilter"));
    const int perRow = cellsPerRow(member);
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setHorizontalSpacing(4);
    layout->setVerticalSpacing(3);
    // Only the control columns, which are the odd ones, stretch; the label columns keep their
    // natural width.
    for (int cell = 0; cell < perRow; ++cell)
        layout->setColumnStretch(2 * cell + 1, 1);
    CellPlacer cells(layout, perRow);

    for (const StatDateRange& range : member.ranges) {
        Range pickers;
        pickers.from = new TickedDateEdit(this);
        pickers.from->setObjectName(range.fromName);
        pickers.to = new TickedDateEdit(this);
        pickers.to->setObjectName(range.toName);
        auto* until = new QLabel(QStringLiteral("至"), this);
        auto* label = new QLabel(range.label, this);
        label->setBuddy(pickers.from);
        cells.add(label,
                  strip(this, {new QLabel(QStringLiteral("自"), this), pickers.from, until, pickers.to},
                        {0, 1, 0, 1}),
                  2);
        m_ranges << pickers;
    }
    if (member.month) {
        m_month = new QDateEdit(this);
        m_month->setObjectName(member.month->objectName);
        m_month->setDisplayFormat(QStringLiteral("yyyy-MM"));
        m_month->setCalendarPopup(false);
        auto* label = new QLabel(member.month->label, this);
        label->setBuddy(m_month);
        cells.add(label, m_month);
    }

    for (int i = 0; i < member.filters.size(); ++i) {
        auto* label = new QLabel(member.filters.at(i).label, this);
        QWidget* control = makeFilter(i);
        // makeFilter() has already appended this filter's text control. The buddy is therefore the
        // box itself, even when the control returned is a strip holding the box and its button.
        label->setBuddy(m_filters.at(i));
        cells.add(label, control);
    }

    cells.newRow();
    for (const StatChoice& choice : member.choices) {
        auto* box = new QGroupBox(choice.name, this);
        box->setObjectName(choice.objectName);
        auto* boxLayout = new QGridLayout(box);
        boxLayout->setContentsMargins(6, 2, 6, 2);
        auto* group = new QButtonGroup(box);
        for (int item = 0; item < choice.items.size(); ++item) {
            auto* button = new QRadioButton(choice.items.at(item), box);
            button->setObjectName(choice.objectName + QLatin1Char('_') + QString::number(item));
            // The button id equals the item index, which is what values() and setValues() use as
            // the choice.
            group->addButton(button, item);
            // Items fill rows of `columns` each, and qMax keeps a zero or negative value from
            // dividing by zero. With 5 items in 2 columns they land at (0,0), (0,1), (1,0), (1,1)
            // and (2,0).
            boxLayout->addWidget(button, item / qMax(1, choice.columns), item % qMax(1, choice.columns));
        }
        // A group has no separate label and spans two cells.
        cells.add(nullptr, box, qMin(perRow, 2));
        m_choices << group;
    }
}

QWidget* StatFilterPanel::makeFilter(int index)
{
    const StatFilter& filter = m_member.filters.at(index);
    using Control = StatFilter::Control;
    switch (filter.control) {
    case Control::TextBox:
    case Control::TreeText: {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(filter.objectName);
        m_filters << edit;
        // A TreeText filter without a tree gets no button and stays a plain line edit.
        if (filter.control == Control::TextBox || !filter.tree)
            return edit;
        auto* button = new QToolButton(this);
        button->setObjectName(filter.buttonName);
        button->setText(QStringLiteral("…"));
        button->setToolTip(QStringLiteral("选择%1").arg(treeCaption(*filter.tree)));
        button->setFocusPolicy(Qt::NoFocus);
        // The lambda captures the index, not the widget; pickFromTree() looks the edit up again in
        // m_filters.
        connect(button, &QToolButton::clicked, this, [this, index] { pickFromTree(index); });
        return strip(this, {edit, button}, {1, 0});
    }
    case Control::CodeCombo:
    case Control::PickCombo:
    case Control::FixedCombo:
    case Control::FreeCombo: {
        auto* combo = new QComboBox(this);
        combo->setObjectName(filter.objectName);
        // A pick-only box offers its list with a blank first entry, so that no choice means no
        // filter; the others take typed text as well.
        const bool pickOnly = filter.control == Control::PickCombo;
        combo->setEditable(!pickOnly);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setMinimumContentsLength(6);
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        if (filter.control == Control::FixedCombo) {
            combo->addItems(filter.items);
            // A fixed list starts with no item chosen and empty text, so no filter applies until
            // the user picks or types something.
            combo->setCurrentIndex(-1);
            combo->setEditText(QString());
        } else if (!filter.codeType.isEmpty()) {
            CodeListCombo::Options options;
            options.allNames = !filter.distinctList;
            options.blankFirst = pickOnly;
            CodeListCombo::attach(combo, m_data, filter.codeType, options);
        }
        m_filters << combo;
        return combo;
    }
    }
    return nullptr;
}

void StatFilterPanel::pickFromTree(int index)
{
    const StatFilter& filter = m_member.filters.at(index);
    auto* edit = qobject_cast<QLineEdit*>(m_filters.at(index));
    // This returns quietly if the filter's control is not a line edit or the filter has no tree.
    if (!edit || !filter.tree)
        return;
    // The box's current text is passed in as the starting value, and whatever the picker returns
    // replaces it.
    edit->setText(CodeTreeWindow::pick(m_data, *filter.tree, edit->text(), window()));
    edit->setFocus();
}

void StatFilterPanel::setValues(const StatValues& values)
{
    for (int i = 0; i < m_ranges.size(); ++i) {
        const StatValues::Range* range = values.range(i);
        // When the values hold fewer ranges than the panel, the remaining pickers keep what they
        // show.
        if (!range)
            continue;
        m_ranges[i].from->setDate(range->from);
        m_ranges[i].from->setChecked(range->fromTicked);
        m_ranges[i].to->setDate(range->to);
        m_ranges[i].to->setChecked(range->toTicked);
    }
    if (m_month)
        m_month->setDate(values.month);
    for (int i = 0; i < m_filters.size(); ++i) {
        // A missing text entry yields an empty string, which clears the box.
        const QString text = values.texts.value(i);
        if (auto* edit = qobject_cast<QLineEdit*>(m_filters.at(i)))
            edit->setText(text);
        else if (auto* combo = qobject_cast<QComboBox*>(m_filters.at(i)))
            combo->isEditable() ? combo->setEditText(text) : combo->setCurrentIndex(combo->findText(text));
    }
    for (int i = 0; i < m_choices.size(); ++i) {
        // A missing choice entry is 0 and checks the first item. An id with no button leaves the
        // group as it was.
        if (QAbstractButton* button = m_choices.at(i)->button(values.choices.value(i)))
            button->setChecked(true);
    }
}

StatValues StatFilterPanel::values() const
{
    StatValues values;
    for (const Range& range : m_ranges)
        values.ranges << StatValues::Range{range.from->date(), range.to->date(), range.from->isChecked(),
                                           range.to->isChecked()};
    // Without a month picker the month is an invalid QDate.
    values.month = m_month ? m_month->date() : QDate();
    for (QWidget* control : m_filters) {
        if (auto* edit = qobject_cast<QLineEdit*>(control))
            values.texts << edit->text();
        else if (auto* combo = qobject_cast<QComboBox*>(control))
            values.texts << combo->currentText();
        else
            values.texts << QString();
    }
    for (const QButtonGroup* group : m_choices)
        values.choices << qMax(0, group->checkedId());
    return values;
}
