/*
 * Turns a libpq-style connection string of key=value items into Postgres ConnectionSettings. Items
 * are split on spaces with empty parts dropped, and keys are matched case-insensitively. A
 * repeated key keeps its last value. The host falls back to localhost, while dbname is required.
 * On any failure it writes the reason to error and returns no settings.
 */
#pragma once

#include "data/connection_settings.h"

#include <QString>

#include <optional>

// "host=... port=... user=... dbname=... password=..." as libpq writes it.
inline std::optional<ConnectionSettings> parsePostgres(const QString& text, QString* error)
{
    ConnectionSettings settings;
    settings.engine = ConnectionSettings::Engine::Postgres;
    for (const QString& item : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // With no '=', equals is -1 and left(-1) keeps the whole item as the key. Such an item is
        // then rejected below. For example, "Port=5432" gives key "port" and port 5432.
        const int equals = item.indexOf(QLatin1Char('='));
        const QString key = item.left(equals).trimmed().toLower();
        const QString value = equals < 0 ? QString() : item.mid(equals + 1).trimmed();
        bool ok = true;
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
        // Unknown keys, a port that is not a number (such as "port=abc") and items without '=' all
        // stop the parse here.
        if (!ok || equals < 0) {
            *error = QStringLiteral("cannot read \"%1\" in the connection string").arg(item);
            return std::nullopt;
        }
    }
    if (settings.host.isEmpty())
        settings.host = QStringLiteral("localhost");
    if (settings.databaseName.isEmpty()) {
        *error = QStringLiteral("the connection string names no dbname");
        return std::nullopt;
    }
    return settings;
}
