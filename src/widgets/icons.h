#pragma once

#include <QIcon>

// The pictures of the tool bars, menus and buttons: SVG files in the program's resources
// (src/widgets/icons/), so that they look the same on every desktop whatever icon theme it has.
namespace Icons {

enum class Kind {
    Relogin,
    PrintSetup,
    Add,
    Edit,
    Dispatch,
    Complete,
    Delete,
    Repair,
    Goods,
    Reminder,
    Sort,
    Refresh,
    Close,
    Export,
    Print,
    Find,
    Calculator,
    Notepad,
    Help,
    About,
    Statistics,
    Database,
    Settings,
};

QIcon icon(Kind kind);
// The resource path of the picture, ":/icons/add.svg".
QString path(Kind kind);

} // namespace Icons
