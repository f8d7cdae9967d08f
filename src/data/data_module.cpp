/*
 * Holds the per-session bundle: references to the database, messenger and settings file, and its
 * own login state, services and login events.
 */
#include "data/data_module.h"

#include "data/login_events.h"

#include <QDir>

DataModule::DataModule(Database& db, Messenger& messenger, IniFile& config, const QString& home,
                       const QString& delivered)
    : m_db(db), m_messenger(messenger), m_config(config), m_home(home), m_delivered(delivered),
      m_services(db, messenger, m_login), m_events(std::make_unique<LoginEvents>())
{
}

DataModule::~DataModule() = default;

QString DataModule::templateFolder() const
{
    return templateFolderOf(m_home);
}

QString DataModule::templateFolderOf(const QString& home)
{
    return QDir(home).filePath(QStringLiteral("Qr"));
}

QString DataModule::deliveredTemplateFolder() const
{
    // With a delivered folder, the result is that folder plus "/Qr", which mirrors
    // templateFolderOf for the home.
    return m_delivered.isEmpty() ? QString() : QDir(m_delivered).filePath(QStringLiteral("Qr"));
}
