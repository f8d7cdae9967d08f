/*
 * Turns each icon kind into an SVG picture from the ":/icons/" resource and renders it into a
 * multi-size QIcon. fileName gives the base name of a kind, path wraps it in a resource path, and
 * icon registers the resource on its first call before drawing the picture at four square sizes.
 */
#include "widgets/icons.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

// The resource lives in a static library: its registration must be asked for by name.
static void registerIconResources()
{
    // Registers the compiled resource named icons, after which the ":/icons/..." paths resolve.
    Q_INIT_RESOURCE(icons);
}

namespace {

QString fileName(Icons::Kind kind)
{
    using Kind = Icons::Kind;
    switch (kind) {
    case Kind::Relogin:
        return QStringLiteral("relogin");
    case Kind::PrintSetup:
        return QStringLiteral("print-setup");
    case Kind::Add:
        return QStringLiteral("add");
    case Kind::Edit:
        return QStringLiteral("edit");
    case Kind::Dispatch:
        return QStringLiteral("dispatch");
    case Kind::Complete:
        return QStringLiteral("complete");
    case Kind::Delete:
        return QStringLiteral("delete");
    case Kind::Repair:
        return QStringLiteral("repair");
    case Kind::Goods:
        return QStringLiteral("goods");
    case Kind::Reminder:
        return QStringLiteral("reminder");
    case Kind::Sort:
        return QStringLiteral("sort");
    case Kind::Refresh:
        return QStringLiteral("refresh");
    case Kind::Close:
        return QStringLiteral("close");
    case Kind::Export:
        return QStringLiteral("export");
    case Kind::Print:
        return QStringLiteral("print");
    case Kind::Find:
        return QStringLiteral("find");
    case Kind::Calculator:
        return QStringLiteral("calculator");
    case Kind::Notepad:
        return QStringLiteral("notepad");
    case Kind::Help:
        return QStringLiteral("help");
    case Kind::About:
        return QStringLiteral("about");
    case Kind::Statistics:
        return QStringLiteral("statistics");
    case Kind::Database:
        return QStringLiteral("database");
    case Kind::Settings:
        return QStringLiteral("settings");
    }
    // Reached only for a value outside the enum, which makes path give ":/icons/.svg".
    return {};
}

} // namespace

QString Icons::path(Kind kind)
{
    // For example, Kind::PrintSetup gives ":/icons/print-setup.svg".
    return QStringLiteral(":/icons/%1.svg").arg(fileName(kind));
}

// Drawn at the sizes tool bars, menus and buttons ask for, without depending on an SVG icon
// plug-in being installed.
QIcon Icons::icon(Kind kind)
{
    // The comma expression registers the resource once, on the first icon asked for, because a
    // function-local static is initialised once. Calling path alone does not register anything.
    static const bool registered = (registerIconResources(), true);
    Q_UNUSED(registered);
    // One renderer serves all four sizes.
    QSvgRenderer renderer(path(kind));
    QIcon result;
    for (int size : {16, 24, 32, 48}) {
        QPixmap pixmap(size, size);
        // The pixels of a new pixmap are undefined, so without this fill the areas the picture
        // leaves uncovered would show stray content.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        renderer.render(&painter);
        // The painter must be ended before the pixmap is handed to the icon, so that the drawing
        // is complete.
        painter.end();
        result.addPixmap(pixmap);
    }
    return result;
}
