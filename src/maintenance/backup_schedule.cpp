/*
 * Reads and writes the backup rule kept under key "ibak" of section "config". It also decides from
 * a rule and a date whether a backup is due.
 */
#include "maintenance/backup_schedule.h"

#include "data/ini_file.h"

namespace {
const QString kSection = QStringLiteral("config");
const QString kKey = QStringLiteral("ibak");
} // namespace

namespace BackupSchedule {

QStringList ruleCaptions()
{
    return {QStringLiteral("不备份"), QStringLiteral("每次系统关闭备份"), QStringLiteral("每周星期一备份"),
            QStringLiteral("每月一号备份")};
}

bool isDue(int rule, const QDate& today)
{
    switch (rule) {
    case EveryClose:
        return true;
    case Mondays:
        return today.dayOfWeek() == Qt::Monday;
    case FirstOfMonth:
        return today.day() == 1;
    default:
        // Any other rule number is not due.
        return false;
    }
}

int storedRule(const IniFile& config)
{
    return config.intValue(kSection, kKey, Never);
}

bool storeRule(IniFile& config, int rule)
{
    return config.setValue(kSection, kKey, rule);
}

} // namespace BackupSchedule
