/*
 * Makes repeatable noise bitmaps, compares bitmaps pixel by pixel and extracts single channels for
 * tests.
 */
#pragma once

#include "raster/BitmapData.h"

#include <cstdint>
#include <memory>
#include <random>

namespace raster::testing {

// A bitmap of reproducible noise, alpha included unless opaque.
inline BitmapPtr noiseBitmap(int width, int height, std::uint32_t seed = 7, bool transparent = true) {
    auto bitmap = std::make_shared<BitmapData>(width, height, transparent);
    // The standard fixes this generator's sequence, so a seed gives the same pixels on every
    // platform.
    std::mt19937 random(seed);
    for (std::size_t i = 0; i < bitmap->pixelCount(); ++i)
        bitmap->pixels()[i] = transparent ? random() : (random() | 0xFF000000u);
    return bitmap;
}

inline bool samePixels(const BitmapData& a, const BitmapData& b) {
    // Sizes come first, since the loop indexes both bitmaps by a's pixel count.
    if (a.width() != b.width() || a.height() != b.height())
        return false;
    for (std::size_t i = 0; i < a.pixelCount(); ++i)
        if (a.pixels()[i] != b.pixels()[i])
            return false;
    return true;
}

inline int channel(std::uint32_t argb, int shift) {
    return static_cast<int>((argb >> shift) & 0xFFu);
}

} // namespace raster::testing
