#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

// Column names with their values, for an insert or an update.
using SqlValues = QList<QPair<QString, QVariant>>;
