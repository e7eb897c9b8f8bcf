#include "picture/tools/Crop.h"

#include "raster/CopyRows.h"
#include "raster/ThreadPool.h"

namespace tools {

namespace {

bool inside(const raster::BitmapData& source, int x, int y, int width, int height) {
    return width > 0 && height > 0 && x >= 0 && y >= 0 &&
           static_cast<long long>(x) + width <= source.width() &&
           static_cast<long long>(y) + height <= source.height();
}

} // namespace

raster::BitmapPtr Crop::crop(const raster::BitmapData& source, int x, int y, int width, int height) {
    if (inside(source, x, y, width, height)) {
        // Every pixel comes from the source, so no white is laid first, and the rows are shared
        // among the workers: a camera-size crop is a picture-size copy.
        auto result = raster::BitmapData::forOverwrite(width, height, true);
        raster::ThreadPool::forRows(height, static_cast<std::size_t>(width), [&](int first, int end) {
            for (int row = first; row < end; ++row)
                raster::copyRow(result->row(row), source.row(y + row) + x, width, false);
        });
        result->markChanged();
        return result;
    }
    // Transparent-capable, so the copied alpha survives; only the fill is opaque white.
    auto result = std::make_shared<raster::BitmapData>(width, height, true, 0xFFFFFFFFu);
    result->copyPixels(source, {x, y, width, height}, {0, 0});
    return result;
}

} // namespace tools
