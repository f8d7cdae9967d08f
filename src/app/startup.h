#pragma once

#include <QString>

#include <functional>
#include <memory>

class Database;
class IniFile;
class Messenger;
class QWidget;
class SplashWindow;

// Brings the program from launch to an open database: reads where the database is, opens it
// (creating an empty one on first start in the default folder), and when that fails asks for
// the folder again until one works or the user gives up.
class Startup {
public:
    // Shows the "连接网络数据库" file dialog; returns the chosen file, empty when cancelled.
    using FileChooser = std::function<QString(QWidget* parent, const QString& startFolder)>;

    Startup(Database& db, IniFile& config, const QString& home, Messenger& messenger);
    ~Startup();

    void setFileChooser(FileChooser chooser) { m_chooser = std::move(chooser); }
    // Show the splash window (off in tests that only check the connection).
    void setShowSplash(bool show) { m_showSplash = show; }

    // Runs the connection attempt; false when the user cancelled (the program then ends).
    bool connect();

    SplashWindow* splash() const { return m_splash.get(); }
    std::unique_ptr<SplashWindow> takeSplash();

    // The "连接网络数据库" command: stores the folder of a chosen file in `ds`; the open
    // connection is not touched, so the new folder takes effect at the next start.
    static bool chooseDatabaseFolder(QWidget* parent, IniFile& config, const QString& home,
                                     const FileChooser& chooser = defaultFileChooser());
    static FileChooser defaultFileChooser();

    // Shown before the folder dialog, below the reason the database did not open.
    static QString chooseFolderHint()
    {
        return QStringLiteral("请在接下来的窗口中选择数据库文件 Merisk.db 所在的文件夹。");
    }
    static QString readOnlyMessage()
    {
        return QStringLiteral("数据库文件 %1 是只读的：可以查看数据，但不能保存任何修改。\n"
                              "请检查文件及其所在文件夹的写入权限。");
    }
    static QString networkFolderMessage()
    {
        return QStringLiteral("数据库文件 %1 位于网络文件夹中。\n"
                              "多台电脑同时使用同一个数据库文件并不安全，数据可能损坏；"
                              "多个工作站请使用 PostgreSQL 数据库服务器模式（见说明文件 README 中“Using a "
                              "PostgreSQL server”一节）。");
    }

private:
    void showSplash(const QString& text);
    // The warnings an opened file deserves: read-only, or in a network folder.
    void warnAboutFile();

    Database& m_db;
    IniFile& m_config;
    QString m_home;
    Messenger& m_messenger;
    FileChooser m_chooser;
    bool m_showSplash = true;
    std::unique_ptr<SplashWindow> m_splash;
};
