#pragma once

#include <QString>
#include <QStringList>

// The input methods the custom settings window offers in its drop-down "默认中文输入法". On Linux the
// input method is chosen per desktop session by its framework, so the list holds what a running
// framework tells: the engines of ibus ("ibus list-engine"), or those of fcitx5 (its D-Bus
// controller, asked only when "fcitx5-remote" finds it running). Keyboard layouts are left out.
// Each entry reads "name - description" where the framework gives both ("libpinyin - Intelligent
// Pinyin"), the framework's name alone otherwise. Nothing found leaves only the stored value.
namespace InputMethods {

// Each framework program gets this long before it is given up.
constexpr int DefaultTimeoutMs = 1000;

// Runs the frameworks' programs, found in `folders` (the PATH when empty); empty when none runs.
QStringList discover(int timeoutMs = DefaultTimeoutMs, const QStringList& folders = {});

// The drop-down's items: the stored name first when it is not blank and not among the discovered
// ones, then the discovered ones. The drop-down shows the stored name as its text.
QStringList choices(const QString& stored, const QStringList& discovered);

// The output of "ibus list-engine": indented "name - description" lines under "language:" lines.
QStringList parseIbusEngines(const QString& output);
// The reply of org.fcitx.Fcitx.Controller1.AvailableInputMethods as gdbus prints it: tuples whose
// first two strings are the unique name and the description.
QStringList parseFcitxInputMethods(const QString& output);

} // namespace InputMethods
