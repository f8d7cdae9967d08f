#pragma once

#include "data/sql_statement.h"

#include <QString>

class RecordSet;

// The parts lines of a repair (t_PJdetail rows) as the repair editors keep them in the opener's
// cached record set.
namespace RepairParts {

// The lines of one repair, in entry order.
SqlStatement ofRepair(const QString& repairCode);
// The names the 配件名称 column offers: the 'pjname' code list.
SqlStatement nameSource();

// A new line under the repair code: one piece at no price, not charged. Returns its row, or -1.
int appendLine(RecordSet& parts, const QString& repairCode);
// Every line takes the repair code (the one the save stores the repair under).
bool setRepairCode(RecordSet& parts, const QString& repairCode);

QString deleteQuestion(const QString& name, const QString& spec);

} // namespace RepairParts
