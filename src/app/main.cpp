#include "app/command_line.h"
#include "data/ini_file.h"
#include "app/main_window.h"
#include "app/program_home.h"
#include "app/self_test.h"
#include "app/splash_window.h"
#include "app/startup.h"
#include "app/subcommands.h"
#include "app/version.h"
#include "data/data_module.h"
#include "data/database.h"
#include "operators/login_dialog.h"
#include "widgets/gui_messenger.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QStyleFactory>
#include <QTextStream>
#include <QThread>
#include <QTranslator>

#include <cstdio>
#include <memory>

namespace {

int runWindow(int argc, char** argv, const CommandLine::Parsed& parsed, QTextStream& out, QTextStream& err)
{
    QApplication app(argc, argv);
    std::unique_ptr<SelfTest> selfTest;
    if (parsed.selfTest)
        selfTest = std::make_unique<SelfTest>(err);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setFont(QFont(QStringLiteral("WenQuanYi Micro Hei"), 10));
    QApplication::setApplicationName(QStringLiteral("Corvalin"));
    QApplication::setApplicationDisplayName(QStringLiteral("Corvalin"));
    QApplication::setApplicationVersion(QString::fromLatin1(kCorvalinVersion));
    // Qt's own dialogs (file dialogs, message box buttons) speak Chinese like the rest.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    QTranslator qtTranslations;
    if (qtTranslations.load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                            QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslations);

    const QString home = ProgramHome::resolve(parsed.home, QApplication::applicationDirPath());
    const QString delivered = ProgramHome::deliveredFolder(QApplication::applicationDirPath());
    // The delivered templates are copied into the home on first start and after an upgrade;
    // should that fail, printing still finds them where they were delivered.
    const QString problem = ProgramHome::prepare(home, delivered);
    if (!problem.isEmpty())
        qWarning("%s", qUtf8Printable(problem));
    GuiMessenger messenger;
    IniFile config;
    if (!config.load(ProgramHome::configPath(home)))
        messenger.warning(
            QStringLiteral("配置文件 config.ini 无法读取（%1），已改用默认设置。").arg(config.loadProblem()));

    Database db;
    Startup startup(db, config, home, messenger);
    if (selfTest)
        startup.setFileChooser([](QWidget*, const QString&) { return QString(); });
    if (!startup.connect()) {
        if (!selfTest)
            return ExitCode::Success;
        err << QStringLiteral("corvalin: 无法打开数据库 %1")
                   .arg(ProgramHome::connectionSettings(config, home).location())
            << Qt::endl;
        return ExitCode::Failure;
    }

    DataModule data(db, messenger, config, home, delivered);
    SplashWindow* splash = startup.splash();
    if (splash)
        splash->setMessage(QStringLiteral("连接成功，正在登录 ....."));
    MainWindow mainWindow(data);
    if (splash) {
        splash->setMessage(QStringLiteral("连接成功，正在登录 ..."));
        QThread::msleep(20);
        splash->setMessage(QStringLiteral("连接成功，正在登录 ....."));
    }
    startup.takeSplash().reset();
    // Giving up the login, or a fourth wrong password, ends the program.
    if (!LoginDialog::run(data, LoginService::Mode::FirstLogin)) {
        if (!selfTest)
            return ExitCode::Success;
        if (!selfTest->passed())
            return ExitCode::Failure;
        out << QStringLiteral("corvalin: 登录窗口已出现；程序主目录 %1，数据库 %2")
                   .arg(QDir::toNativeSeparators(home), db.settings().location())
            << Qt::endl;
        return ExitCode::Success;
    }
    mainWindow.applyLogin();
    mainWindow.showMaximized();
    return QApplication::exec();
}

} // namespace

int main(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QTextStream out(stdout);
    QTextStream err(stderr);
    CommandLine commandLine(Subcommands::all(), QString::fromLatin1(kCorvalinVersion), out, err);
    const CommandLine::Parsed parsed = commandLine.parse(arguments);
    switch (parsed.action) {
    case CommandLine::Action::Exit:
        return parsed.exitCode;
    case CommandLine::Action::RunSubcommand: {
        // No window and no display: a subcommand runs from a terminal, cron or a script. One that
        // lays out pages needs fonts, which come with a GUI application; the offscreen platform
        // gives one without a display. Qt reads no options of its own from a subcommand's line.
        int appArgc = 1;
        std::unique_ptr<QCoreApplication> app;
        if (commandLine.paints(parsed)) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
            app = std::make_unique<QGuiApplication>(appArgc, argv);
        } else {
            app = std::make_unique<QCoreApplication>(appArgc, argv);
        }
        QCoreApplication::setApplicationName(QStringLiteral("Corvalin"));
        QCoreApplication::setApplicationVersion(QString::fromLatin1(kCorvalinVersion));
        return commandLine.run(parsed, QCoreApplication::applicationDirPath());
    }
    case CommandLine::Action::StartWindow:
        break;
    }
    return runWindow(argc, argv, parsed, out, err);
}
