#pragma once

#include "raster/AffineTransform.h"
#include "raster/BitmapData.h"

#include <cstdint>
#include <vector>

namespace raster {

// One colour stop: colour 0xRRGGBB, alpha 0..1, ratio 0..255 from the centre (0) to the outer
// circle (255).
struct GradientStop {
    std::uint32_t rgb = 0;
    double alpha = 1;
    double ratio = 0;
};

// A radial gradient fill: in its own frame the gradient is centred on (0, 0) and its outer
// circle has a radius of 819.2 pixels (half of the 1638.4-pixel gradient square); `transform`
// places that frame on the bitmap. Inside the first stop's ratio the first stop holds, beyond
// the last the last holds (pad); in between colours and alphas are interpolated linearly in
// RGB. The stops are used as real numbers (no 256-step ramp); ratios should rise from stop to
// stop, and a stop whose ratio is below the one before counts as at it, which makes a hard step.
class RadialGradient {
public:
    static constexpr double OUTER_RADIUS = 819.2;

    RadialGradient(std::vector<GradientStop> stops, const AffineTransform& transform);

    const std::vector<GradientStop>& stops() const { return stops_; }
    const AffineTransform& transform() const { return transform_; }

    // In place: composites the gradient over every pixel of the target (source over, sampled at
    // pixel centres, no smoothing), each result rounded to the nearest level. Without stops, or
    // with a transform that has no inverse, nothing changes.
    void paint(BitmapData& target) const;
    // The same over source, written into target (of source's size) in one pass: each row is
    // copied from source and composited while it is at hand, as copyPixels then paint would.
    void paint(BitmapData& target, const BitmapData& source) const;

private:
    void paintRows(BitmapData& target, const BitmapData* source) const;

    std::vector<GradientStop> stops_;
    AffineTransform transform_;
};

} // namespace raster
