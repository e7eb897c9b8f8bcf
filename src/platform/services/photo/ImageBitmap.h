#pragma once

#include "raster/BitmapData.h"

#include <QImage>

namespace platform::services {

// Turns decoded Qt images into bitmaps, for every reader of picture files.
class ImageBitmap {
public:
    // New: the image's pixels, unpremultiplied, in a transparent-capable bitmap; null when there
    // is not enough memory for the conversion or the bitmap.
    static raster::BitmapPtr fromImage(QImage image);
};

} // namespace platform::services
