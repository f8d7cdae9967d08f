#include "goods/gif_writer.h"
#include "goods/goods_picture.h"
#include "goods/jpeg_codec.h"
#include "support/source_tree.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QScopeGuard>

#include <cstdio>
#include <random>

namespace {

struct Seed {
    QByteArray bytes;
    PictureFormat format;
};

QList<Seed> seeds()
{
    QList<Seed> all;
    const QDir fixtures(sourceTreePath("tests/fixtures/pictures"));
    for (const QString& name : fixtures.entryList(QDir::Files)) {
        const PictureFormat format = GoodsPictures::formatOf(name);
        QFile file(fixtures.filePath(name));
        if (format != PictureFormat::None && file.open(QIODevice::ReadOnly))
            all.append({file.readAll(), format});
    }
    QImage image(90, 70, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 2, y * 3, (x * y) & 0xff));
    all.append({*JpegCodec::encode(image, 90), PictureFormat::Jpeg});
    all.append({*GifWriter::encode(image), PictureFormat::Gif});
    for (const char* format : {"bmp", "png"}) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter(&buffer, format).write(image);
        all.append({bytes, GoodsPictures::formatOf(QStringLiteral("x.") + QLatin1String(format))});
    }
    return all;
}

// Damage of the kinds files really suffer, and of the kinds that trip decoders: cut short, bits
// flipped, header numbers made extreme, runs lost or repeated, markers inserted.
QByteArray mutate(QByteArray data, std::mt19937& rng)
{
    const int edits = 1 + int(rng() % 4);
    for (int e = 0; e < edits && !data.isEmpty(); ++e) {
        const int pos = int(rng() % data.size());
        switch (rng() % 7) {
        case 0: // truncate
            data.truncate(pos);
            break;
        case 1: // flip a bit
            data[pos] = char(data[pos] ^ (1 << (rng() % 8)));
            break;
        case 2: { // an extreme number in the header, where sizes and counts live
            const int at = int(rng() % qMin<qsizetype>(data.size(), 64));
            const char extremes[][2] = {{'\xff', '\xff'}, {'\0', '\0'}, {'\x7f', '\xff'}, {'\x80', '\0'}};
            const auto& value = extremes[rng() % 4];
            data[at] = value[0];
            if (at + 1 < data.size())
                data[at + 1] = value[1];
            break;
        }
        case 3: // lose a run
            data.remove(pos, int(rng() % 64));
            break;
        case 4: // repeat a run
            data.insert(pos, data.mid(pos, int(rng() % 128)));
            break;
        case 5: { // a marker of a JPEG or a block start of a GIF where it does not belong
            static const QByteArray markers[] = {"\xff\xd8", "\xff\xd9", "\xff\xc0", "\xff\xc2", "\xff\xda",
                                                 "\xff\xdd", "\x21\xf9", "\x2c",     "\x3b",     "\0"};
            data.insert(pos, markers[rng() % std::size(markers)]);
            break;
        }
        default: // random bytes
            for (int i = 0; i < 8 && pos + i < data.size(); ++i)
                data[pos + i] = char(rng() % 256);
            break;
        }
    }
    return data;
}

} // namespace

// Thousands of damaged variants of pictures of every kind read here, each read as the format its
// name would claim and as another one: each must be refused or give a picture of a sound size; none
// may crash, hang or end the program (libjpeg's own error handling would exit).
TEST(PictureFuzz, DamagedPicturesNeverCrash)
{
    const QList<Seed> all = seeds();
    ASSERT_GE(all.size(), 10);
    // A longer run, or another one, for a sanitizer build: CORVALIN_PICTURE_FUZZ_ROUNDS and _SEED.
    bool ok = false;
    const int wanted = qEnvironmentVariableIntValue("CORVALIN_PICTURE_FUZZ_ROUNDS", &ok);
    const int rounds = ok && wanted > 0 ? wanted : 10000;
    const int seed = qEnvironmentVariableIntValue("CORVALIN_PICTURE_FUZZ_SEED", &ok);
    std::mt19937 rng(ok ? std::uint32_t(seed) : 20240603u);
    const PictureFormat formats[] = {PictureFormat::Jpeg, PictureFormat::Bitmap, PictureFormat::Gif,
                                     PictureFormat::Png};
    int accepted = 0, refused = 0;
    // Qt's readers complain about damaged files on the console; here that is expected.
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    const auto restore = qScopeGuard([&] { qInstallMessageHandler(previous); });
    for (int i = 0; i < rounds; ++i) {
        const Seed& seed = all[int(rng() % all.size())];
        const QByteArray input = mutate(seed.bytes, rng);
        const PictureFormat format = i % 5 == 0 ? formats[rng() % 4] : seed.format;
        QString why;
        const auto image = GoodsPictures::decode(input, format, &why);
        if (!image) {
            ASSERT_FALSE(why.isEmpty());
            ++refused;
            continue;
        }
        ++accepted;
        ASSERT_FALSE(image->isNull());
        ASSERT_LE(qint64(image->width()) * image->height(), GoodsPictures::maxPixels);
        if (format == PictureFormat::Jpeg)
            ASSERT_EQ(JpegCodec::readSize(input), image->size());
    }
    // The damage reaches the decoders rather than only their first checks.
    EXPECT_GT(accepted, rounds / 50);
    EXPECT_GT(refused, rounds / 4);
    std::printf("picture fuzz: %d variants, %d refused, %d read\n", rounds, refused, accepted);
}
