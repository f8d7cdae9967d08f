#pragma once

#include <QString>

class QLabel;
class QStatusBar;

// The sunken text panels of a window's status bar (operator, count, clock ...).
namespace StatusPanels {

// Adds a panel with the object name and text; a stretch above 0 lets it take the room left.
QLabel* add(QStatusBar* bar, const QString& name, const QString& text, int minimumWidth, int stretch = 0);

} // namespace StatusPanels
