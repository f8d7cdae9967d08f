#pragma once

#include "data/sql_statement.h"

#include <QString>

class DataServices;
class DetailLink;
class QObject;

class RecordSet;

// The parts lines of a repair (t_PJdetail rows) as the repair editors keep them in the opener's
// cached record set.
namespace RepairParts {

// The lines of one repair, in entry order.
SqlStatement ofRepair(const QString& repairCode);
// The parts lines of a repair not stored yet: none. A new repair never reads lines by the code
// it expects to take, since another workstation may store a repair under that code first.
SqlStatement ofNewRepair();
// Keeps `parts` on the parts of the current repair of `repairs` (F_WXcode); a repair pinned
// with an empty code is a new one, whose parts open empty.
DetailLink* link(RecordSet& repairs, RecordSet& parts, DataServices& services, QObject* parent);
// The names the 配件名称 column offers: the 'pjname' code list.
SqlStatement nameSource();

// A new line under the repair code: one piece at no price, not charged. Returns its row, or -1.
int appendLine(RecordSet& parts, const QString& repairCode);
// The first line the save would write with neither part code nor name, or -1.
int firstEmptyLine(RecordSet& parts);
// Every line takes the repair code (the one the save stores the repair under).
bool setRepairCode(RecordSet& parts, const QString& repairCode);

QString deleteQuestion(const QString& name, const QString& spec);

} // namespace RepairParts
