#pragma once

#include "raster/BitmapData.h"

#include <optional>

namespace tools {

// The Color preview: saturation, then hue, in one colour matrix. An unset parameter (its slider
// never moved) adds nothing.
class SaturationHue {
public:
    // Slider position 0..1 to saturation 0..2.
    static double saturationAt(double position) { return 2 * position; }
    // Slider position 0..1 to hue 0..360 degrees.
    static double hueAt(double position) { return 360 * position; }

    // Target from source.
    static void apply(raster::BitmapData& target, const raster::BitmapData& source,
                      std::optional<double> saturation, std::optional<double> hue);
};

} // namespace tools
