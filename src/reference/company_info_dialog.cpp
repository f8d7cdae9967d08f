/*
 * Edits the company row in one fixed-size window. setInfo() and info() move the nine values
 * between the boxes and a CompanyInfo, and reload(), clear() and save() tie them to
 * CompanyInfoStore. The first show fills the boxes from the store and then records the window's
 * position; moveEvent() puts the window back there after each move. Double-clicks on the web-site
 * and e-mail boxes arrive through eventFilter() and become links through CompanyLinks, opened by a
 * replaceable UrlOpener.
 */
#include "reference/company_info_dialog.h"

#include "data/data_module.h"
#include "reference/company_info.h"
#include "reference/company_info_store.h"
#include "reference/company_links.h"
#include "ui_company_info_dialog.h"
#include "widgets/key_rules.h"
#include "widgets/window_placement.h"

#include <QDesktopServices>
#include <QEvent>
#include <QLineEdit>
#include <QMoveEvent>
#include <QTimer>

// The default opener is the desktop's; setUrlOpener() can replace it, and an empty opener makes
// double-clicks open nothing.
CompanyInfoDialog::CompanyInfoDialog(DataModule& data, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::CompanyInfoDialog>()), m_data(data),
      m_openUrl([](const QUrl& url) { return QDesktopServices::openUrl(url); })
{
    m_ui->setupUi(this);
    // Fixed at the larger of the layout's hint and the designed size, so no box is cut off and the
    // window cannot be resized.
    setFixedSize(sizeHint().expandedTo(size()));
    // Enter moves on (the profile keeps its own), Esc closes.
    (new KeyRules(this))->setCancelButton(m_ui->btnClose);
    m_ui->edtHomepage->installEventFilter(this);
    m_ui->edtEmail->installEventFilter(this);
    connect(m_ui->btnClear, &QPushButton::clicked, this, &CompanyInfoDialog::clear);
    connect(m_ui->btnReload, &QPushButton::clicked, this, &CompanyInfoDialog::reload);
    connect(m_ui->btnSave, &QPushButton::clicked, this, &CompanyInfoDialog::save);
    connect(m_ui->btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

CompanyInfoDialog::~CompanyInfoDialog() = default;

void CompanyInfoDialog::open(DataModule& data, QWidget* parent)
{
    CompanyInfoDialog dialog(data, parent);
    WindowPlacement::place(&dialog, WindowPlacement::Editor, parent);
    dialog.exec();
}

CompanyInfo CompanyInfoDialog::info() const
{
    const Ui::CompanyInfoDialog& ui = *m_ui;
    CompanyInfo info;
    // edtCode holds the name and edtName the address, matching the F_Code and F_Name columns they
    // are stored in.
    info.name = ui.edtCode->text();
    info.address = ui.edtName->text();
    info.manager = ui.edtManager->text();
    info.phone = ui.edtPhone->text();
    info.handPhone = ui.edtHandPhone->text();
    info.homepage = ui.edtHomepage->text();
    info.email = ui.edtEmail->text();
    info.enroler = ui.edtEnroler->text();
    info.profile = ui.memMem->toPlainText();
    return info;
}

void CompanyInfoDialog::setInfo(const CompanyInfo& info)
{
    Ui::CompanyInfoDialog& ui = *m_ui;
    ui.edtCode->setText(info.name);
    ui.edtName->setText(info.address);
    ui.edtManager->setText(info.manager);
    ui.edtPhone->setText(info.phone);
    ui.edtHandPhone->setText(info.handPhone);
    ui.edtHomepage->setText(info.homepage);
    ui.edtEmail->setText(info.email);
    ui.edtEnroler->setText(info.enroler);
    ui.memMem->setPlainText(info.profile);
}

void CompanyInfoDialog::reload()
{
    // A failed read has said so; the boxes keep what they hold.
    if (const auto stored = CompanyInfoStore(m_data).load())
        setInfo(*stored);
}

void CompanyInfoDialog::clear()
{
    setInfo({});
}

void CompanyInfoDialog::save()
{
    CompanyInfoStore(m_data).save(info());
}

void CompanyInfoDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        reload();
        m_ui->edtCode->setFocus();
        // Pinned once the window system has placed it.
        QTimer::singleShot(0, this, [this] {
            m_pinned = pos();
            m_pinnedSet = true;
        });
    }
}

void CompanyInfoDialog::moveEvent(QMoveEvent* event)
{
    // Moves before pinning, moves that change nothing and the move back itself (already at
    // m_pinned) start no timer; the deferred check tests again in case the window came back
    // meanwhile.
    QDialog::moveEvent(event);
    // Dragged by its title: back to where it was shown, once the move is over.
    if (m_pinnedSet && event->pos() != event->oldPos() && pos() != m_pinned)
        QTimer::singleShot(0, this, [this] {
            if (pos() != m_pinned)
                move(m_pinned);
        });
}

bool CompanyInfoDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == m_ui->edtHomepage)
            openLink(CompanyLinks::webAddress(m_ui->edtHomepage->text()));
        else if (watched == m_ui->edtEmail)
            openLink(CompanyLinks::mailtoLink(m_ui->edtEmail->text()));
    }
    // The base result is returned, so the boxes still get the double-click as well.
    return QDialog::eventFilter(watched, event);
}

void CompanyInfoDialog::openLink(const QString& link)
{
    if (!link.isEmpty() && m_openUrl)
        m_openUrl(QUrl(link));
}
