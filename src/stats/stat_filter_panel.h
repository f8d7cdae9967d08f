#pragma once

#include "stats/stat_values.h"

#include <QList>
#include <QWidget>

class DataModule;
class QButtonGroup;
class QDateEdit;
class QGridLayout;
class TickedDateEdit;
struct StatMember;

// The filter panel of a statistics window, built from the member's data: its date ranges or
// month picker, its filter boxes in the order of its table, its radio groups. Every control
// carries the object name the member gives it (dtpFromDate, cbbArea, sbBuyAddress,
// RadioGroup1 ...). Code-list boxes read their list again each time they are entered; the tree
// buttons open the code tree as a picker and put its answer into their box.
class StatFilterPanel : public QWidget {
    Q_OBJECT
public:
    StatFilterPanel(DataModule& data, const StatMember& member, QWidget* parent = nullptr);

    // Shows the values (the window's opening values, or any set a caller wants).
    void setValues(const StatValues& values);
    // What the controls hold now.
    StatValues values() const;

private:
    struct Range {
        TickedDateEdit* from = nullptr;
        TickedDateEdit* to = nullptr;
    };

    QWidget* makeFilter(int index);
    void pickFromTree(int index);

    DataModule& m_data;
    const StatMember& m_member;
    QList<Range> m_ranges;
    QDateEdit* m_month = nullptr;
    QList<QWidget*> m_filters; // one text control per filter: QLineEdit or QComboBox
    QList<QButtonGroup*> m_choices;
};
