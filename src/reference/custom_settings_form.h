#pragma once

#include <QString>
#include <QStringList>

struct LoginState;

// What the custom settings window TfrmZDYset ("自定义设置") shows and edits. KeyValue holds the
// values in F_ID order (see CustomSettings); the preferred input method lives in config.ini.
//
// Window layout, for the window that shows this form:
// - the hint "客服信息中的自定义项目，根据你的需要，可以自定义字段名称" / "字符项1--字符项5为文本型;
// 数值项1--
//   数值项3为数值型;  " / "日期项1--日期项3为日期型" (three lines);
// - tab "小数位数": "数    量：" shows quantityDecimals, "单    价：" priceDecimals, "金    额："
// moneyDecimals
//   (spin boxes 0 to 8); the input-method drop-down "默认中文输入法" (InputMethods); "提醒周期："
//   reminderMonths (spin box 1 to 12) "月";
// - tab "自定义项目": the eleven names, "字符项一：" to "字符项五：", "数值项一：" to "数值项三：",
// "日期项一：" to
//   "日期项三：" (at most 255 characters each);
// - buttons "确定" (CustomSettingsSaver::save, then close when it says so) and "关闭" (close, nothing saved).
// Row 12 holds the decimals of unit prices and row 13 those of quantities, so each caption edits the
// row of its own meaning.
struct CustomSettingsForm {
    QStringList names;        // rows 1-11: captions of F_ZF1-F_ZF5, F_SZ1-F_SZ3, F_RQ1-F_RQ3
    int priceDecimals = 2;    // row 12, "单    价："
    int quantityDecimals = 2; // row 13, "数    量："
    int moneyDecimals = 2;    // row 14, "金    额："
    int reminderMonths = 1;   // row 15, "提醒周期："
    QString imeName;          // config.ini Config/CurImeName

    static constexpr int MinDecimals = 0;
    static constexpr int MaxDecimals = 8;
    static constexpr int MinReminderMonths = 1;
    static constexpr int MaxReminderMonths = 12;

    // The settings in memory, as the window shows them on opening.
    static CustomSettingsForm fromLogin(const LoginState& login);
    // The values of KeyValue rows 1 to 15, the numbers brought into their ranges; a missing name is
    // empty text.
    QStringList rows() const;
};
