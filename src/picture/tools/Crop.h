#pragma once

#include "raster/BitmapData.h"

namespace tools {

// The crop tool's picture work.
class Crop {
public:
    // New: an opaque-white width × height picture holding the source's pixels (colour and alpha
    // unchanged) of the rectangle at (x, y); any part of the rectangle outside the source stays
    // white.
    static raster::BitmapPtr crop(const raster::BitmapData& source, int x, int y, int width, int height);
};

} // namespace tools
