#pragma once

#include <QDialog>
#include <QPoint>
#include <QUrl>

#include <functional>
#include <memory>

class DataModule;
struct CompanyInfo;

namespace Ui {
class CompanyInfoDialog;
}

// The shop's own data (TFrmUserInfo, "公司信息"): name, address and contact data on "主要资料",
// legal representative and profile on "其他资料". "重填" empties the boxes, "修改" reads the stored
// data again, "保存" stores what the boxes hold (the window stays open). A double-click on the web
// site or the e-mail address opens it with the desktop's browser or mail program.
//
// Entry, from the main window's Action101:
//   CompanyInfoDialog::open(data, parent);
class CompanyInfoDialog : public QDialog {
    Q_OBJECT
public:
    // Opens a web page or mail link; true when it was opened.
    using UrlOpener = std::function<bool(const QUrl& url)>;

    explicit CompanyInfoDialog(DataModule& data, QWidget* parent = nullptr);
    ~CompanyInfoDialog() override;

    static void open(DataModule& data, QWidget* parent = nullptr);

    void setUrlOpener(UrlOpener opener) { m_openUrl = std::move(opener); }

    CompanyInfo info() const;
    void setInfo(const CompanyInfo& info);
    // "修改": the boxes take the stored data again.
    void reload();
    // "重填"
    void clear();
    // "保存"
    void save();

protected:
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void openLink(const QString& link);

    std::unique_ptr<Ui::CompanyInfoDialog> m_ui;
    DataModule& m_data;
    UrlOpener m_openUrl;
    // Where the window was shown; it stays there (it is not dragged by its title).
    QPoint m_pinned;
    bool m_pinnedSet = false;
    bool m_shown = false;
};
