#pragma once

#include "raster/BitmapData.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace testing_support {

inline std::uint32_t argb(int a, int r, int g, int b) {
    return (static_cast<std::uint32_t>(a) << 24) | (static_cast<std::uint32_t>(r) << 16) |
           (static_cast<std::uint32_t>(g) << 8) | static_cast<std::uint32_t>(b);
}

inline std::uint32_t rgb(int r, int g, int b) {
    return argb(255, r, g, b);
}

inline int red(std::uint32_t p) {
    return (p >> 16) & 0xFF;
}
inline int green(std::uint32_t p) {
    return (p >> 8) & 0xFF;
}
inline int blue(std::uint32_t p) {
    return p & 0xFF;
}
inline int alpha(std::uint32_t p) {
    return p >> 24;
}

// A bitmap whose pixels are given row by row.
inline raster::BitmapData bitmapOf(int width, int height, std::initializer_list<std::uint32_t> pixels) {
    raster::BitmapData bitmap(width, height);
    int i = 0;
    for (std::uint32_t p : pixels) {
        bitmap.pixels()[i++] = p;
    }
    return bitmap;
}

// Every pixel distinct, with varied alpha, so a pixel that moves to the wrong place shows.
inline raster::BitmapData numbered(int width, int height) {
    raster::BitmapData bitmap(width, height);
    for (int i = 0; i < width * height; ++i)
        bitmap.pixels()[i] = argb(255 - i % 7, i * 13 % 256, i * 29 % 256, i * 53 % 256);
    return bitmap;
}

// An opaque bitmap of one colour.
inline raster::BitmapData flat(int width, int height, std::uint32_t argb) {
    return raster::BitmapData(width, height, true, argb);
}

inline std::vector<std::uint32_t> pixelsOf(const raster::BitmapData& bitmap) {
    return {bitmap.pixels(), bitmap.pixels() + bitmap.pixelCount()};
}

} // namespace testing_support
