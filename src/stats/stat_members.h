#pragma once

#include "stats/stat_member.h"

#include <QList>
#include <QString>

// The twelve members of the statistics family, in the order of the statistics menu's table.
// A member whose computation is not built yet is listed with its data; isAvailable() is false.
namespace StatMembers {

const QList<StatMember>& all();
// By window name (TfrmSPtotalTj) or grid key (sptotaltj), without regard to letter case.
const StatMember* find(const QString& windowNameOrGridKey);
// By main-window command (Action405).
const StatMember* byAction(const QString& action);

} // namespace StatMembers
