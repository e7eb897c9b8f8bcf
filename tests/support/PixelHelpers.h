#pragma once

#include "raster/BitmapData.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <random>
#include <vector>

// Pixels that tests of every layer build and read back: colours by channel, bitmaps with known
// contents, and comparisons. Free of Qt, so the raster and picture tests use it as well.
namespace fixtures {

inline std::uint32_t argb(int a, int r, int g, int b) {
    return (static_cast<std::uint32_t>(a) << 24) | (static_cast<std::uint32_t>(r) << 16) |
           (static_cast<std::uint32_t>(g) << 8) | static_cast<std::uint32_t>(b);
}

inline std::uint32_t rgb(int r, int g, int b) {
    return argb(255, r, g, b);
}

// The channel that sits `shift` bits up: 16 red, 8 green, 0 blue, 24 alpha.
inline int channel(std::uint32_t pixel, int shift) {
    return static_cast<int>((pixel >> shift) & 0xFFu);
}
inline int red(std::uint32_t pixel) {
    return channel(pixel, 16);
}
inline int green(std::uint32_t pixel) {
    return channel(pixel, 8);
}
inline int blue(std::uint32_t pixel) {
    return channel(pixel, 0);
}
inline int alpha(std::uint32_t pixel) {
    return channel(pixel, 24);
}

// A bitmap whose pixels are given row by row.
inline raster::BitmapData bitmapOf(int width, int height, std::initializer_list<std::uint32_t> pixels) {
    raster::BitmapData bitmap(width, height);
    std::copy(pixels.begin(), pixels.end(), bitmap.pixels());
    return bitmap;
}

// Distinct pixels with varied alpha in any bitmap of up to 1792 pixels, so a pixel that moves to
// the wrong place or loses a channel shows.
inline raster::BitmapData numbered(int width, int height) {
    raster::BitmapData bitmap(width, height);
    for (int i = 0; i < width * height; ++i)
        bitmap.pixels()[i] = argb(255 - i % 7, i * 13 % 256, i * 29 % 256, i * 53 % 256);
    return bitmap;
}

// New: each pixel spells its own position (x in red, y in green, their high bits in blue), so
// a copy from the wrong offset or a wrong turn shows in any pixel of bitmaps up to 4096 × 4096.
// A transparent one varies alpha too, so a lost alpha channel shows as well.
inline raster::BitmapPtr positionBitmap(int width, int height, bool transparent) {
    auto bitmap = std::make_shared<raster::BitmapData>(width, height, transparent);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bitmap->setPixel(x, y,
                             argb(transparent ? 0x80 + (x + y) % 0x80 : 0xFF, x & 0xFF, y & 0xFF,
                                  (x >> 8 & 0xF) | (y >> 8 & 0xF) << 4));
    return bitmap;
}

// New: reproducible noise, alpha included unless opaque.
inline raster::BitmapPtr noiseBitmap(int width, int height, std::uint32_t seed = 7, bool transparent = true) {
    auto bitmap = std::make_shared<raster::BitmapData>(width, height, transparent);
    std::mt19937 random(seed);
    for (std::size_t i = 0; i < bitmap->pixelCount(); ++i)
        bitmap->pixels()[i] = transparent ? random() : (random() | 0xFF000000u);
    return bitmap;
}

// An opaque bitmap of one colour.
inline raster::BitmapData flat(int width, int height, std::uint32_t colour) {
    return raster::BitmapData(width, height, true, colour);
}

inline std::vector<std::uint32_t> pixelsOf(const raster::BitmapData& bitmap) {
    return {bitmap.pixels(), bitmap.pixels() + bitmap.pixelCount()};
}

// Whether two 0xAARRGGBB colours differ by at most tolerance in every channel, alpha included.
inline bool near(std::uint32_t actual, std::uint32_t expected, int tolerance) {
    for (int shift : {24, 16, 8, 0}) {
        if (std::abs(channel(actual, shift) - channel(expected, shift)) > tolerance)
            return false;
    }
    return true;
}

inline bool samePixels(const raster::BitmapData& a, const raster::BitmapData& b) {
    return a.width() == b.width() && a.height() == b.height() &&
           std::equal(a.pixels(), a.pixels() + a.pixelCount(), b.pixels());
}

} // namespace fixtures
