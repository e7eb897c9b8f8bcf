#pragma once

#include "raster/BitmapData.h"

#include <cstdint>

namespace utils {

// The film-grain texture laid over a photo by the vintage look: fine grey noise around level 128,
// opaque. Under the overlay blend level 128 leaves a pixel almost as it was, so the grain only
// lightens and darkens it a little around its own value. The texture comes from a small PCG
// generator with a fixed seed, so every run lays exactly the same grain.
class FilmGrain {
public:
    static constexpr int SIZE = 1024;
    static constexpr std::uint64_t SEED = 0x4C756D656E6FULL;

    // New: an opaque width × height texture; equal arguments always give equal bytes.
    static raster::BitmapPtr generate(int width = SIZE, int height = SIZE, std::uint64_t seed = SEED);
};

} // namespace utils
