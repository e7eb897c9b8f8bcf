#pragma once

#include "raster/BitmapData.h"

namespace tools {

// The Advanced Vignette preview from its three slider values (each 0..1).
class VignetteTone {
public:
    static constexpr double DEFAULT_INNER = 0.25;
    static constexpr double DEFAULT_OUTER = 0.75;
    static constexpr double DEFAULT_STRENGTH = 0.5;

    // Target from source: a black vignette from alpha 0 at ratio inner × 100 (truncated) to
    // alpha strength at ratio 100 + outer × 155 (kept fractional: the gradient takes real ratios).
    // scale: how many times larger the source is than the picture the sliders were set on; the
    // gradient's circles grow with it.
    static void apply(raster::BitmapData& target, const raster::BitmapData& source, double inner,
                      double outer, double strength, double scale = 1);
};

} // namespace tools
