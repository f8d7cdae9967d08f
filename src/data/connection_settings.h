#pragma once

#include <QString>

#include <optional>

// Where the database lives: one SQLite file, or a PostgreSQL server shared by workstations.
struct ConnectionSettings {
    enum class Engine { Sqlite, Postgres };

    Engine engine = Engine::Sqlite;
    QString sqliteFile; // full path of Merisk.db

    QString host;
    int port = 5432;
    QString databaseName;
    QString user;
    QString password; // empty: libpq's own sources (PGPASSWORD, ~/.pgpass) apply
    QString schema;   // optional search_path, used by tests to keep runs apart

    // A server named as libpq does: "host=127.0.0.1 port=5432 user=postgres dbname=shop"
    // (keys host or hostaddr, port, user, dbname, password; host defaults to localhost). Nothing,
    // with the reason in `error`, when a part cannot be read or dbname is missing.
    static std::optional<ConnectionSettings> fromPostgresString(const QString& text, QString* error);

    // The file, or user@host:port/database, for messages.
    QString location() const;
};
