#pragma once

#include "picture/utils/CircleMark.h"
#include "raster/BitmapData.h"

#include <optional>

namespace utils {

// The soft patch that covers one blemish: the average colour of the mark's disc (less a core of
// radius 3 × scale around its centre, where the blemish itself sits) as a disc of 65 % of the
// mark's diameter, blurred towards its rim and laid over the photo. scale is how many times larger
// the photo is than the one the mark was placed on: the mark itself comes already scaled, and
// the core, the one size given in pixels, grows with it.
class BlemishPatch {
public:
    static constexpr double SHRINK = 0.65;
    static constexpr double CORE_RADIUS = 3;
    static constexpr int BLUR_PASSES = 3;

    explicit BlemishPatch(const CircleMark& mark, double scale = 1);

    // In place on the photo; nothing happens when there is no colour to average.
    void paint(raster::BitmapData& photo) const;

private:
    bool inMask(const raster::BitmapData& mask, int u, int v) const;
    // The mark's disc in the mark's own pixel frame.
    raster::BitmapPtr mask() const;
    // Visits the mark's whole pixels: marks in `reached` the mask pixels they land on and
    // averages the photo's colour over those outside the core. None when nothing was averaged.
    std::optional<std::uint32_t> averageColor(const raster::BitmapData& photo, const raster::BitmapData& mask,
                                              raster::BitmapData& reached) const;
    // The reached pixels in solid colour: the patch before it is shrunk.
    static void paintReached(raster::BitmapData& reached, std::uint32_t color);
    raster::BitmapPtr shrunkAndSoftened(const raster::BitmapData& disc) const;

    CircleMark mark_;
    double coreRadius_;
    int width_;
    int height_;
};

} // namespace utils
