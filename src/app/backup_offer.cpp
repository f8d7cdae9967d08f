/*
 * Answers whether a backup is due by passing ibak and today to BackupSchedule::isDue.
 */
#include "app/backup_offer.h"

#include "maintenance/backup_schedule.h"

bool BackupOffer::isDue(int ibak, const QDate& today)
{
    return BackupSchedule::isDue(ibak, today);
}
