/*
 * Parses a libpq-style key=value string into server settings, and formats settings for messages.
 */
#include "data/connection_settings.h"

#include <QStringList>

std::optional<ConnectionSettings> ConnectionSettings::fromPostgresString(const QString& text, QString* error)
{
    ConnectionSettings settings;
    settings.engine = Engine::Postgres;
    // Items are separated by spaces, and empty items from repeated spaces are skipped; for a
    // repeated key, the later value wins.
    for (const QString& item : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const qsizetype equals = item.indexOf(QLatin1Char('='));
        const QString key = item.left(equals).trimmed().toLower();
        const QString value = equals < 0 ? QString() : item.mid(equals + 1).trimmed();
        // A usable item needs a non-empty key before '='. "host" without '=' or "=x" fails, and so
        // does "port=abc" through toInt's ok flag.
        bool ok = equals > 0;
        if (key == QLatin1String("host") || key == QLatin1String("hostaddr"))
            settings.host = value;
        else if (key == QLatin1String("port"))
            settings.port = value.toInt(&ok);
        else if (key == QLatin1String("user"))
            settings.user = value;
        else if (key == QLatin1String("dbname"))
            settings.databaseName = value;
        else if (key == QLatin1String("password"))
            settings.password = value;
        else
            ok = false;
        if (!ok) {
            *error = QStringLiteral("连接串中的“%1”无法识别").arg(item);
            return std::nullopt;
        }
    }
    // The default is applied after parsing, so an explicit host always wins.
    if (settings.host.isEmpty())
        settings.host = QStringLiteral("localhost");
    if (settings.databaseName.isEmpty()) {
        *error = QStringLiteral("连接串没有指定 dbname");
        return std::nullopt;
    }
    return settings;
}

QString ConnectionSettings::location() const
{
    if (engine == Engine::Sqlite)
        return sqliteFile;
    // For example, user pos, host db, port 5432 and dbname shop give "pos@db:5432/shop".
    QString where = QStringLiteral("%1:%2/%3").arg(host).arg(port).arg(databaseName);
    return user.isEmpty() ? where : user + QLatin1Char('@') + where;
}
