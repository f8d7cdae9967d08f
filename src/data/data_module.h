#pragma once

#include "data/data_services.h"
#include "data/login_state.h"

#include <QDate>
#include <QString>

#include <functional>
#include <memory>

class Database;
class IniFile;
class LoginEvents;
class Messenger;

// What every window receives: the database, the shared services, the settings file, the
// login state and the messenger. Nothing here is global, so a test builds its own.
class DataModule {
public:
    // `delivered`: the folder of the files delivered with the program (templates, help), which
    // the home's own copies take precedence over; empty when there is none.
    DataModule(Database& db, Messenger& messenger, IniFile& config, const QString& home,
               const QString& delivered = {});
    ~DataModule();

    Database& db() { return m_db; }
    Messenger& messenger() { return m_messenger; }
    IniFile& config() { return m_config; }
    DataServices& services() { return m_services; }
    LoginState& login() { return m_login; }
    const LoginState& login() const { return m_login; }
    // Signals of changes to the login state that open windows follow.
    LoginEvents& events() { return *m_events; }

    // The program home: config.ini, Qr/ (report templates), data/ and the help files.
    QString home() const { return m_home; }
    QString templateFolder() const;
    QString deliveredFolder() const { return m_delivered; }
    // The delivered templates; empty when there is no delivered folder.
    QString deliveredTemplateFolder() const;
    // The same folder of any program home (home + "/Qr").
    static QString templateFolderOf(const QString& home);

    // Today's date, as new records and date fields take it; a test sets a clock of its own.
    QDate today() const { return m_clock ? m_clock() : QDate::currentDate(); }
    void setClock(std::function<QDate()> clock) { m_clock = std::move(clock); }

private:
    Database& m_db;
    Messenger& m_messenger;
    IniFile& m_config;
    QString m_home;
    QString m_delivered;
    LoginState m_login;
    DataServices m_services;
    std::function<QDate()> m_clock;
    std::unique_ptr<LoginEvents> m_events;
};
