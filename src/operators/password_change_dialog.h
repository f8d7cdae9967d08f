#pragma once

#include "operators/password_change.h"

#include <QDialog>

#include <memory>

class DataModule;

namespace Ui {
class PasswordChangeDialog;
}

// The password change ("更改当前用户密码", TfrmModPass): the logged-in operator types the old
// password and the new one twice.
//
//   PasswordChangeDialog::changePassword(m_data, this);
class PasswordChangeDialog : public QDialog {
    Q_OBJECT
public:
    explicit PasswordChangeDialog(DataModule& data, QWidget* parent = nullptr);
    ~PasswordChangeDialog() override;

    // The main window's "更改密码": shows the dialog modally, centred on the screen.
    static void changePassword(DataModule& data, QWidget* parent = nullptr);

private:
    void submit();

    std::unique_ptr<Ui::PasswordChangeDialog> m_ui;
    PasswordChange m_change;
};
