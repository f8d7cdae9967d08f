#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

#include <optional>

class QImage;

// JPEG pictures through libjpeg (libjpeg-turbo). Any bytes may come in: a damaged, truncated or
// foreign file is refused with a reason, never a crash or an exit, and a header that claims more
// pixels than the limits is refused before anything is allocated for it.
namespace JpegCodec {

struct Limits {
    int maxSide = 30000;
    qint64 maxPixels = 100'000'000; // a 108-megapixel phone photo still opens
    // Scans of a progressive picture; a few dozen is usual, thousands only make decoding slow.
    int maxScans = 1000;
};

// The picture's size from its header alone; nothing when the header cannot be read.
std::optional<QSize> readSize(const QByteArray& data);

// The whole picture, in its own colours (grey or RGB; CMYK converted to RGB). Nothing when the
// data is not a sound JPEG within the limits: a truncated file or corrupt data counts as damage,
// not as a picture with a grey end.
std::optional<QImage> decode(const QByteArray& data, QString* error = nullptr,
                             const Limits& limits = Limits());

// The picture as a baseline JPEG of the given quality (1-100); a transparent picture is laid on
// white first. Nothing when the picture is empty or too large to encode.
std::optional<QByteArray> encode(const QImage& image, int quality = 85, QString* error = nullptr);

} // namespace JpegCodec
