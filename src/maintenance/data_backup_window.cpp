/*
 * A Qt dialog that binds widgets to DataBackup. Each handler builds a short-lived DataBackup on
 * the same data module, so no state is kept between clicks except the restart flag. Backup and
 * restore release the users' hold on the database around the work. A restore that ends in
 * RestartRequested skips the resume, sets m_restart and accepts, which is what run() returns.
 */
#include "maintenance/data_backup_window.h"

#include "ui_data_backup_window.h"

#include "data/data_module.h"
#include "maintenance/backup_schedule.h"
#include "maintenance/data_backup.h"
#include "maintenance/database_users.h"
#include "maintenance/select_path_dialog.h"
#include "widgets/key_rules.h"
#include "widgets/window_placement.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QRadioButton>

DataBackupWindow::DataBackupWindow(DataModule& data, DatabaseUsers& users, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::DataBackupWindow>()), m_data(data), m_users(users)
{
    m_ui->setupUi(this);
    setWindowTitle(DataBackup::windowCaption());
    m_ui->lblNote->setText(DataBackup::folderNote());
    const QStringList rules = BackupSchedule::ruleCaptions();
    // The button index is the rule value; rules.value gives an empty caption if a choice were
    // missing.
    const QList<QRadioButton*> buttons{m_ui->rbRule0, m_ui->rbRule1, m_ui->rbRule2, m_ui->rbRule3};
    for (int i = 0; i < buttons.size(); ++i)
        buttons.at(i)->setText(rules.value(i));

    // Enter moves on and never starts a backup, so no button looks like the default one.
    for (QPushButton* button : {m_ui->btnBackup, m_ui->btnRestore, m_ui->btnOK, m_ui->btnClose})
        button->setAutoDefault(false);
    // Parented to the dialog, so Qt deletes it together with the window.
    auto* keys = new KeyRules(this);
    keys->setSaveButton(m_ui->btnOK);
    keys->setCancelButton(m_ui->btnClose);
    connect(m_ui->btnBrowse, &QToolButton::clicked, this, &DataBackupWindow::browse);
    connect(m_ui->btnOK, &QPushButton::clicked, this, &DataBackupWindow::saveSettings);
    connect(m_ui->btnBackup, &QPushButton::clicked, this, &DataBackupWindow::backup);
    connect(m_ui->btnRestore, &QPushButton::clicked, this, &DataBackupWindow::restore);
    connect(m_ui->btnClose, &QPushButton::clicked, this, &QDialog::reject);

    DataBackup settings(m_data);
    m_ui->edtPath->setText(settings.storedFolder());
    // An unknown stored value selects no item, as the stored rule then offers nothing either.
    const int rule = settings.storedRule();
    // No button is checked for an unknown value, so chosenRule() would then save Never.
    if (rule >= 0 && rule < buttons.size())
        buttons.at(rule)->setChecked(true);
    m_ui->btnBackup->setFocus();
}

DataBackupWindow::~DataBackupWindow() = default;

bool DataBackupWindow::run(DataModule& data, DatabaseUsers& users, QWidget* parent)
{
    // The window lives on the stack; exec blocks until it closes, so restartRequested() is read
    // after the user is done.
    DataBackupWindow window(data, users, parent);
    WindowPlacement::place(&window, WindowPlacement::Editor, parent);
    window.exec();
    return window.restartRequested();
}

int DataBackupWindow::chosenRule() const
{
    const QList<QRadioButton*> buttons{m_ui->rbRule0, m_ui->rbRule1, m_ui->rbRule2, m_ui->rbRule3};
    for (int i = 0; i < buttons.size(); ++i) {
        if (buttons.at(i)->isChecked())
            return i;
    }
    // With no button checked, the rule saved is 0.
    return BackupSchedule::Never;
}

void DataBackupWindow::browse()
{
    const QString given = m_ui->edtPath->text().trimmed();
    const QString chosen = SelectPathDialog::choose(given, this);
    // The box is only rewritten when the chooser returned something different.
    if (chosen != given)
        m_ui->edtPath->setText(chosen);
}

void DataBackupWindow::saveSettings()
{
    switch (DataBackup(m_data).saveSettings(m_ui->edtPath->text(), chosenRule())) {
    case DataBackup::SaveResult::Saved:
        accept();
        break;
    case DataBackup::SaveResult::FolderDeclined:
        m_ui->edtPath->setFocus();
        break;
    // DataBackup has already shown the message, so the window simply stays open.
    case DataBackup::SaveResult::Failed:
        break;
    }
}

void DataBackupWindow::backup()
{
    // Compacting after the backup needs the database to itself.
    m_users.releaseDatabase();
    DataBackup(m_data).backup(m_ui->edtPath->text(), m_data.today());
    // Runs whatever the outcome of the backup, so the users always get the database back.
    m_users.resumeDatabase();
}

std::optional<QString> DataBackupWindow::askPassword()
{
    QInputDialog prompt(this);
    prompt.setObjectName(QStringLiteral("dlgRestorePassword"));
    prompt.setWindowTitle(DataBackup::passwordCaption());
    prompt.setLabelText(DataBackup::passwordPrompt());
    prompt.setTextEchoMode(QLineEdit::Password);
    prompt.setOkButtonText(QStringLiteral("确定"));
    prompt.setCancelButtonText(QStringLiteral("取消"));
    // Returning nothing on cancel lets checkPassword() tell a cancelled prompt apart from a wrong
    // entry.
    if (prompt.exec() != QDialog::Accepted)
        return std::nullopt;
    return prompt.textValue();
}

QString DataBackupWindow::chooseBackupFile()
{
    QFileDialog dialog(this, QStringLiteral("选择要恢复的备份文件"), m_ui->edtPath->text().trimmed(),
                       DataBackup::restoreFileFilter());
    dialog.setObjectName(QStringLiteral("dlgRestoreFile"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // A cancelled dialog gives an empty string, which restore() treats as nothing chosen.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

void DataBackupWindow::restore()
{
    DataBackup restoring(m_data);
    // The password is asked before anything is released, so a refusal leaves the window and the
    // users as they were.
    if (!restoring.checkPassword(askPassword()))
        return;
    m_users.releaseDatabase();
    m_ui->btnRestore->setEnabled(false);
    setWindowTitle(DataBackup::restoringCaption());
    const QString file = chooseBackupFile();
    // After RestartRequested the program ends, so the button, the title and the users are not
    // restored.
    if (!file.isEmpty() && restoring.restore(file) == DataBackup::RestoreOutcome::RestartRequested) {
        m_restart = true;
        accept();
        return;
    }
    m_ui->btnRestore->setEnabled(true);
    setWindowTitle(DataBackup::idleCaption());
    m_users.resumeDatabase();
}
