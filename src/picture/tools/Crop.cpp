#include "picture/tools/Crop.h"

namespace tools {

raster::BitmapPtr Crop::crop(const raster::BitmapData& source, int x, int y, int width, int height) {
    // Transparent-capable, so the copied alpha survives; only the fill is opaque white.
    auto result = std::make_shared<raster::BitmapData>(width, height, true, 0xFFFFFFFFu);
    result->copyPixels(source, {x, y, width, height}, {0, 0});
    return result;
}

} // namespace tools
