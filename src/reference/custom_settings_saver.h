#pragma once

#include <QString>

class DataModule;
struct CustomSettingsForm;

// "确定" of the custom settings window:
// 1. KeyValue rows 1 to 15 take the form's values (CustomSettingsForm::rows), in one transaction; a
//    table with fewer rows gets the missing ones up to the 16th, the 16th is left as it is.
// 2. Only when that worked: the login state takes the new captions, display formats and reminder
//    period at once, and LoginEvents::customSettingsChanged() tells the open windows (the next
//    statistics and reminders read the period from the login state); the input-method name goes
//    to the login state and to config.ini (Config/CurImeName).
// 3. "当前软件设置更改成功！" (information); the window closes.
// A failed write says savedFailedMessage() (error), rolls back and changes nothing, in memory
// or in config.ini; the window stays open with its input.
class CustomSettingsSaver {
public:
    explicit CustomSettingsSaver(DataModule& data);

    // True when saved (the window closes).
    bool save(const CustomSettingsForm& form);

    static QString savedMessage() { return QStringLiteral("当前软件设置更改成功！"); }
    static QString saveFailedMessage() { return QStringLiteral("保存失败，请检测数据库连接！"); }

private:
    DataModule& m_data;
};
