/*
 * Gives a subcommand its program home, settings and database, writing results to standard output
 * and messages to standard error. config() loads config.ini on first use and keeps it, so
 * connectionSettings() and openDatabase() read the same copy. Every failure goes through report(),
 * which leads the line with the command name.
 */
#include "app/home_command_context.h"

#include "data/ini_file.h"
#include "app/program_home.h"
#include "data/connection_settings.h"
#include "data/database_opener.h"

#include <QTextStream>

HomeCommandContext::HomeCommandContext(const QCommandLineParser& parser, const QString& command,
                                       const QString& home, const QString& delivered, QTextStream& out,
                                       QTextStream& err)
    : m_parser(parser), m_command(command), m_home(home), m_delivered(delivered), m_out(out), m_err(err),
      m_messenger(err)
{
}

bool HomeCommandContext::prepareHome()
{
    // An empty problem text means the home is ready; any other text is reported and the call
    // fails.
    const QString problem = ProgramHome::prepare(m_home, m_delivered);
    if (problem.isEmpty())
        return true;
    report(problem);
    return false;
}

HomeCommandContext::~HomeCommandContext() = default;

IniFile& HomeCommandContext::config()
{
    // The IniFile is kept even when loading fails, so later calls neither retry the load nor warn
    // again.
    if (!m_config) {
        m_config = std::make_unique<IniFile>();
        if (!m_config->load(ProgramHome::configPath(m_home)))
            report(QStringLiteral("配置文件 config.ini 无法读取（%1），已改用默认设置。")
                       .arg(m_config->loadProblem()));
    }
    return *m_config;
}

ConnectionSettings HomeCommandContext::connectionSettings()
{
    return ProgramHome::connectionSettings(config(), m_home);
}

bool HomeCommandContext::openDatabase(Database& db)
{
    QString error;
    const DatabaseOpener::Result result = ProgramHome::openDatabase(db, config(), m_home, &error);
    // Both an existing database and a newly created one count as success; any other result is
    // reported with the opener's error text.
    if (result == DatabaseOpener::Result::Opened || result == DatabaseOpener::Result::Created)
        return true;
    report(QStringLiteral("无法打开数据库：%1").arg(error));
    return false;
}

void HomeCommandContext::print(const QString& line)
{
    m_out << line << Qt::endl;
}

void HomeCommandContext::report(const QString& message)
{
    // With command "corvalin demo" and message M, the line reads "corvalin demo: M".
    m_err << m_command << QStringLiteral(": ") << message << Qt::endl;
}
