/*
 * Reads and writes the reminder window's three values in the "set" section of config.ini through
 * IniFile. Day counts are clamped into 1..31 both when read and when written, so stored values
 * always fit the spin edits. load() reads the flag through showsAtStart(), so the window and the
 * main window read it the same way.
 */
#include "stats/reminder_settings.h"

#include "data/ini_file.h"

#include <algorithm>

namespace {

const QString kSection = QStringLiteral("set");
const QString kFlagKey = QStringLiteral("awokeflag");
const QString kDaysKey = QStringLiteral("awokeday");
const QString kRepairDaysKey = QStringLiteral("awokeday1");

} // namespace

int ReminderSettings::clampDays(int days)
{
    return std::clamp(days, MinDays, MaxDays);
}

ReminderSettings ReminderSettings::load(const IniFile& config)
{
    ReminderSettings settings;
    settings.showAtStart = showsAtStart(config);
    // A missing key reads as 0, which clamps to MinDays, so an absent value opens as 1 day.
    settings.installationDays = clampDays(config.intValue(kSection, kDaysKey, 0));
    settings.repairDays = clampDays(config.intValue(kSection, kRepairDaysKey, 0));
    return settings;
}

bool ReminderSettings::save(IniFile& config) const
{
    // Each key is written even when one before it failed, so that as much as possible is kept.
    bool ok = config.setBool(kSection, kFlagKey, showAtStart);
    // The write comes before "&& ok", so a failure on an earlier key cannot skip this one.
    ok = config.setValue(kSection, kDaysKey, clampDays(installationDays)) && ok;
    ok = config.setValue(kSection, kRepairDaysKey, clampDays(repairDays)) && ok;
    return ok;
}

bool ReminderSettings::showsAtStart(const IniFile& config)
{
    return config.boolValue(kSection, kFlagKey, false);
}
