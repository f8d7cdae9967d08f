#pragma once

class IniFile;

// The reminder window's settings in config.ini, section "set": "awokeflag" (show the window once
// after every start; CheckBox1 "每次启动弹出提醒窗口"), "awokeday" (days ahead of the installation
// list, rseDate) and "awokeday1" (days ahead of the repair list, rseDate1). The window reads them
// when it opens and writes them on every close; the main window reads the flag after its first show.
struct ReminderSettings {
    static constexpr int MinDays = 1;
    static constexpr int MaxDays = 31;

    bool showAtStart = false;
    int installationDays = MinDays;
    int repairDays = MinDays;

    // A days-ahead value outside 1..31 is brought into it: 0 (the default) shows as 1, 40 as 31.
    static int clampDays(int days);

    // Absent or unreadable values give the defaults.
    static ReminderSettings load(const IniFile& config);
    // False when config.ini could not be written.
    bool save(IniFile& config) const;

    // "awokeflag": whether the main window opens the reminders after its first show.
    static bool showsAtStart(const IniFile& config);
};
