#pragma once

#include "raster/BitmapData.h"

#include <optional>

namespace tools {

// The Brightness / Contrast preview: one colour matrix, the contrast acting first on each pixel
// and then the brightness. An unset parameter (its slider never moved) adds nothing.
class BrightnessContrast {
public:
    // Slider position 0..1 to brightness −50..75 levels, truncated toward zero.
    static int brightnessAt(double position);
    // Slider position 0..1 to contrast −1..1.
    static double contrastAt(double position);

    // Target from source.
    static void apply(raster::BitmapData& target, const raster::BitmapData& source,
                      std::optional<double> brightness, std::optional<double> contrast);
};

} // namespace tools
