#pragma once

#include "raster/BitmapData.h"

#include <array>

namespace tools {

// The Color Channels preview: each output colour becomes the sum of the source channels switched
// on for it (clamped to 255); alpha takes all four sources, so an opaque photo stays opaque.
class ColorChannels {
public:
    static constexpr int ALPHA_MASK = 15;

    // The twelve toggles of the grid, four per output (red, green, blue) for the sources red,
    // green, blue and alpha, to the three output masks (1 red, 2 green, 4 blue, 8 alpha).
    static std::array<int, 3> masksOf(const std::array<bool, 12>& toggles);

    // Target from source; masks as in masksOf.
    static void apply(raster::BitmapData& target, const raster::BitmapData& source, int redMask,
                      int greenMask, int blueMask);
};

} // namespace tools
