/*
 * Drives the PictureViewerWindow dialog through its actions and keys under a real event loop. It
 * covers the zoom limits and panel size, full screen, scrolling by keys, a damaged load, the
 * dialog's result and export in three formats. Each test first calls open(), which builds the
 * window over a ScriptedMessenger and the 40x30 handed-over picture, opens its session and waits
 * until the window is active. Widgets and actions are found by object name, and the file choosers
 * are replaced by lambdas so that no file dialog appears.
 */
#include "goods/goods_picture.h"
#include "goods/jpeg_codec.h"
#include "goods/picture_files.h"
#include "goods/picture_viewer_window.h"
#include "support/scripted_messenger.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>

class PictureViewerWindowTest : public PictureFilesTest {
protected:
    void SetUp() override
    {
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::blue);
        handedOver = {image, *JpegCodec::encode(image), PictureFormat::Jpeg, "shelf.jpg"};
    }

    void open(const QString& startName)
    {
        // The session is opened right after construction, so the fallback to handedOver for the
        // missing start file has run before the window shows.
        window = std::make_unique<PictureViewerWindow>(messenger, startName, handedOver);
        window->session().open(messenger);
        window->show();
        window->activateWindow();
        // press() sends keys to a child widget, so the window has to be active before any key test
        // goes on.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

public:
    // Also for the steps of table cases.
    QAction* action(const char* name) { return window->findChild<QAction*>(name); }
    QString panel(const char* name) { return window->findChild<QLabel*>(name)->text(); }
    // Keys go to the scroll area named ScrollBox1, the widget that holds the picture panel.
    void press(Qt::Key key) { QTest::keyClick(window->findChild<QScrollArea*>("ScrollBox1"), key); }
    void loadFile(const QString& path)
    {
        // The chooser ignores its arguments and returns the given path, so triggering actLoad
        // loads that file with no dialog.
        window->setOpenChooser([path](const QString&, int*) { return path; });
        action("actLoad")->trigger();
    }

    ScriptedMessenger messenger;
    GoodsPicture handedOver;
    std::unique_ptr<PictureViewerWindow> window;
};

TEST_F(PictureViewerWindowTest, AMissingStartFileKeepsThePictureHandedOverAndShowsTheName)
{
    open("shelf.jpg");
    EXPECT_EQ(window->windowTitle(), "图像显示");
    EXPECT_EQ(window->session().picture().image.size(), QSize(40, 30));
    EXPECT_EQ(panel("pnlName"), "shelf.jpg");
    EXPECT_EQ(panel("pnlSize"), "40x30");
    EXPECT_EQ(panel("pnlZoom"), "100%");
    EXPECT_FALSE(window->findChild<QLabel*>("pnlHint")->isVisible());
    // At 100% the panel has exactly the picture's 40x30 size.
    EXPECT_EQ(window->picturePanel()->size(), QSize(40, 30));
    EXPECT_TRUE(messenger.texts().isEmpty());
}

TEST_F(PictureViewerWindowTest, ZoomStopsAtItsEndsAndSizesThePanel)
{
    open("shelf.jpg");
    for (int i = 0; i < 6; ++i)
        action("actZoomIn")->trigger();
    EXPECT_EQ(panel("pnlZoom"), "1000%");
    EXPECT_FALSE(action("actZoomIn")->isEnabled());
    EXPECT_TRUE(action("actZoomOut")->isEnabled());
    // Six steps in reach 1000%, and the panel is ten times 40x30, that is 400x300.
    EXPECT_EQ(window->picturePanel()->size(), QSize(400, 300));

    action("actActualSize")->trigger();
    for (int i = 0; i < 8; ++i)
        action("actZoomOut")->trigger();
    EXPECT_EQ(panel("pnlZoom"), "5%");
    EXPECT_FALSE(action("actZoomOut")->isEnabled());
    EXPECT_TRUE(action("actZoomIn")->isEnabled());
    // At 5%, 40x30 becomes 2 by 1.5, and both come out as 2, the same rounding PictureZoom::scaled
    // shows.
    EXPECT_EQ(window->picturePanel()->size(), QSize(2, 2));

    // Space, Backspace and "/" go back to the actual size.
    for (Qt::Key key : {Qt::Key_Space, Qt::Key_Backspace, Qt::Key_Slash}) {
        // Each key is pressed after one step out, so the return to 100% proves the key took
        // effect.
        action("actZoomOut")->trigger();
        press(key);
        EXPECT_EQ(panel("pnlZoom"), "100%") << key;
    }
}

TEST_F(PictureViewerWindowTest, FullScreenHidesTheBarsUntilEsc)
{
    open("shelf.jpg");
    action("actZoomIn")->trigger();
    action("actFullScreen")->trigger();
    EXPECT_TRUE(window->isFullScreenMode());
    EXPECT_FALSE(window->findChild<QMenuBar*>()->isVisible());
    EXPECT_FALSE(window->findChild<QToolBar*>()->isVisible());
    EXPECT_FALSE(window->findChild<QStatusBar*>("StatusBar1")->isVisible());
    // Entering full screen puts the zoom back to 100%, although it was stepped in just before.
    EXPECT_EQ(panel("pnlZoom"), "100%");

    // The first Esc only leaves full screen and brings the tool bar and status bar back; the
    // window stays open.
    press(Qt::Key_Escape);
    EXPECT_FALSE(window->isFullScreenMode());
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->findChild<QToolBar*>()->isVisible());
    EXPECT_TRUE(window->findChild<QStatusBar*>("StatusBar1")->isVisible());

    // Out of full screen Esc cancels.
    press(Qt::Key_Escape);
    // Outside full screen Esc rejects the dialog, as cancelling does.
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->result(), QDialog::Rejected);
}

TEST_F(PictureViewerWindowTest, PageKeysScrollALargePicture)
{
    // A 3000x3000 picture is larger than the viewport, so both scroll bars get a range to move in.
    handedOver.image = QImage(3000, 3000, QImage::Format_RGB32);
    handedOver.image.fill(Qt::darkGreen);
    open("shelf.jpg");
    QScrollBar* vertical = window->findChild<QScrollArea*>("ScrollBox1")->verticalScrollBar();
    QScrollBar* horizontal = window->findChild<QScrollArea*>("ScrollBox1")->horizontalScrollBar();
    ASSERT_GT(vertical->maximum(), 0);
    press(Qt::Key_PageDown);
    // PageDown moves the vertical bar by one page step, Up takes back one single step, and Right
    // moves the horizontal bar by one single step.
    EXPECT_EQ(vertical->value(), vertical->pageStep());
    press(Qt::Key_Up);
    EXPECT_EQ(vertical->value(), vertical->pageStep() - vertical->singleStep());
    press(Qt::Key_Right);
    EXPECT_EQ(horizontal->value(), horizontal->singleStep());
}

TEST_F(PictureViewerWindowTest, LoadingADamagedJpegKeepsThePreviousPicture)
{
    open("shelf.jpg");
    // The file holds text under a .jpg name, so it cannot be read; the message starts with the
    // file-read prefix and is an Error.
    loadFile(write("fake.jpg", "GIF89a not a jpeg at all"));
    ASSERT_EQ(messenger.count(), 1);
    EXPECT_TRUE(messenger.lastText().startsWith("读取文件：")) << messenger.lastText().toStdString();
    EXPECT_EQ(messenger.messages().last().kind, Messenger::Error);
    // The earlier picture and name remain and the window stays open.
    EXPECT_EQ(window->session().picture().image.size(), QSize(40, 30));
    EXPECT_EQ(panel("pnlName"), "shelf.jpg");
    EXPECT_TRUE(window->isVisible());
}

TEST_F(PictureViewerWindowTest, WhatTheWindowReturns)
{
    const QString photo = write("photo.jpg", *JpegCodec::encode(QImage(320, 240, QImage::Format_RGB32)));
    // Each case names its steps, the action that closes the dialog and the name the session
    // returns for the dialog's result.
    const struct {
        const char* name;
        std::function<void(PictureViewerWindowTest&)> steps;
        const char* closing;
        QString returned;
    } cases[] = {
        {"清空 then 保存 returns no name",
         [](PictureViewerWindowTest& t) { t.action("actClear")->trigger(); }, "actSave", QString()},
        {"载入 then 取消 returns the start name", [photo](PictureViewerWindowTest& t) { t.loadFile(photo); },
         "actCancel", QStringLiteral("shelf.jpg")},
        {"载入 then 保存 returns the file", [photo](PictureViewerWindowTest& t) { t.loadFile(photo); },
         "actSave", photo},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // open() builds a new window for each case, so no case sees another case's loads or
        // clearing.
        open("shelf.jpg");
        c.steps(*this);
        action(c.closing)->trigger();
        EXPECT_FALSE(window->isVisible());
        // The result is Accepted only when actSave closed the dialog, and the session then maps it
        // to an empty name, the start name or photo.
        EXPECT_EQ(window->session().result(window->result() == QDialog::Accepted), c.returned);
    }
}

TEST_F(PictureViewerWindowTest, ExportWritesTheChosenFormatUnderItsExtension)
{
    open("shelf.jpg");
    // The chooser always returns out.png; the filter index it sets decides the format and the
    // extension of the file written: 0 jpg, 1 gif, 2 bmp.
    const QString chosen = QDir(dir.path()).filePath("out.png");
    const struct {
        int filter;
        const char* file;
    } cases[] = {{0, "out.jpg"}, {1, "out.gif"}, {2, "out.bmp"}};
    for (const auto& c : cases) {
        window->setSaveChooser([&](const QString&, int* filter) {
            *filter = c.filter;
            return chosen;
        });
        action("actExport")->trigger();
        GoodsPicture read;
        // Each written file reads back through readFile as a 40x30 picture, so the export kept the
        // size.
        EXPECT_EQ(GoodsPictures::readFile(QDir(dir.path()).filePath(c.file), &read),
                  GoodsPictures::ReadStatus::Read)
            << c.file;
        EXPECT_EQ(read.image.size(), QSize(40, 30));
    }
    // None of the three exports raised a message.
    EXPECT_TRUE(messenger.texts().isEmpty());
}
