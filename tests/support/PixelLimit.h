#pragma once

#include "raster/BitmapData.h"

#include <cstddef>

// While it lives, bitmaps of more pixels than given fail to be made, as they would when memory
// runs out.
class PixelLimit {
public:
    explicit PixelLimit(std::size_t pixels) : saved_(raster::BitmapData::pixelLimit()) {
        raster::BitmapData::setPixelLimit(pixels);
    }
    ~PixelLimit() { raster::BitmapData::setPixelLimit(saved_); }
    PixelLimit(const PixelLimit&) = delete;
    PixelLimit& operator=(const PixelLimit&) = delete;

private:
    std::size_t saved_;
};
