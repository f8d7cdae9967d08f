#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

class Messenger;

// How a picture's bytes are encoded; a file name's extension tells (letter case ignored): ".bmp"
// bitmap, ".jpg"/".jpeg" JPEG, ".gif" GIF, ".png" PNG, anything else none.
enum class PictureFormat { None, Bitmap, Jpeg, Gif, Png };

// A picture as the goods editor and the picture viewer hold it: what is shown, and the encoded
// bytes it came from.
struct GoodsPicture {
    QImage image;     // what is shown
    QByteArray bytes; // the file's or the database's bytes, encoded as `format`
    PictureFormat format = PictureFormat::None;
    QString fileName; // the file it was read from, as chosen

    bool isNull() const { return image.isNull(); }
};

// Reading, storing and writing goods pictures. JPEG goes through libjpeg, bitmaps, GIF and PNG
// through Qt's image readers; the extension decides, never the content, so a file named .jpg that is
// no JPEG is refused rather than guessed at. Any bytes may come in: a file that is no picture, is
// truncated or claims a size it does not have is refused, never a crash; headers that claim more
// than maxPixels are refused before anything is allocated for them.
namespace GoodsPictures {

enum class ReadStatus { Read, Missing, Damaged };

PictureFormat formatOf(const QString& fileName);
// ".bmp", ".jpg", ".gif", ".png"; empty for None.
QString extensionOf(PictureFormat format);

// Decodes the bytes as the format says; nothing when they are not a sound picture of that format.
std::optional<QImage> decode(const QByteArray& bytes, PictureFormat format, QString* why = nullptr);

// Reads a picture file: Missing when no such file exists, Damaged when it cannot be read as its
// extension says (readErrorMessage() tells the user), Read with `picture` filled otherwise.
ReadStatus readFile(const QString& path, GoodsPicture* picture);
// "读取文件：<name>时发生错误！" and on a second line "该文件不是标准格式的文件，或者该文件已经被损坏！".
QString readErrorMessage(const QString& fileName);

// What the database keeps of a picture: F_goodImage and F_imagePath.
struct Stored {
    QByteArray bytes;
    QString imagePath; // the file name without folder; its extension tells the encoding
    QImage image;      // what the editor shows after storing
    // A picture longer than maxStoredSide on a side was scaled down and is stored as JPEG.
    bool scaledDown = false;
    QSize originalSize;
};
// A picture up to maxStoredSide pixels on its long side keeps its file's bytes and name, in its own
// format (a GIF or PNG too: a picture the user loaded stays). A larger one, such as a phone
// photo, is scaled down to maxStoredSide and stored as JPEG under the file's name with ".jpg", so
// that a catalogue row stays small.
Stored forStorage(const GoodsPicture& picture);
constexpr int maxStoredSide = 1600;
constexpr int storedJpegQuality = 85;
// For the editor's status bar after a scaled-down picture.
QString scaledDownNote(const Stored& stored);

// The picture of a stored article, decoded by the extension of its F_imagePath; nothing for another
// extension, no bytes or bytes that do not decode (the article keeps them; nothing is shown).
std::optional<QImage> fromStored(const QByteArray& bytes, const QString& imagePath);

constexpr qint64 maxPixels = 100'000'000;

// File dialog filters of the picture viewer, in Qt's form. Loading offers every format read here;
// saving offers, in this order, JPEG (".jpg"), GIF (".gif") and bitmap (".bmp").
QString openFilter();
QString saveFilter();
// "输出" with the chosen save filter (0 JPEG, 1 GIF, 2 bitmap): the chosen name with its extension
// changed to the filter's, and the picture written in that format (a picture that came as GIF is
// written as its own bytes). The name written, or nothing after an error message through
// `messenger` (writeErrorMessage()).
QString exportFileName(const QString& chosen, int filterIndex);
std::optional<QString> exportTo(const GoodsPicture& picture, const QString& chosen, int filterIndex,
                                Messenger& messenger);
QString writeErrorMessage(const QString& fileName);

} // namespace GoodsPictures
