/*
 * Lets the user pick a folder from a directory tree, with a drive list for jumping between the
 * file system's root and mounted volumes under /media, /mnt or /run/media. Selecting a folder in
 * the tree writes its path into the path box, and choosing a drive shows that root; showFolder()
 * moves the tree, the path box and the drive list together. choose() runs the dialog modally and
 * returns the path box's text, or the given folder when the dialog is cancelled.
 */
#include "maintenance/select_path_dialog.h"

#include "ui_select_path_dialog.h"

#include "widgets/window_placement.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QStorageInfo>

namespace {

// The roots a shop may back up to: the file system's root, then removable and other mounted
// volumes, which live under /media, /mnt or /run/media.
QStringList driveRoots()
{
    QStringList roots{QDir::rootPath()};
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        const QString root = volume.rootPath();
        // Volumes that are invalid, not ready or already listed, such as the root itself, are
        // skipped.
        if (!volume.isValid() || !volume.isReady() || roots.contains(root))
            continue;
        for (const char* place : {"/media/", "/mnt/", "/run/media/"}) {
            if (root.startsWith(QLatin1String(place)))
                roots << root;
        }
    }
    return roots;
}

} // namespace

SelectPathDialog::SelectPathDialog(const QString& folder, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::SelectPathDialog>()), m_folders(new QFileSystemModel(this))
{
    m_ui->setupUi(this);
    // The tree lists directories only, without the . and .. entries.
    m_folders->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    m_folders->setRootPath(QDir::rootPath());
    m_ui->tvFolders->setModel(m_folders);
    // Only the name column of the tree stays visible.
    for (int column = 1; column < m_folders->columnCount(); ++column)
        m_ui->tvFolders->hideColumn(column);
    for (const QString& root : driveRoots())
        m_ui->cbbDrive->addItem(QDir::toNativeSeparators(root), root);

    connect(m_ui->tvFolders->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid())
                    m_ui->edtPath->setText(QDir::toNativeSeparators(m_folders->filePath(current)));
            });
    // activated fires only when the user makes a choice, so the setCurrentIndex call in
    // showFolder() does not call back into it.
    connect(m_ui->cbbDrive, &QComboBox::activated, this,
            [this](int index) { showFolder(m_ui->cbbDrive->itemData(index).toString()); });
    connect(m_ui->btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    const QString given = folder.trimmed();
    showFolder(!given.isEmpty() && QFileInfo(given).isDir() ? given : QDir::homePath());
}

SelectPathDialog::~SelectPathDialog() = default;

QString SelectPathDialog::choose(const QString& folder, QWidget* parent)
{
    SelectPathDialog dialog(folder, parent);
    WindowPlacement::place(&dialog, WindowPlacement::Editor, parent);
    if (dialog.exec() != QDialog::Accepted)
        return folder;
    return dialog.path();
}

QString SelectPathDialog::path() const
{
    return m_ui->edtPath->text().trimmed();
}

void SelectPathDialog::showFolder(const QString& folder)
{
    const QModelIndex index = m_folders->index(QDir(folder).absolutePath());
    // A folder the model cannot find leaves the tree, the path box and the drive list unchanged.
    if (!index.isValid())
        return;
    m_ui->tvFolders->setCurrentIndex(index);
    m_ui->tvFolders->scrollTo(index, QAbstractItemView::PositionAtCenter);
    m_ui->tvFolders->expand(index);
    m_ui->edtPath->setText(QDir::toNativeSeparators(QDir(folder).absolutePath()));
    // The drive holding the folder, the deepest root that contains it.
    int drive = 0;
    // The search starts from item 0, the file system root, and the longest matching root wins: for
    // /media/usb/backup with roots "/" and "/media/usb", "/media/usb" is chosen.
    for (int i = 0; i < m_ui->cbbDrive->count(); ++i) {
        const QString root = m_ui->cbbDrive->itemData(i).toString();
        if (QDir(folder).absolutePath().startsWith(root) &&
            root.size() > m_ui->cbbDrive->itemData(drive).toString().size())
            drive = i;
    }
    m_ui->cbbDrive->setCurrentIndex(drive);
}
