#pragma once

#include "raster/BitmapData.h"
#include "raster/ThreadPool.h"

#include <algorithm>
#include <cstdint>

namespace bench {

// A photo-like picture of the given size: smooth colour gradients with a little deterministic
// noise, opaque, so levels, blurs and blends see photo-like content.
inline raster::BitmapPtr gradientPhoto(int width, int height) {
    auto bitmap = std::make_shared<raster::BitmapData>(width, height, false);
    std::uint32_t noise = 2463534242u;
    for (int y = 0; y < height; ++y) {
        std::uint32_t* row = bitmap->row(y);
        for (int x = 0; x < width; ++x) {
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            const int jitter = static_cast<int>(noise & 15) - 8;
            const auto channel = [&](int value) {
                return static_cast<std::uint32_t>(std::clamp(value + jitter, 0, 255));
            };
            row[x] = 0xFF000000u | channel(40 + 200 * x / width) << 16 | channel(30 + 180 * y / height) << 8 |
                     channel(220 - 150 * (x + y) / (width + height));
        }
    }
    return bitmap;
}

// The screen-size photo the tools and effects work on: 1632 × 918.
inline raster::BitmapPtr toolBenchPicture() {
    return gradientPhoto(1632, 918);
}

// Every figure is for one thread, so it does not depend on the machine's core count.
inline void useOneThread() {
    raster::ThreadPool::setThreadCount(1);
}

} // namespace bench
