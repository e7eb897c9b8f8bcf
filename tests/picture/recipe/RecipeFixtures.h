#pragma once

#include "raster/BitmapData.h"
#include "support/PixelHelpers.h"

#include <memory>

namespace recipe_fixtures {

using fixtures::rgb;

constexpr std::uint32_t RED = 0xFFDC2828u;
constexpr std::uint32_t DARK = 0xFF141414u;

// A 3 × 3 block of one colour centred on (cx, cy).
inline void dab(raster::BitmapData& picture, int cx, int cy, std::uint32_t color) {
    picture.fillRect({cx - 1, cy - 1, 3, 3}, color);
}

// A photo in which each tool finds something to do: a gradient that no red-eye test takes for
// red, two red eyes at (20, 20) and (90, 50) and a dark spot at (60, 30).
inline raster::BitmapPtr photo() {
    auto picture = std::make_shared<raster::BitmapData>(120, 80, false);
    for (int y = 0; y < picture->height(); ++y)
        for (int x = 0; x < picture->width(); ++x)
            picture->setPixel(x, y, rgb(40 + x / 2, 60 + y, 90 + (x + 2 * y) % 50));
    dab(*picture, 20, 20, RED);
    dab(*picture, 90, 50, RED);
    dab(*picture, 60, 30, DARK);
    return picture;
}

// New: every pixel becomes a factor × factor block, so each feature of the picture lies at
// factor times its place.
inline raster::BitmapPtr enlarged(const raster::BitmapData& picture, int factor) {
    auto result = std::make_shared<raster::BitmapData>(picture.width() * factor, picture.height() * factor,
                                                       picture.transparent());
    for (int y = 0; y < result->height(); ++y)
        for (int x = 0; x < result->width(); ++x)
            result->setPixel(x, y, picture.getPixel(x / factor, y / factor));
    return result;
}

} // namespace recipe_fixtures
