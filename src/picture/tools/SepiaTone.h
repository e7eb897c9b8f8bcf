#pragma once

#include "raster/BitmapData.h"

namespace tools {

// The Advanced Sepia preview from its three slider values (each 0..1).
class SepiaTone {
public:
    static constexpr double DEFAULT_COLOR = 0.3;
    static constexpr double DEFAULT_CONTRAST = 0.35;
    static constexpr double DEFAULT_OFFSET = 0.65;

    // Target from source: sepia with red offset color × 60 (truncated), weight contrast and green
    // offset −50 + offset × 100.
    static void apply(raster::BitmapData& target, const raster::BitmapData& source, double color,
                      double contrast, double offset);
};

} // namespace tools
