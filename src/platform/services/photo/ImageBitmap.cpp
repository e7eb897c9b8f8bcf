#include "platform/services/photo/ImageBitmap.h"

#include <cstring>
#include <new>

namespace platform::services {

raster::BitmapPtr ImageBitmap::fromImage(QImage image) {
    // Format_ARGB32 is the bitmap's own layout, so the rows are copied as they are. Qt leaves
    // an image it cannot allocate the conversion for in its old format.
    image.convertTo(QImage::Format_ARGB32);
    if (image.format() != QImage::Format_ARGB32)
        return nullptr;
    try {
        auto bitmap = std::make_shared<raster::BitmapData>(image.width(), image.height());
        const auto rowBytes = static_cast<std::size_t>(image.width()) * sizeof(std::uint32_t);
        for (int y = 0; y < image.height(); ++y)
            std::memcpy(bitmap->row(y), image.constScanLine(y), rowBytes);
        bitmap->markChanged();
        return bitmap;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

} // namespace platform::services
