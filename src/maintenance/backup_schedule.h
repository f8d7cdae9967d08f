#pragma once

#include <QDate>
#include <QStringList>

class IniFile;

// The automatic backup rule `ibak` of config.ini, section "config": whether closing the
// program offers a backup. Its value is the index of the window's "自动备份" choice.
namespace BackupSchedule {

enum Rule { Never = 0, EveryClose = 1, Mondays = 2, FirstOfMonth = 3 };

// The choices in the order of their values: "不备份", "每次系统关闭备份", "每周星期一备份",
// "每月一号备份".
QStringList ruleCaptions();
// True when closing the program on `today` offers a backup under `rule`; an unknown value
// never does.
bool isDue(int rule, const QDate& today);

// The stored rule; 0 when unset.
int storedRule(const IniFile& config);
// Writes the rule at once; false when config.ini could not be written.
bool storeRule(IniFile& config, int rule);

} // namespace BackupSchedule
