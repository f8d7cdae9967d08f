/*
 * Drives the connection loop at launch. Each attempt rereads the settings and opens through
 * ProgramHome::openDatabase. On failure it either asks whether to retry (server) or warns and lets
 * the user pick the SQLite folder, which is stored in the config before the next attempt. The
 * splash window is made on its first message, and the caller may take it after success.
 */
#include "app/startup.h"

#include "data/ini_file.h"
#include "app/program_home.h"
#include "app/splash_window.h"
#include "data/database.h"
#include "data/database_opener.h"
#include "data/messenger.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace {
const QString kDialogTitle = QStringLiteral("连接网络数据库");
}

Startup::Startup(Database& db, IniFile& config, const QString& home, Messenger& messenger)
    : m_db(db), m_config(config), m_home(home), m_messenger(messenger), m_chooser(defaultFileChooser())
{
}

Startup::~Startup() = default;

Startup::FileChooser Startup::defaultFileChooser()
{
    return [](QWidget* parent, const QString& startFolder) {
        return QFileDialog::getOpenFileName(parent, kDialogTitle, startFolder,
                                            QStringLiteral("Corvalin数据库 (*.db);;所有文件 (*)"));
    };
}

void Startup::showSplash(const QString& text)
{
    if (!m_showSplash)
        return;
    if (!m_splash) {
        m_splash = std::make_unique<SplashWindow>();
        m_splash->show();
        // Lets the splash paint before the blocking connection attempt that follows.
        QApplication::processEvents();
    }
    m_splash->setMessage(text);
}

std::unique_ptr<SplashWindow> Startup::takeSplash()
{
    // Afterwards this object holds no splash; a later showSplash would make a new one.
    return std::move(m_splash);
}

bool Startup::connect()
{
    for (;;) {
        // Read inside the loop because chooseDatabaseFolder changes `ds` in the config between
        // attempts.
        const ConnectionSettings settings = ProgramHome::connectionSettings(m_config, m_home);
        const bool server = settings.engine == ConnectionSettings::Engine::Postgres;
        showSplash(QStringLiteral("正在连接数据库 ....."));
        QString error;
        const auto result = ProgramHome::openDatabase(m_db, m_config, m_home, &error);
        if (result == DatabaseOpener::Result::Opened || result == DatabaseOpener::Result::Created) {
            showSplash(QStringLiteral("连接成功，正在登录 ..."));
            warnAboutFile();
            return true;
        }
        // The splash is gone while the messages and the file dialog are shown; the next attempt
        // makes a new one.
        m_splash.reset();
        if (server) {
            // The folder dialog means nothing for a server; say what went wrong and offer a retry.
            if (!m_messenger.ask(QStringLiteral("无法连接数据库服务器：\n%1\n\n是否重试？").arg(error)))
                return false;
            continue;
        }
        // Say why before asking for the folder: a shop that sees only a file dialog may well
        // point it at an empty folder and start typing into a new database.
        m_messenger.warning(error + QStringLiteral("\n\n") + chooseFolderHint());
        // Cancelling the dialog, or failing to store the folder, ends the loop with false.
        if (!chooseDatabaseFolder(nullptr, m_config, m_home, m_chooser))
            return false;
    }
}

void Startup::warnAboutFile()
{
    // Read-only comes first, so a read-only file in a network folder gets only that warning.
    if (m_db.isReadOnly())
        m_messenger.warning(readOnlyMessage().arg(QDir::toNativeSeparators(m_db.settings().sqliteFile)));
    else if (m_db.onNetworkFolder())
        m_messenger.warning(networkFolderMessage().arg(QDir::toNativeSeparators(m_db.settings().sqliteFile)));
}

bool Startup::chooseDatabaseFolder(QWidget* parent, IniFile& config, const QString& home, const FileChooser& chooser)
{
    // The dialog opens in the home folder; only the chosen file's folder is stored, and its name
    // is dropped.
    const QString file = chooser(parent, home);
    if (file.isEmpty())
        return false;
    return ProgramHome::storeDatabaseFolder(config, QFileInfo(file).absolutePath());
}
