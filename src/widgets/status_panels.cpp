/*
 * Makes one framed, sunken label in a status bar, owned by the bar, and returns it so the caller
 * can change its text later.
 */
#include "widgets/status_panels.h"

#include <QLabel>
#include <QStatusBar>

QLabel* StatusPanels::add(QStatusBar* bar, const QString& name, const QString& text, int minimumWidth,
                          int stretch)
{
    auto* label = new QLabel(text, bar);
    label->setObjectName(name);
    label->setFrameShape(QFrame::StyledPanel);
    label->setFrameShadow(QFrame::Sunken);
    label->setMinimumWidth(minimumWidth);
    label->setContentsMargins(4, 0, 4, 0);
    // addWidget places it among the normal status widgets, which a temporary status message can
    // cover.
    bar->addWidget(label, stretch);
    return label;
}
