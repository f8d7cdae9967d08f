#pragma once

#include <QList>
#include <QString>

// One tab of the code list window: a list type of t_code. The tab's object name is "T" + the
// type string, and the type is always taken from the object name without its first letter,
// which is why the special-characters list is stored as "abSheet1" (its tab kept the name
// "TabSheet1"). Readers spell some types in another letter case ("pstype", "fwType"); the
// database compares types without regard to case, and a save in the window rewrites every row
// of the list with the spelling below.
struct CodeListTab {
    QString objectName; // "Tarea"
    QString caption;    // " 区    域 ": the tab's caption, blanks included

    // The list type, "area".
    QString type() const { return typeOfTab(objectName); }
    // The title of the list's name column: the caption without its outer blanks.
    QString columnTitle() const { return caption.trimmed(); }

    static QString typeOfTab(const QString& objectName) { return objectName.mid(1); }

    // Every tab in the window's order. The list "pjtype" (parts types, read by the stock
    // statistics) has no tab: it can only be filled outside the program.
    static const QList<CodeListTab>& all();
};
