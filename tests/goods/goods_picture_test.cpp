/*
 * Checks the goods picture layer: choosing a format from a file name, decoding fixture and
 * generated pictures, refusing damaged or mislabelled bytes with a reason, round-tripping through
 * the GIF writer, reading files with a three-way status, preparing pictures for storage, and
 * exporting them. The helpers at the top build the inputs: a many-coloured gradient, in-memory
 * encodings made with Qt's own writers, and fixture bytes from the source tree. Lossy coding
 * shifts pixels, so decoded pictures are compared by mean colour within a tolerance for each case.
 * File tests write into a fresh temporary folder from the PictureFilesTest base.
 */
#include "data/messenger.h"
#include "support/scripted_messenger.h"
#include "goods/gif_writer.h"
#include "goods/goods_picture.h"
#include "goods/jpeg_codec.h"
#include "goods/picture_files.h"
#include "support/source_tree.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>

namespace {

// Red rises with x, green with y, and blue is the low byte of x XOR y, so the picture has many
// distinct colours. For example, in a 300-wide picture x = 150 gives red 150 * 255 / 300 = 127.
QImage gradient(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 255 / width, y * 255 / height, (x ^ y) & 0xff));
    return image;
}

// Uses Qt's writer rather than the code under test, so bitmap and PNG inputs are independent of
// it. A failed write marks the test failed but still returns whatever the buffer holds.
QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(QImageWriter(&buffer, format).write(image));
    return bytes;
}

// A missing fixture fails the test with its name, yet the caller still goes on, with empty bytes.
QByteArray fixture(const QString& name)
{
    QFile file(sourceTreePath("tests/fixtures/pictures/" + name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

// The mean colour, to compare pictures that lossy coding changed a little.
QRgb mean(const QImage& image)
{
    // Converting first makes pixel() give plain RGB for palette, grey or alpha sources alike.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    // The sums are 64-bit because a 4000 x 3000 channel could reach 3,060,000,000, which is past
    // the 32-bit int range.
    qint64 r = 0, g = 0, b = 0;
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb p = rgb.pixel(x, y);
            r += qRed(p), g += qGreen(p), b += qBlue(p);
        }
    // An empty image makes n zero, so callers must pass a non-empty picture.
    const qint64 n = qint64(rgb.width()) * rgb.height();
    return qRgb(int(r / n), int(g / n), int(b / n));
}

// True only when every channel is within the tolerance. A tolerance of 255 accepts any pair of
// colours.
bool near(QRgb a, QRgb b, int tolerance)
{
    return qAbs(qRed(a) - qRed(b)) <= tolerance && qAbs(qGreen(a) - qGreen(b)) <= tolerance &&
           qAbs(qBlue(a) - qBlue(b)) <= tolerance;
}

// Gives the file tests the temporary folder and write() from the fixture base.
class GoodsPictureFiles : public PictureFilesTest {};

} // namespace

TEST(GoodsPictureFormats, ExtensionDecidesLetterCaseIgnored)
{
    struct Case {
        const char* name;
        PictureFormat format;
    };
    // Upper-case extensions, a leading folder and both JPEG spellings are recognised. An unknown
    // extension, a bare "jpg" with no dot and an empty name all give None.
    const Case cases[] = {{"a.BMP", PictureFormat::Bitmap}, {"/x/a.jpg", PictureFormat::Jpeg},
                          {"a.JPEG", PictureFormat::Jpeg},  {"a.gif", PictureFormat::Gif},
                          {"a.png", PictureFormat::Png},    {"a.tif", PictureFormat::None},
                          {"jpg", PictureFormat::None},     {"", PictureFormat::None}};
    for (const Case& c : cases)
        EXPECT_EQ(GoodsPictures::formatOf(c.name), c.format) << c.name;
}

TEST(GoodsPictureDecoding, EveryKindOfFixtureDecodesToItsPicture)
{
    // Every other fixture is measured against this one, so each is expected to decode to the same
    // 64 x 48 picture.
    const QImage reference = *GoodsPictures::decode(fixture("progressive.jpg"), PictureFormat::Jpeg);
    ASSERT_EQ(reference.size(), QSize(64, 48));
    struct Case {
        const char* file;
        PictureFormat format;
        int tolerance; // of the mean colour against the progressive JPEG
    };
    // A tolerance of 255 turns off the colour check for the alpha PNG and the grey JPEG, so only
    // their size is compared.
    const Case cases[] = {
        {"cmyk.jpg", PictureFormat::Jpeg, 12},      {"rle8.bmp", PictureFormat::Bitmap, 12},
        {"palette8.bmp", PictureFormat::Bitmap, 8}, {"interlaced.gif", PictureFormat::Gif, 10},
        {"anim.gif", PictureFormat::Gif, 12},       {"alpha.png", PictureFormat::Png, 255},
        {"grey.jpg", PictureFormat::Jpeg, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const auto image = GoodsPictures::decode(fixture(c.file), c.format);
        // ASSERT stops at the first undecodable fixture, because dereferencing an empty result
        // below would be invalid.
        ASSERT_TRUE(image);
        EXPECT_EQ(image->size(), reference.size());
        EXPECT_TRUE(near(mean(*image), mean(reference), c.tolerance));
    }
}

TEST(GoodsPictureDecoding, DamagedAndForeignBytesAreRefused)
{
    // JPEG and GIF come from the project's encoders, while bitmap and PNG come from Qt. All four
    // are 300 x 200.
    const QByteArray jpeg = *JpegCodec::encode(gradient(300, 200));
    const QByteArray bitmap = encoded(gradient(300, 200), "bmp");
    const QByteArray gif = *GifWriter::encode(gradient(300, 200));
    const QByteArray png = encoded(gradient(300, 200), "png");
    // A JPEG header that claims 60000 x 60000 pixels over a few bytes of data.
    QByteArray bomb = jpeg;
    // In a JPEG the start-of-frame marker is followed by a two-byte length, a one-byte precision,
    // then the big-endian height and width. So frame + 5 to frame + 8 overwrite exactly those two
    // numbers. indexOf gives -1 when no such marker exists, which the next line rejects.
    const int frame = int(bomb.indexOf("\xff\xc0"));
    ASSERT_GT(frame, 0);
    bomb[frame + 5] = char(0xea), bomb[frame + 6] = char(0x60), bomb[frame + 7] = char(0xea),
                 bomb[frame + 8] = char(0x60);
    QByteArray tallBitmap = bitmap; // its header claims 30000 rows
    // A BMP begins with a 14-byte file header, so the info header's little-endian height starts at
    // byte 22. Rewriting its two low bytes keeps the width but claims far more rows than the pixel
    // data holds.
    tallBitmap[22] = char(0x30), tallBitmap[23] = char(0x75);
    struct Case {
        const char* name;
        QByteArray bytes;
        PictureFormat format;
    };
    // None refuses even a sound JPEG, and a sound file under a wrong format is refused like
    // damaged bytes.
    const Case cases[] = {
        {"empty", {}, PictureFormat::Jpeg},
        {"text named .jpg", "this is no picture", PictureFormat::Jpeg},
        {"bitmap named .jpg", bitmap, PictureFormat::Jpeg},
        {"JPEG named .bmp", jpeg, PictureFormat::Bitmap},
        {"JPEG named .gif", jpeg, PictureFormat::Gif},
        {"truncated JPEG", jpeg.left(jpeg.size() * 2 / 3), PictureFormat::Jpeg},
        {"JPEG without its end", jpeg.left(jpeg.size() - 2), PictureFormat::Jpeg},
        {"truncated bitmap", bitmap.left(bitmap.size() - 100), PictureFormat::Bitmap},
        {"truncated GIF", gif.left(gif.size() / 2), PictureFormat::Gif},
        {"truncated PNG", png.left(png.size() - 20), PictureFormat::Png},
        {"JPEG claiming 60000 x 60000", bomb, PictureFormat::Jpeg},
        {"bitmap claiming 30000 rows", tallBitmap, PictureFormat::Bitmap},
        {"another format", jpeg, PictureFormat::None},
    };
    for (const Case& c : cases) {
        QString why;
        EXPECT_FALSE(GoodsPictures::decode(c.bytes, c.format, &why)) << c.name;
        // A refusal without a reason in the out parameter counts as a failure.
        EXPECT_FALSE(why.isEmpty()) << c.name;
    }
    // The unmodified encodings must decode, which shows that every refusal above comes from the
    // damage or the wrong format and not from the encoders.
    for (const auto& [bytes, format] : {std::pair{jpeg, PictureFormat::Jpeg},
                                        {bitmap, PictureFormat::Bitmap},
                                        {gif, PictureFormat::Gif},
                                        {png, PictureFormat::Png}})
        EXPECT_TRUE(GoodsPictures::decode(bytes, format)) << "the sound file of each kind is read";
}

TEST(GoodsPictureEncoding, GifKeepsAFewColoursExactlyAndReducesAPhoto)
{
    QImage flags(97, 61, QImage::Format_RGB32); // odd sizes, four colours
    for (int y = 0; y < flags.height(); ++y)
        for (int x = 0; x < flags.width(); ++x)
            flags.setPixel(x, y,
                           (x / 10 + y / 7) % 4 == 0 ? qRgb(255, 0, 0) : qRgb(0, 0, (x * 3) % 2 ? 255 : 0));
    const auto written = GifWriter::encode(flags);
    ASSERT_TRUE(written);
    const auto read = GoodsPictures::decode(*written, PictureFormat::Gif);
    ASSERT_TRUE(read);
    // So few colours fit a GIF palette, so the round trip must be exact. Converting to RGB32 first
    // lets the decoder return an indexed picture and still compare equal.
    EXPECT_EQ(read->convertToFormat(QImage::Format_RGB32), flags);

    // Many colours: the dictionary fills and starts again many times.
    const QImage photo = gradient(640, 480);
    // The photo's colours exceed a palette, so only its size and mean colour, within 6, must
    // survive.
    const auto reduced = GoodsPictures::decode(*GifWriter::encode(photo), PictureFormat::Gif);
    ASSERT_TRUE(reduced);
    EXPECT_EQ(reduced->size(), photo.size());
    EXPECT_TRUE(near(mean(*reduced), mean(photo), 6));
}

// readFile tells a path that does not exist from bytes that fail to decode. On success it fills
// the format from the extension in any letter case, the path as given, and the file's exact bytes.
TEST_F(GoodsPictureFiles, ReadingAFileTellsMissingFromDamaged)
{
    GoodsPicture picture;
    EXPECT_EQ(GoodsPictures::readFile(QDir(dir.path()).filePath("none.jpg"), &picture),
              GoodsPictures::ReadStatus::Missing);
    // The extension, not the content, picks the decoder, so GIF bytes named .jpg are Damaged.
    EXPECT_EQ(GoodsPictures::readFile(write("fake.jpg", "GIF89a not really"), &picture),
              GoodsPictures::ReadStatus::Damaged);
    EXPECT_TRUE(picture.isNull());
    const QString real = write("real.JPG", fixture("progressive.jpg"));
    ASSERT_EQ(GoodsPictures::readFile(real, &picture), GoodsPictures::ReadStatus::Read);
    EXPECT_EQ(picture.format, PictureFormat::Jpeg);
    EXPECT_EQ(picture.fileName, real);
    EXPECT_EQ(picture.bytes, fixture("progressive.jpg"));
    // readErrorMessage needs no file; it only places the given path into the fixed text.
    EXPECT_EQ(GoodsPictures::readErrorMessage("C:/a.jpg"),
              "读取文件：C:/a.jpg时发生错误！\n该文件不是标准格式的文件，或者该文件已经被损坏！");
}

// forStorage keeps a picture within the limit as it came, bytes and format included, with only the
// file's base name. A larger one is scaled, re-encoded as JPEG and remembers its original size for
// the note.
TEST(GoodsPictureStorage, SmallPicturesKeepTheirFileAndPhotosAreScaledToJpeg)
{
    const QByteArray gif = fixture("anim.gif");
    const GoodsPicture small{*GoodsPictures::decode(gif, PictureFormat::Gif), gif, PictureFormat::Gif,
                             "/home/a/货架.gif"};
    const auto kept = GoodsPictures::forStorage(small);
    EXPECT_EQ(kept.bytes, gif);
    EXPECT_EQ(kept.imagePath, "货架.gif");
    EXPECT_FALSE(kept.scaledDown);
    EXPECT_TRUE(GoodsPictures::scaledDownNote(kept).isEmpty());
    EXPECT_EQ(GoodsPictures::fromStored(kept.bytes, kept.imagePath)->size(), QSize(64, 48));

    // A phone photo, 4000 x 3000, as a PNG.
    QImage big(4000, 3000, QImage::Format_RGB32);
    big.fill(qRgb(30, 120, 200));
    const auto stored =
        GoodsPictures::forStorage({big, "the file's bytes", PictureFormat::Png, "/tmp/IMG_0001.png"});
    EXPECT_TRUE(stored.scaledDown);
    // The extension changes to match the new JPEG bytes, because fromStored picks its decoder by
    // the stored name.
    EXPECT_EQ(stored.imagePath, "IMG_0001.jpg");
    // 4000 x 3000 scaled by 1600 / 4000 = 0.4 gives 1200 rows, so the aspect ratio is kept.
    EXPECT_EQ(stored.image.size(), QSize(1600, 1200));
    EXPECT_EQ(stored.originalSize, QSize(4000, 3000));
    EXPECT_LT(stored.bytes.size(), 600 * 1024);
    const auto shown = GoodsPictures::fromStored(stored.bytes, stored.imagePath);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->size(), QSize(1600, 1200));
    EXPECT_EQ(GoodsPictures::scaledDownNote(stored),
              "图片原为4000×3000像素，已缩小为1600×1200像素并以JPEG格式保存");

    // Exactly the limit is not scaled.
    const QImage edge = gradient(1600, 900);
    EXPECT_FALSE(
        GoodsPictures::forStorage({edge, encoded(edge, "bmp"), PictureFormat::Bitmap, "e.bmp"}).scaledDown);
}

// Only the stored name chooses the decoder: the right bytes under .bmp or with no extension fail,
// and empty bytes under a right name fail too.
TEST(GoodsPictureStorage, StoredPicturesDecodeByTheirName)
{
    const QByteArray jpeg = fixture("progressive.jpg");
    EXPECT_TRUE(GoodsPictures::fromStored(jpeg, "a.jpeg"));
    EXPECT_FALSE(GoodsPictures::fromStored(jpeg, "a.bmp"));
    EXPECT_FALSE(GoodsPictures::fromStored(jpeg, "a"));
    EXPECT_FALSE(GoodsPictures::fromStored({}, "a.jpg"));
}

// exportTo replaces only the last extension of the chosen path with that of the filter index (0
// JPEG, 1 GIF, 2 bitmap), so out.picture.png becomes out.picture.jpg. Each written file must read
// back at the source's 64 x 48.
TEST_F(GoodsPictureFiles, ExportWritesEachFormatUnderItsExtension)
{
    const QByteArray gif = fixture("anim.gif");
    const GoodsPicture picture{*GoodsPictures::decode(gif, PictureFormat::Gif), gif, PictureFormat::Gif,
                               "x.gif"};
    ScriptedMessenger messenger;
    const QString chosen = QDir(dir.path()).filePath("out.picture.png");
    struct Case {
        int filter;
        const char* name;
        PictureFormat format;
    };
    const Case cases[] = {{0, "out.picture.jpg", PictureFormat::Jpeg},
                          {1, "out.picture.gif", PictureFormat::Gif},
                          {2, "out.picture.bmp", PictureFormat::Bitmap}};
    for (const Case& c : cases) {
        const auto written = GoodsPictures::exportTo(picture, chosen, c.filter, messenger);
        ASSERT_TRUE(written);
        EXPECT_EQ(QFileInfo(*written).fileName(), c.name);
        GoodsPicture back;
        ASSERT_EQ(GoodsPictures::readFile(*written, &back), GoodsPictures::ReadStatus::Read) << c.name;
        EXPECT_EQ(back.image.size(), QSize(64, 48));
    }
    QFile written(QDir(dir.path()).filePath("out.picture.gif"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), gif) << "a GIF is written as it came, frames and all";
    // Successful exports tell the user nothing.
    EXPECT_EQ(messenger.count(), 0);

    // A folder that does not exist makes the write fail. The failure gives no path and exactly one
    // error message.
    EXPECT_FALSE(
        GoodsPictures::exportTo(picture, QDir(dir.path()).filePath("no/such/folder/a.jpg"), 0, messenger));
    EXPECT_EQ(messenger.count(), 1);
    EXPECT_EQ(messenger.messages().first().kind, Messenger::Error);
}
