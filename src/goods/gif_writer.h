#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

class QImage;

// Writes a picture as a single-frame GIF (GIF89a, LZW). Qt reads GIF but does not write it. A
// picture of more than 256 colours is reduced to a palette of 256 with dithering; transparent
// parts are laid on white.
namespace GifWriter {

std::optional<QByteArray> encode(const QImage& image, QString* error = nullptr);

} // namespace GifWriter
