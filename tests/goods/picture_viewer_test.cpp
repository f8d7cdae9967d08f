/*
 * Tests the viewer's zoom table, the viewer session and the editor-side picture that takes the
 * session's result back into a goods record. A session starts from a name and the picture the
 * editor hands over. open() tries to read that name as a file, load() replaces the picture only
 * when the file reads, and result(accepted) gives the name the editor gets back.
 * GoodsEditorPicture::afterViewer compares that name with the one it remembers to keep, replace or
 * clear the record's picture. A ScriptedMessenger collects every message so each test can count
 * them.
 */
#include "data/messenger.h"
#include "support/scripted_messenger.h"
#include "goods/goods_editor_picture.h"
#include "goods/goods_record.h"
#include "goods/jpeg_codec.h"
#include "goods/picture_files.h"
#include "goods/picture_viewer_session.h"
#include "goods/picture_zoom.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

TEST(PictureZoom, StepsThroughTheTableAndStopsAtItsEnds)
{
    PictureZoom zoom;
    // The zoom starts at level 9, shown as 100%, and six steps in reach level 15 at 1000%, the top
    // of the table.
    EXPECT_EQ(zoom.level(), 9);
    EXPECT_EQ(zoom.percentText(), "100%");
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(zoom.canZoomIn());
        zoom.zoomIn();
    }
    EXPECT_EQ(zoom.level(), 15);
    EXPECT_EQ(zoom.percentText(), "1000%");
    EXPECT_FALSE(zoom.canZoomIn());
    EXPECT_TRUE(zoom.canZoomOut());
    // Zooming in at the top is ignored rather than refused, so the level stays 15.
    zoom.zoomIn();
    EXPECT_EQ(zoom.level(), 15);

    // reset() goes back to level 9, so the eight steps out below walk down to level 1.
    zoom.reset();
    QStringList shown;
    for (int i = 0; i < 8; ++i) {
        zoom.zoomOut();
        shown << zoom.percentText();
    }
    EXPECT_EQ(shown, QStringList({"70%", "50%", "30%", "20%", "15%", "10%", "7%", "5%"}));
    EXPECT_EQ(zoom.level(), 1);
    EXPECT_FALSE(zoom.canZoomOut());
    EXPECT_TRUE(zoom.canZoomIn());
    // At level 1 (5%), 1000x30 becomes 50 by 1.5, and the 1.5 comes out as 2, so a fractional
    // height is not truncated.
    EXPECT_EQ(zoom.scaled(QSize(1000, 30)), QSize(50, 2));
}

TEST(PictureZoom, ThePanelIsCentredWhereItFitsAndAtTheEdgeWhereItDoesNot)
{
    // Each axis is centred on its own: (800-200)/2 = 300 and (600-100)/2 = 250.
    EXPECT_EQ(PictureZoom::placement(QSize(800, 600), QSize(200, 100)), QPoint(300, 250));
    // A width of 1200 does not fit in 800, so x is 0 while y is still centred at 250.
    EXPECT_EQ(PictureZoom::placement(QSize(800, 600), QSize(1200, 100)), QPoint(0, 250));
    EXPECT_EQ(PictureZoom::placement(QSize(800, 600), QSize(1200, 900)), QPoint(0, 0));
}

// The base fixture supplies dir, a temporary folder, and write(), which puts a file there and
// returns its path.
class PictureViewerSessionTest : public PictureFilesTest {
protected:
    void SetUp() override
    {
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::blue);
        // handedOver is the picture the editor passes to the viewer: a 40x30 blue JPEG under a
        // bare name with no file behind it.
        handedOver = {image, *JpegCodec::encode(image), PictureFormat::Jpeg, "shelf.jpg"};
        // photo is a real 320x240 JPEG on disk; notJpeg has a .jpg name but holds text, so reading
        // it takes the damaged-file path.
        photo = write("photo.jpg", *JpegCodec::encode(QImage(320, 240, QImage::Format_RGB32)));
        notJpeg = write("notes.jpg", "plain text");
    }

    ScriptedMessenger messenger;
    GoodsPicture handedOver;
    QString photo;
    QString notJpeg;
};

TEST_F(PictureViewerSessionTest, AStartNameThatIsNoFileKeepsTheEditorsPicture)
{
    // A bare name and a path to a missing file both fall back to the handed-over picture.
    for (const QString& start : {QString("shelf.jpg"), QDir(dir.path()).filePath("gone.jpg")}) {
        PictureViewerSession session(start, handedOver);
        session.open(messenger);
        EXPECT_EQ(session.picture().image.size(), QSize(40, 30));
        EXPECT_EQ(session.nameText(), start);
        EXPECT_EQ(session.sizeText(), "40x30");
        // Accepting without a load returns the start name unchanged.
        EXPECT_EQ(session.result(true), start);
    }
    PictureViewerSession session(photo, handedOver);
    session.open(messenger);
    EXPECT_EQ(session.sizeText(), "320x240");
    // None of the three sessions raised a message, whether or not the start file existed.
    EXPECT_EQ(messenger.count(), 0);
}

TEST_F(PictureViewerSessionTest, LoadingClearingAndClosing)
{
    PictureViewerSession session("shelf.jpg", handedOver);
    session.open(messenger);
    // Zooming in first shows that load() puts the zoom back to actual size.
    session.zoom().zoomIn();
    ASSERT_EQ(session.load(photo, messenger), PictureViewerSession::Load::Loaded);
    EXPECT_EQ(session.zoom().level(), PictureZoom::ActualSizeLevel);
    EXPECT_EQ(session.result(true), photo);
    EXPECT_EQ(session.result(false), "shelf.jpg") << "取消 after 载入 returns the start name";

    // A .jpg that is no JPEG: the message, and the previous picture and name stay.
    EXPECT_EQ(session.load(notJpeg, messenger), PictureViewerSession::Load::Damaged);
    // The damaged load gives one Error message with the text readErrorMessage builds for that
    // path, and the 320x240 picture and its name stay.
    ASSERT_EQ(messenger.count(), 1);
    EXPECT_EQ(messenger.messages().first().text, GoodsPictures::readErrorMessage(notJpeg));
    EXPECT_EQ(messenger.messages().first().kind, Messenger::Error);
    EXPECT_EQ(session.sizeText(), "320x240");
    EXPECT_EQ(session.result(true), photo);

    // After clear() an accepted result is an empty name, which the editor treats as clearing the
    // picture.
    session.clear();
    EXPECT_TRUE(session.picture().isNull());
    EXPECT_EQ(session.result(true), "") << "清空 then 保存 returns an empty name";
}

TEST_F(PictureViewerSessionTest, TheEditorTakesWhatTheViewerReturns)
{
    GoodsRecord record;
    // The record holds the handed-over JPEG bytes under the bare name, so load() remembers that
    // name and decodes a 40x30 image.
    record.picture = handedOver.bytes;
    record.imagePath = "shelf.jpg";
    GoodsEditorPicture picture;
    picture.load(record);
    EXPECT_EQ(picture.rememberedName(), "shelf.jpg");
    EXPECT_EQ(picture.image().size(), QSize(40, 30));

    // Same name back (取消, or 保存 without a change): nothing changes.
    EXPECT_EQ(picture.afterViewer("shelf.jpg", {}, messenger), GoodsEditorPicture::Change::Unchanged);
    EXPECT_FALSE(picture.changed());

    // A name of a file that turned out damaged: reported, nothing changes.
    EXPECT_EQ(picture.afterViewer(notJpeg, {}, messenger), GoodsEditorPicture::Change::Unchanged);
    // The first afterViewer call raised nothing; only the damaged file added a message.
    EXPECT_EQ(messenger.count(), 1);
    EXPECT_EQ(picture.rememberedName(), "shelf.jpg");

    // The session is built from what the editor remembers and shows, the same way the window gets
    // its data.
    PictureViewerSession session(picture.rememberedName(), picture.viewerPicture());
    session.open(messenger);
    session.load(photo, messenger);
    EXPECT_EQ(picture.afterViewer(session.result(true), session.picture(), messenger),
              GoodsEditorPicture::Change::Replaced);
    EXPECT_TRUE(picture.changed());
    EXPECT_EQ(picture.rememberedName(), photo);
    picture.applyTo(record);
    // applyTo stores only the file name, while rememberedName keeps the full path into the
    // temporary folder.
    EXPECT_EQ(record.imagePath, "photo.jpg");
    // The stored bytes decode through fromStored with the stored name back to the photo's 320x240.
    EXPECT_EQ(GoodsPictures::fromStored(record.picture, record.imagePath)->size(), QSize(320, 240));

    // An empty name clears: applyTo then empties both the bytes and the name, and the editor shows
    // no image.
    EXPECT_EQ(picture.afterViewer("", {}, messenger), GoodsEditorPicture::Change::Cleared);
    picture.applyTo(record);
    EXPECT_TRUE(record.picture.isEmpty());
    EXPECT_TRUE(record.imagePath.isEmpty());
    EXPECT_TRUE(picture.image().isNull());
}

TEST(GoodsEditorPicture, BytesUnderAnUnknownNameAreKeptButNotShown)
{
    GoodsRecord record;
    record.picture = "II*\0 some tiff";
    record.imagePath = "scan.tif";
    GoodsEditorPicture picture;
    picture.load(record);
    // Bytes under a .tif name cannot be shown and no name is remembered, yet applyTo writes the
    // same bytes back, so saving without a change keeps them.
    EXPECT_TRUE(picture.image().isNull());
    EXPECT_EQ(picture.rememberedName(), "");
    EXPECT_FALSE(picture.changed());
    GoodsRecord saved;
    picture.applyTo(saved);
    EXPECT_EQ(saved.picture, record.picture);
}
