#pragma once

#include <QDialog>

#include <memory>

class QFileSystemModel;

namespace Ui {
class SelectPathDialog;
}

// The folder dialog "选择文件路径" (TDlgSelectPath) of the backup window: a drive list (the file
// system's root and the mounted volumes, such as a USB stick), a folder tree and the chosen path
// under "路径名：". It opens on the given folder when that folder exists.
//
//   const QString folder = SelectPathDialog::choose(box.text().trimmed(), this);
// gives the folder shown when "确定" is pressed (trimmed), or the given one unchanged when the
// dialog is cancelled.
class SelectPathDialog : public QDialog {
    Q_OBJECT
public:
    explicit SelectPathDialog(const QString& folder, QWidget* parent = nullptr);
    ~SelectPathDialog() override;

    static QString choose(const QString& folder, QWidget* parent = nullptr);

    QString path() const;

private:
    void showFolder(const QString& folder);

    std::unique_ptr<Ui::SelectPathDialog> m_ui;
    QFileSystemModel* m_folders;
};
