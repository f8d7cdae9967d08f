#pragma once

#include <QDialog>

#include <memory>
#include <optional>

class DataModule;
class DatabaseUsers;

namespace Ui {
class DataBackupWindow;
}

// The window "系统备份及恢复" (TFrmDataBack): the backup folder with its browse button, the
// automatic backup rule, and "备份", "恢复", "确定" (keeps the folder and the rule, then closes),
// "关闭". Every question and message comes from DataBackup, in its order.
//
//   if (DataBackupWindow::run(data, users, this))
//       // the user restored and asked for the program to be started again: end it
//
// A restore closes what `users` read before the database is replaced and has them list again
// afterwards.
class DataBackupWindow : public QDialog {
    Q_OBJECT
public:
    DataBackupWindow(DataModule& data, DatabaseUsers& users, QWidget* parent = nullptr);
    ~DataBackupWindow() override;

    // Shows the window modally; true when the program is to end after a restore.
    static bool run(DataModule& data, DatabaseUsers& users, QWidget* parent = nullptr);

    bool restartRequested() const { return m_restart; }

private:
    void browse();
    void saveSettings();
    void backup();
    void restore();
    std::optional<QString> askPassword();
    QString chooseBackupFile();
    int chosenRule() const;

    std::unique_ptr<Ui::DataBackupWindow> m_ui;
    DataModule& m_data;
    DatabaseUsers& m_users;
    bool m_restart = false;
};
