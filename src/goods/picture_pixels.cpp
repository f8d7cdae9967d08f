/*
 * Flattens a picture with an alpha channel onto white by blending each pixel's channels, returning
 * an opaque RGB32 image; a picture without alpha is returned as it is.
 */
#include "goods/picture_pixels.h"

#include <QImage>

namespace PicturePixels {

QImage onWhite(const QImage& image)
{
    if (!image.hasAlphaChannel())
        return image;
    // ARGB32 is non-premultiplied, so qAlpha and the colour channels can be read directly.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    QImage opaque(argb.size(), QImage::Format_RGB32);
    // E.g. red 200 at alpha 128: (200·128 + 255·127) / 255 = 227.
    const auto blend = [](int channel, int alpha) { return (channel * alpha + 255 * (255 - alpha)) / 255; };
    for (int y = 0; y < argb.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(opaque.scanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            const int a = qAlpha(in[x]);
            out[x] = qRgb(blend(qRed(in[x]), a), blend(qGreen(in[x]), a), blend(qBlue(in[x]), a));
        }
    }
    return opaque;
}

} // namespace PicturePixels
