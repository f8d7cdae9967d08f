/*
 * Shows a goods picture in a modal window with a black scroll box, a menu bar, a tool bar, a
 * context menu and status panels. All of these are driven by the same QAction objects.
 * PictureCanvas draws the session's image stretched over its own rectangle, and applyZoom sizes
 * that canvas to the picture times the zoom, so each command that changes the picture or the level
 * ends by calling applyZoom. The window keeps no picture of its own: the picture, the zoom and the
 * status texts all come from m_session, and view() returns the session's result and picture once
 * exec() ends.
 */
#include "goods/picture_viewer_window.h"

#include "ui_picture_viewer_window.h"

#include "data/messenger.h"
#include "widgets/key_rules.h"
#include "widgets/status_panels.h"

#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QToolBar>

namespace {

// The picture stretched over the whole widget. It paints only what is exposed, so a picture at
// ten times its size costs no more than the screen it covers.
class PictureCanvas : public QWidget {
public:
    explicit PictureCanvas(const PictureViewerSession& session, QWidget* parent)
        : QWidget(parent), m_session(session)
    {
        setObjectName(QStringLiteral("Image1"));
        // Tells Qt the canvas paints every exposed pixel itself, so nothing is erased first. The
        // black fill in paintEvent keeps that promise even when the image is null.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.fillRect(event->rect(), Qt::black);
        const QImage& image = m_session.picture().image;
        if (image.isNull())
            return;
        // Smoothing is used only when shrinking, with a factor below 1.0. At factor 2, for
        // example, each picture pixel stays a sharp 2×2 block.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, m_session.zoom().factor() < 1.0);
        painter.drawImage(QRectF(rect()), image);
    }

private:
    const PictureViewerSession& m_session;
};

// Runs an open or save dialog and reports which filter entry was chosen, counting the
// ";;"-separated entries from 0. For "A (*.a);;B (*.b)" with B chosen the index is 1. A chosen
// filter that matches no entry, as after a cancel, gives -1, which qMax turns into 0.
QString fileDialog(QWidget* parent, bool saving, const QString& filter, int* filterIndex)
{
    QString chosenFilter;
    const QString name =
        saving ? QFileDialog::getSaveFileName(parent, QString(), QString(), filter, &chosenFilter)
               : QFileDialog::getOpenFileName(parent, QString(), QString(), filter, &chosenFilter);
    if (filterIndex)
        *filterIndex = qMax(0, int(filter.split(QStringLiteral(";;")).indexOf(chosenFilter)));
    return name;
}

} // namespace

PictureViewerWindow::PictureViewerWindow(Messenger& messenger, const QString& startName,
                                         const GoodsPicture& picture, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::PictureViewerWindow>()), m_messenger(messenger),
      m_session(startName, picture)
{
    m_ui->setupUi(this);
    QScrollArea* box = m_ui->ScrollBox1;
    // Black is set on both the scroll area and its viewport, because the viewport paints its own
    // background. The margin around a picture smaller than the box then stays black.
    QPalette black = box->palette();
    black.setColor(QPalette::Window, Qt::black);
    box->setPalette(black);
    box->setBackgroundRole(QPalette::Window);
    box->setAutoFillBackground(true);
    box->viewport()->setPalette(black);
    box->viewport()->setAutoFillBackground(true);
    m_panel = new PictureCanvas(m_session, box);
    box->setWidget(m_panel);

    // By default the choosers open the real dialogs. setOpenChooser and setSaveChooser replace
    // them, and loadPicture and exportPicture only call through these members.
    m_chooseOpen = [this](const QString& filter, int* index) {
        return fileDialog(this, false, filter, index);
    };
    m_chooseSave = [this](const QString& filter, int* index) {
        return fileDialog(this, true, filter, index);
    };

    m_namePanel = StatusPanels::add(m_ui->StatusBar1, QStringLiteral("pnlName"), QString(), 20);
    m_sizePanel = StatusPanels::add(m_ui->StatusBar1, QStringLiteral("pnlSize"), QString(), 20);
    m_zoomPanel = StatusPanels::add(m_ui->StatusBar1, QStringLiteral("pnlZoom"), QString(), 60);
    StatusPanels::add(m_ui->StatusBar1, QStringLiteral("pnlHint"), QString(), 0, 1)->hide();

    setUpCommands();
    setUpKeys();

    // The screen's width and its height less 30 pixels.
    const QScreen* screen = parent ? parent->screen() : this->screen();
    const QRect area = screen->geometry();
    // A 1920×1080 screen at the origin gives 0, 0, 1920, 1050. A screen under 230 pixels high
    // still gives a height of 200.
    setGeometry(area.x(), area.y(), area.width(), qMax(200, area.height() - 30));
    applyZoom();
}

PictureViewerWindow::~PictureViewerWindow() = default;

PictureViewerWindow::Result PictureViewerWindow::view(Messenger& messenger, const QString& startName,
                                                      const GoodsPicture& picture, QWidget* parent)
{
    PictureViewerWindow window(messenger, startName, picture, parent);
    // open runs before exec. applyZoom follows it because open may replace the picture the
    // constructor already sized the canvas for.
    window.m_session.open(messenger);
    window.applyZoom();
    const bool accepted = window.exec() == QDialog::Accepted;
    // The picture is returned whether the window was accepted or cancelled; only result() is told
    // which.
    return {window.m_session.result(accepted), window.m_session.picture()};
}

void PictureViewerWindow::setUpCommands()
{
    Ui::PictureViewerWindow& ui = *m_ui;
    // The menu, the tool bar and the context menu all add these same actions. Enabling an action
    // in applyZoom therefore changes it in all three, and each of them triggers the one slot
    // connected here.
    connect(ui.actLoad, &QAction::triggered, this, &PictureViewerWindow::loadPicture);
    connect(ui.actExport, &QAction::triggered, this, &PictureViewerWindow::exportPicture);
    connect(ui.actClear, &QAction::triggered, this, &PictureViewerWindow::clearPicture);
    connect(ui.actZoomIn, &QAction::triggered, this, &PictureViewerWindow::zoomIn);
    connect(ui.actZoomOut, &QAction::triggered, this, &PictureViewerWindow::zoomOut);
    connect(ui.actActualSize, &QAction::triggered, this, &PictureViewerWindow::actualSize);
    // Connecting setFullScreenMode directly would pass triggered's checked argument, so the lambda
    // fixes it to true.
    connect(ui.actFullScreen, &QAction::triggered, this, [this] { setFullScreenMode(true); });
    connect(ui.actSave, &QAction::triggered, this, &QDialog::accept);
    connect(ui.actCancel, &QAction::triggered, this, &QDialog::reject);

    m_menuBar = new QMenuBar(this);
    m_menuBar->setObjectName(QStringLiteral("MainMenu1"));
    QMenu* edit = m_menuBar->addMenu(QStringLiteral("编辑"));
    edit->setObjectName(QStringLiteral("mnuEdit"));
    edit->addActions({ui.actLoad, ui.actExport, ui.actClear});
    edit->addSeparator();
    edit->addActions({ui.actSave, ui.actCancel});
    QMenu* zoom = m_menuBar->addMenu(QStringLiteral("缩放"));
    zoom->setObjectName(QStringLiteral("mnuZoom"));
    zoom->addActions({ui.actZoomIn, ui.actZoomOut, ui.actActualSize});
    zoom->addSeparator();
    zoom->addAction(ui.actFullScreen);

    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("ToolBar1"));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_toolBar->addActions({ui.actLoad, ui.actExport, ui.actClear});
    m_toolBar->addSeparator();
    m_toolBar->addActions({ui.actZoomIn, ui.actZoomOut, ui.actActualSize, ui.actFullScreen});
    m_toolBar->addSeparator();
    m_toolBar->addActions({ui.actSave, ui.actCancel});

    ui.layMain->setMenuBar(m_menuBar);
    ui.layMain->insertWidget(0, m_toolBar);

    // Qt emits this signal only when the scroll box's context menu policy is
    // Qt::CustomContextMenu. The menu is built on the stack for each request, and exec blocks
    // until the menu closes. The point is mapped to global coordinates because exec expects them.
    connect(ui.ScrollBox1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        Ui::PictureViewerWindow& ui = *m_ui;
        QMenu menu(this);
        menu.setObjectName(QStringLiteral("pmImage"));
        menu.addActions({ui.actLoad, ui.actExport, ui.actClear});
        menu.addSeparator();
        menu.addActions({ui.actZoomIn, ui.actZoomOut, ui.actActualSize, ui.actFullScreen});
        menu.addSeparator();
        menu.addActions({ui.actSave, ui.actCancel});
        menu.exec(ui.ScrollBox1->mapToGlobal(at));
    });
}

void PictureViewerWindow::setUpKeys()
{
    auto* keys = new KeyRules(this);
    // Esc goes through escape(), so it leaves full screen first and cancels only from the normal
    // window.
    keys->addKey(Qt::Key_Escape, [this] { escape(); });
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Backspace, Qt::Key_Slash})
        keys->addKey(key, [this] { actualSize(); });
    const struct {
        Qt::Key key;
        Qt::Orientation orientation;
        QAbstractSlider::SliderAction action;
    } scrolls[] = {
        {Qt::Key_PageUp, Qt::Vertical, QAbstractSlider::SliderPageStepSub},
        {Qt::Key_PageDown, Qt::Vertical, QAbstractSlider::SliderPageStepAdd},
        {Qt::Key_Up, Qt::Vertical, QAbstractSlider::SliderSingleStepSub},
        {Qt::Key_Down, Qt::Vertical, QAbstractSlider::SliderSingleStepAdd},
        {Qt::Key_Left, Qt::Horizontal, QAbstractSlider::SliderSingleStepSub},
        {Qt::Key_Right, Qt::Horizontal, QAbstractSlider::SliderSingleStepAdd},
    };
    for (const auto& step : scrolls) {
        const Qt::Orientation orientation = step.orientation;
        // Each lambda captures its own copy of the action as an int, and scroll() casts it back to
        // a slider action.
        const int action = step.action;
        keys->addKey(step.key, [this, orientation, action] { scroll(orientation, action); });
    }
}

void PictureViewerWindow::scroll(Qt::Orientation orientation, int action)
{
    QScrollBar* bar = orientation == Qt::Vertical ? m_ui->ScrollBox1->verticalScrollBar()
                                                  : m_ui->ScrollBox1->horizontalScrollBar();
    bar->triggerAction(QAbstractSlider::SliderAction(action));
}

void PictureViewerWindow::escape()
{
    if (m_fullScreen)
        setFullScreenMode(false);
    else
        reject();
}

// ---------------------------------------------------------------------------------------------
// commands

void PictureViewerWindow::loadPicture()
{
    int filter = 0;
    const QString name = m_chooseOpen(GoodsPictures::openFilter(), &filter);
    if (name.isEmpty())
        return;
    // applyZoom follows because the picture, and with it the canvas size and the status texts, may
    // have changed.
    m_session.load(name, m_messenger);
    applyZoom();
}

void PictureViewerWindow::exportPicture()
{
    int filter = 0;
    const QString name = m_chooseSave(GoodsPictures::saveFilter(), &filter);
    if (name.isEmpty())
        return;
    // Exporting changes neither the picture nor the zoom, so no applyZoom follows.
    GoodsPictures::exportTo(m_session.picture(), name, filter, m_messenger);
}

void PictureViewerWindow::clearPicture()
{
    m_session.clear();
    applyZoom();
}

void PictureViewerWindow::zoomIn()
{
    m_session.zoom().zoomIn();
    applyZoom();
}

void PictureViewerWindow::zoomOut()
{
    m_session.zoom().zoomOut();
    applyZoom();
}

void PictureViewerWindow::actualSize()
{
    m_session.zoom().reset();
    applyZoom();
}

void PictureViewerWindow::setFullScreenMode(bool on)
{
    // Without this early return, a second full-screen call would store the full-screen geometry in
    // m_normalGeometry. Leaving full screen would then restore that geometry instead of the
    // window's size.
    if (on == m_fullScreen)
        return;
    m_fullScreen = on;
    m_menuBar->setVisible(!on);
    m_toolBar->setVisible(!on);
    m_ui->StatusBar1->setVisible(!on);
    QScrollArea* box = m_ui->ScrollBox1;
    const Qt::ScrollBarPolicy bars = on ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded;
    box->setHorizontalScrollBarPolicy(bars);
    box->setVerticalScrollBarPolicy(bars);
    box->setFrameShape(on ? QFrame::NoFrame : QFrame::StyledPanel);
    if (on) {
        m_normalGeometry = geometry();
        showFullScreen();
        // Without a window manager to honour the state, cover the screen all the same.
        setGeometry(screen()->geometry());
    } else {
        showNormal();
        setGeometry(m_normalGeometry);
    }
    // Both entering and leaving reset the zoom to level 9, which also resizes the canvas and
    // refreshes the status bar.
    actualSize();
}

void PictureViewerWindow::applyZoom()
{
    Ui::PictureViewerWindow& ui = *m_ui;
    const PictureZoom& zoom = m_session.zoom();
    const QSize size = zoom.scaled(m_session.picture().image.size());
    m_panel->setVisible(!size.isEmpty());
    m_panel->resize(size.isEmpty() ? QSize(1, 1) : size);
    m_panel->update();
    ui.actZoomIn->setEnabled(zoom.canZoomIn());
    ui.actZoomOut->setEnabled(zoom.canZoomOut());

    // Panels 1 and 2 are as wide as their text and 20 pixels more.
    const auto show = [](QLabel* panel, const QString& text) {
        panel->setText(text);
        // A name text 180 pixels wide gives the panel a minimum width of 200. The zoom panel below
        // takes its text but keeps its width.
        panel->setMinimumWidth(panel->fontMetrics().horizontalAdvance(text) + 20);
    };
    show(m_namePanel, m_session.nameText());
    show(m_sizePanel, m_session.sizeText());
    m_zoomPanel->setText(m_session.zoomText());
}
