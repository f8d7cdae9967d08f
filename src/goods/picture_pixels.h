#pragma once

class QImage;

namespace PicturePixels {

// The picture without transparency: transparent parts laid on white, as JPEG and GIF files (which
// keep no alpha here) should show them. A picture without an alpha channel comes back unchanged.
QImage onWhite(const QImage& image);

} // namespace PicturePixels
