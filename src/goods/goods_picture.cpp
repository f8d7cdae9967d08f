/*
 * Reads, checks, stores and exports goods pictures in BMP, JPEG, GIF and PNG, choosing the format
 * from the file suffix. JPEG goes through JpegCodec and the others through Qt's reader in
 * decodeWithQt(), which checks the header size against the limits before decoding and, for BMP and
 * GIF, checks that the data is not cut short. forStorage() keeps a small picture's original bytes
 * and otherwise stores a JPEG at most maxStoredSide on its longer side. exportTo() writes a
 * picture in the format of the chosen save filter.
 */
#include "goods/goods_picture.h"

#include "data/messenger.h"
#include "goods/gif_writer.h"
#include "goods/jpeg_codec.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>

namespace {

// The longest side accepted for any decoded picture; the pixel count is capped separately by
// maxPixels.
constexpr int kMaxSide = 30000;

bool withinLimits(const QSize& size)
{
    // A zero size, or the invalid size a reader gives when it cannot read the header, fails the
    // first tests. The product is taken in 64 bits, so two large sides cannot overflow int.
    return size.width() > 0 && size.height() > 0 && size.width() <= kMaxSide && size.height() <= kMaxSide &&
           qint64(size.width()) * size.height() <= GoodsPictures::maxPixels;
}

// Reads `width` bytes starting at `at`, least significant first: bytes 36 00 00 00 give 54.
// Callers check the length before calling.
quint32 littleEndian(const QByteArray& bytes, int at, int width)
{
    quint32 value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = value << 8 | quint8(bytes.at(at + i));
    return value;
}

// Qt's bitmap reader takes a file that ends early for a picture with a blank end. An uncompressed
// bitmap says how long its pixel rows are, so a short one is found here.
bool bitmapComplete(const QByteArray& bytes)
{
    if (bytes.size() < 30)
        return false;
    const quint32 offset = littleEndian(bytes, 10, 4);
    const quint32 header = littleEndian(bytes, 14, 4);
    qint64 width = 0, height = 0, bitsPerPixel = 0, compression = 0;
    // A 12-byte header keeps 16-bit fields at other places; any other header needs 34 bytes so the
    // compression field can be read.
    if (header == 12) { // OS/2
        width = littleEndian(bytes, 18, 2);
        height = littleEndian(bytes, 20, 2);
        bitsPerPixel = littleEndian(bytes, 24, 2);
    } else if (bytes.size() >= 34) {
        // Width and height are read as signed values and only their absolute values are used
        // below, so a negative height still counts.
        width = qint32(littleEndian(bytes, 18, 4));
        height = qint32(littleEndian(bytes, 22, 4));
        bitsPerPixel = littleEndian(bytes, 28, 2);
        compression = littleEndian(bytes, 30, 4);
    } else {
        return false;
    }
    // Run-length encoded rows have no fixed length; their reader stops at the end of the data.
    if (compression != 0 && compression != 3)
        return true;
    // Rows are padded to whole 4-byte words: width 10 at 24 bits gives (240 + 31) / 32 * 4 = 32
    // bytes per row, so 10 rows need offset + 320 bytes.
    const qint64 stride = (qAbs(width) * bitsPerPixel + 31) / 32 * 4;
    return qint64(offset) + stride * qAbs(height) <= bytes.size();
}

// Qt's GIF reader, too, shows a file that ends early with a blank end. The blocks of a GIF say how
// long they are: the first picture is complete when its data blocks reach their terminator.
bool gifComplete(const QByteArray& bytes)
{
    const qsizetype size = bytes.size();
    const auto at = [&](qsizetype i) { return quint8(bytes.at(i)); };
    // A set top bit means a table of 3 bytes times 2^(n+1) entries, where n is the low three bits:
    // flags 0x87 give 3 << 8 = 768 bytes.
    const auto colourTable = [&](quint8 flags) {
        return (flags & 0x80) ? qsizetype(3) << ((flags & 7) + 1) : 0;
    };
    // Skips data sub-blocks from `i` up to and past their zero terminator; -1 when the data ends first.
    const auto skipBlocks = [&](qsizetype i) -> qsizetype {
        while (i < size) {
            const quint8 length = at(i);
            if (length == 0)
                return i + 1;
            i += 1 + length;
        }
        return -1;
    };
    if (size < 13)
        return false;
    // The search starts past the 13-byte screen header and its global colour table, whose flags
    // byte is at offset 10.
    qsizetype i = 13 + colourTable(at(10));
    while (i >= 0 && i < size) {
        switch (at(i)) {
        case 0x21: // extension: label, then data blocks
            // An extension needs its label byte before its data blocks; a truncated one ends the
            // search as incomplete.
            i = i + 2 < size ? skipBlocks(i + 2) : -1;
            break;
        case 0x2C: { // picture: descriptor, local colour table, code size, data blocks
            if (i + 10 > size)
                return false;
            // The data starts after the 10-byte descriptor, the local colour table and the
            // code-size byte. Only the first picture is checked.
            const qsizetype data = i + 10 + colourTable(at(i + 9)) + 1;
            return data < size && skipBlocks(data) >= 0;
        }
        default:
            return false;
        }
    }
    return false;
}

std::optional<QImage> decodeWithQt(const QByteArray& bytes, const char* format, QString* why)
{
    const auto refuse = [&](const QString& reason) -> std::optional<QImage> {
        if (why)
            *why = reason;
        return std::nullopt;
    };
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    // The named format is forced, so bytes of another format fail instead of being read as that
    // format.
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
    // The size is taken from the header before decoding, so an oversized picture is refused
    // without being allocated.
    const QSize size = reader.size();
    if (!withinLimits(size))
        return refuse(QStringLiteral("no %1 picture within the limits (%2 x %3)")
                          .arg(QLatin1String(format))
                          .arg(size.width())
                          .arg(size.height()));
    QImage image;
    if (!reader.read(&image) || image.isNull())
        return refuse(reader.errorString());
    if (image.size() != size)
        return refuse(QStringLiteral("the picture is not as large as its header says"));
    const QByteArray name(format);
    // Only BMP and GIF get these extra length checks, because Qt accepts truncated data for them.
    if ((name == "bmp" && !bitmapComplete(bytes)) || (name == "gif" && !gifComplete(bytes)))
        return refuse(QStringLiteral("the file ends before the picture does"));
    return image;
}

} // namespace

namespace GoodsPictures {

PictureFormat formatOf(const QString& fileName)
{
    // Only the suffix counts, without regard to case: photo.JPEG gives Jpeg, and a name without a
    // known suffix gives None.
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QLatin1String("bmp"))
        return PictureFormat::Bitmap;
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg"))
        return PictureFormat::Jpeg;
    if (suffix == QLatin1String("gif"))
        return PictureFormat::Gif;
    if (suffix == QLatin1String("png"))
        return PictureFormat::Png;
    return PictureFormat::None;
}

QString extensionOf(PictureFormat format)
{
    switch (format) {
    case PictureFormat::Bitmap:
        return QStringLiteral(".bmp");
    case PictureFormat::Jpeg:
        return QStringLiteral(".jpg");
    case PictureFormat::Gif:
        return QStringLiteral(".gif");
    case PictureFormat::Png:
        return QStringLiteral(".png");
    case PictureFormat::None:
        break;
    }
    return {};
}

std::optional<QImage> decode(const QByteArray& bytes, PictureFormat format, QString* why)
{
    switch (format) {
    case PictureFormat::Jpeg: {
        JpegCodec::Limits limits;
        limits.maxSide = kMaxSide;
        limits.maxPixels = maxPixels;
        return JpegCodec::decode(bytes, why, limits);
    }
    case PictureFormat::Bitmap:
        return decodeWithQt(bytes, "bmp", why);
    case PictureFormat::Gif:
        return decodeWithQt(bytes, "gif", why);
    case PictureFormat::Png:
        return decodeWithQt(bytes, "png", why);
    case PictureFormat::None:
        break;
    }
    if (why)
        *why = QStringLiteral("not a picture format of the program");
    return std::nullopt;
}

ReadStatus readFile(const QString& path, GoodsPicture* picture)
{
    const QFileInfo info(path);
    // Missing covers an empty path and anything that is not an existing file; an unknown suffix,
    // or a file that is too large, cannot be opened or will not decode, is Damaged.
    if (path.isEmpty() || !info.exists() || !info.isFile())
        return ReadStatus::Missing;
    const PictureFormat format = formatOf(path);
    // A file far larger than any picture a shop keeps is not read into memory at all.
    constexpr qint64 maxFileSize = 256LL * 1024 * 1024;
    if (format == PictureFormat::None || info.size() > maxFileSize)
        return ReadStatus::Damaged;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return ReadStatus::Damaged;
    const QByteArray bytes = file.readAll();
    auto image = decode(bytes, format);
    if (!image)
        return ReadStatus::Damaged;
    *picture = {*image, bytes, format, path};
    return ReadStatus::Read;
}

QString readErrorMessage(const QString& fileName)
{
    return QStringLiteral("读取文件：") + fileName + QStringLiteral("时发生错误！") + QLatin1Char('\n') +
           QStringLiteral("该文件不是标准格式的文件，或者该文件已经被损坏！");
}

Stored forStorage(const GoodsPicture& picture)
{
    Stored stored;
    stored.originalSize = picture.image.size();
    const QString name = QFileInfo(picture.fileName).fileName();
    // A null picture returns with empty bytes, which afterViewer() reports as a read error.
    if (picture.isNull())
        return stored;
    const QSize size = picture.image.size();
    // The picture is kept as is only when its longer side is within maxStoredSide and it has a
    // known format and original bytes; a small picture lacking either is still re-encoded as JPEG,
    // without scaling.
    if (qMax(size.width(), size.height()) <= maxStoredSide && picture.format != PictureFormat::None &&
        !picture.bytes.isEmpty()) {
        stored.bytes = picture.bytes;
        stored.imagePath = name;
        stored.image = picture.image;
        return stored;
    }
    const QImage scaled = qMax(size.width(), size.height()) <= maxStoredSide
                              ? picture.image
                              : picture.image.scaled(maxStoredSide, maxStoredSide, Qt::KeepAspectRatio,
                                                     Qt::SmoothTransformation);
    const auto jpeg = JpegCodec::encode(scaled, storedJpegQuality);
    if (!jpeg)
        return stored;
    stored.bytes = *jpeg;
    // The stored name takes the JPEG extension: shop.png becomes shop.jpg, and the directory part
    // was already dropped above.
    stored.imagePath = QFileInfo(name).completeBaseName() + extensionOf(PictureFormat::Jpeg);
    stored.image = scaled;
    // This is set only when scaling happened, and it is what makes scaledDownNote() non-empty.
    stored.scaledDown = scaled.size() != size;
    return stored;
}

QString scaledDownNote(const Stored& stored)
{
    if (!stored.scaledDown)
        return {};
    return QStringLiteral("图片原为%1×%2像素，已缩小为%3×%4像素并以JPEG格式保存")
        .arg(stored.originalSize.width())
        .arg(stored.originalSize.height())
        .arg(stored.image.width())
        .arg(stored.image.height());
}

std::optional<QImage> fromStored(const QByteArray& bytes, const QString& imagePath)
{
    // No bytes means no picture; bytes under a name with an unknown suffix fail in decode() as not
    // a program format.
    if (bytes.isEmpty())
        return std::nullopt;
    return decode(bytes, formatOf(imagePath));
}

QString openFilter()
{
    return QStringLiteral("Image Files (*.bmp *.jpg *.jpeg *.gif *.png);;Bitmap Files (*.jpg *.jpeg);;"
                          "Bitmap Files (*.gif);;Bitmap Files (*.bmp);;Bitmap Files (*.png)");
}

QString saveFilter()
{
    // The order of these three filters matches the formats list in exportFileName() and the cases
    // in exportTo().
    return QStringLiteral("Bitmap Files (*.jpg *.jpeg);;Bitmap Files (*.gif);;Bitmap Files (*.bmp)");
}

QString exportFileName(const QString& chosen, int filterIndex)
{
    static const PictureFormat formats[] = {PictureFormat::Jpeg, PictureFormat::Gif, PictureFormat::Bitmap};
    // The index is clamped to 0..2, so a negative index exports JPEG and anything above 2 exports
    // BMP.
    const PictureFormat format = formats[qBound(0, filterIndex, 2)];
    const QFileInfo info(chosen);
    // A typed suffix is replaced and a missing one is added: with the BMP filter, shots/a.b.png
    // becomes shots/a.b.bmp and shots/a becomes shots/a.bmp.
    const QString base = info.suffix().isEmpty() ? info.fileName() : info.completeBaseName();
    return info.dir().filePath(base + extensionOf(format));
}

QString writeErrorMessage(const QString& fileName)
{
    return QStringLiteral("写入文件：") + fileName + QStringLiteral("时发生错误！");
}

std::optional<QString> exportTo(const GoodsPicture& picture, const QString& chosen, int filterIndex,
                                Messenger& messenger)
{
    const QString target = exportFileName(chosen, filterIndex);
    std::optional<QByteArray> bytes;
    if (!picture.isNull()) {
        switch (qBound(0, filterIndex, 2)) {
        case 0:
            // The original bytes are written unchanged when they are already in the chosen format;
            // otherwise the image is encoded anew.
            bytes = picture.format == PictureFormat::Jpeg && !picture.bytes.isEmpty()
                        ? picture.bytes
                        : JpegCodec::encode(picture.image, storedJpegQuality);
            break;
        case 1:
            bytes = picture.format == PictureFormat::Gif && !picture.bytes.isEmpty()
                        ? picture.bytes
                        : GifWriter::encode(picture.image);
            break;
        default: {
            QByteArray bitmap;
            QBuffer buffer(&bitmap);
            buffer.open(QIODevice::WriteOnly);
            if (QImageWriter(&buffer, "bmp").write(picture.image))
                bytes = bitmap;
            break;
        }
        }
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit(), so a failed
    // write leaves the old file in place. A null picture or a failed encoding also ends in this
    // error.
    QSaveFile file(target);
    if (!bytes || !file.open(QIODevice::WriteOnly) || file.write(*bytes) != bytes->size() || !file.commit()) {
        messenger.error(writeErrorMessage(target));
        return std::nullopt;
    }
    return target;
}

} // namespace GoodsPictures
