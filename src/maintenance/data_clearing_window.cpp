/*
 * Shows a modal dialog that clears the chosen groups of tables. The constructor makes one check
 * box per caption from DataClearing::groupCaptions(), and each box's position in m_boxes is also
 * its DataClearing::Group value. Ticking a box ticks the groups DataClearing::alsoTicked names for
 * it. OK gathers the ticked positions as groups and passes them to DataClearing::clear. run()
 * shows the dialog and reports whether any clear succeeded while it was open.
 */
#include "maintenance/data_clearing_window.h"

#include "ui_data_clearing_window.h"

#include "maintenance/data_clearing.h"
#include "widgets/key_rules.h"
#include "widgets/window_placement.h"

#include <QCheckBox>

DataClearingWindow::DataClearingWindow(DataModule& data, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::DataClearingWindow>()), m_data(data)
{
    m_ui->setupUi(this);
    setWindowTitle(DataClearing::title());
    m_ui->lblTitle->setText(DataClearing::title());
    QFont title = m_ui->lblTitle->font();
    // Scales the form's own title size, so a 9-point label becomes 13.5 points.
    title.setPointSizeF(title.pointSizeF() * 1.5);
    title.setBold(true);
    m_ui->lblTitle->setFont(title);
    m_ui->lblWarning->setText(DataClearing::warning());

    const QStringList captions = DataClearing::groupCaptions();
    for (int i = 0; i < captions.size(); ++i) {
        auto* box = new QCheckBox(captions.at(i), m_ui->grpTables);
        box->setObjectName(QStringLiteral("CheckBox%1").arg(i + 1));
        // Lays the boxes out two per row: box i goes to row i / 2, column i % 2, so the fifth box
        // (i = 4) starts row 2.
        m_ui->layTables->addWidget(box, i / 2, i % 2);
        m_boxes << box;
    }
    for (int i = 0; i < m_boxes.size(); ++i) {
        connect(m_boxes.at(i), &QCheckBox::toggled, this, [this, i](bool ticked) {
            // Unticking does nothing, so groups ticked along with another stay ticked.
            if (!ticked)
                return;
            // setChecked emits toggled when the state changes, so a group ticked here ticks its
            // own dependents in turn.
            for (DataClearing::Group also : DataClearing::alsoTicked(DataClearing::Group(i)))
                m_boxes.at(also)->setChecked(true);
        });
    }

    // The boxes are made after the form's buttons: Tab goes through them first, as they show.
    QList<QWidget*> order(m_boxes.cbegin(), m_boxes.cend());
    order << m_ui->btnAll << m_ui->btnNone << m_ui->btnOK << m_ui->btnClose;
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));
    // Enter moves on and presses nothing, so no button looks like the default one.
    for (QPushButton* button : {m_ui->btnAll, m_ui->btnNone, m_ui->btnOK, m_ui->btnClose})
        button->setAutoDefault(false);
    auto* keys = new KeyRules(this);
    keys->setCancelButton(m_ui->btnClose);
    // Takes the first box, so there must be at least one caption.
    m_boxes.constFirst()->setFocus();

    connect(m_ui->btnAll, &QPushButton::clicked, this, [this] { tickAll(true); });
    connect(m_ui->btnNone, &QPushButton::clicked, this, [this] { tickAll(false); });
    connect(m_ui->btnOK, &QPushButton::clicked, this, &DataClearingWindow::clear);
    connect(m_ui->btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

DataClearingWindow::~DataClearingWindow() = default;

bool DataClearingWindow::run(DataModule& data, QWidget* parent)
{
    DataClearingWindow window(data, parent);
    WindowPlacement::place(&window, WindowPlacement::Editor, parent);
    window.exec();
    // The flag is set only when a clear succeeds and is never reset, so one success is enough for
    // true.
    return window.m_cleared;
}

void DataClearingWindow::tickAll(bool ticked)
{
    for (QCheckBox* box : std::as_const(m_boxes))
        box->setChecked(ticked);
}

void DataClearingWindow::clear()
{
    QList<DataClearing::Group> ticked;
    for (int i = 0; i < m_boxes.size(); ++i) {
        // Box i maps to Group(i), which holds only while captions come in the same order as the
        // groups.
        if (m_boxes.at(i)->isChecked())
            ticked << DataClearing::Group(i);
    }
    // The window stays open after clearing, so the user can clear more than once.
    if (DataClearing(m_data).clear(ticked))
        m_cleared = true;
}
