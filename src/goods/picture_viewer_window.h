#pragma once

#include "goods/picture_viewer_session.h"

#include <QDialog>

#include <functional>
#include <memory>

class Messenger;
class QLabel;
class QMenu;
class QMenuBar;
class QToolBar;

namespace Ui {
class PictureViewerWindow;
}

// The picture viewer (TfrmImageDisp, "图像显示"): the goods editor's picture large, in a black
// scroll box, with "载入", "输出", "清空", the zoom, full screen, "保存" and "取消" in a tool bar,
// the menus "编辑" and "缩放" and the picture's context menu. The window fills the screen's width
// and its height less 30 pixels. What it keeps and returns lives in PictureViewerSession.
//
// Keys, before the controls: Esc leaves full screen (elsewhere it cancels); Space, Backspace and
// "/" go back to the actual size; PgUp and PgDn scroll a page, the arrows a line.
class PictureViewerWindow : public QDialog {
    Q_OBJECT
public:
    // What the editor gets back: the file name (PictureViewerSession::result) and the picture shown
    // when the window closed.
    struct Result {
        QString name;
        GoodsPicture picture;
    };
    // Asks for a file with the filter; the index of the filter chosen goes to `filterIndex`. Empty
    // when the user cancelled.
    using FileChooser = std::function<QString(const QString& filter, int* filterIndex)>;

    PictureViewerWindow(Messenger& messenger, const QString& startName, const GoodsPicture& picture,
                        QWidget* parent = nullptr);
    ~PictureViewerWindow() override;

    // Shows the window modally over the editor, loading the start file first when it names one.
    static Result view(Messenger& messenger, const QString& startName, const GoodsPicture& picture,
                       QWidget* parent = nullptr);

    // The file dialogs of "载入" and "输出" (the real ones unless a test sets its own).
    void setOpenChooser(FileChooser chooser) { m_chooseOpen = std::move(chooser); }
    void setSaveChooser(FileChooser chooser) { m_chooseSave = std::move(chooser); }

    PictureViewerSession& session() { return m_session; }
    bool isFullScreenMode() const { return m_fullScreen; }
    // The widget showing the picture, sized to it times the zoom.
    QWidget* picturePanel() const { return m_panel; }

    void loadPicture();
    void exportPicture();
    void clearPicture();
    void zoomIn();
    void zoomOut();
    void actualSize();
    void setFullScreenMode(bool on);

private:
    void setUpCommands();
    void setUpKeys();
    // Sizes and places the panel by the zoom, and refreshes the actions and the status bar.
    void applyZoom();
    void scroll(Qt::Orientation orientation, int action);
    void escape();

    std::unique_ptr<Ui::PictureViewerWindow> m_ui;
    Messenger& m_messenger;
    PictureViewerSession m_session;
    QMenuBar* m_menuBar = nullptr;
    QToolBar* m_toolBar = nullptr;
    QWidget* m_panel = nullptr;
    QLabel* m_namePanel = nullptr;
    QLabel* m_sizePanel = nullptr;
    QLabel* m_zoomPanel = nullptr;
    QRect m_normalGeometry;
    bool m_fullScreen = false;
    FileChooser m_chooseOpen;
    FileChooser m_chooseSave;
};
