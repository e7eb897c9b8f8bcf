/*
 * Packs the channel grid into one bit mask per output and applies the masks as one colour matrix.
 */
#include "picture/tools/ColorChannels.h"

#include "picture/geom/ColorMatrix.h"

namespace tools {

std::array<int, 3> ColorChannels::masksOf(const std::array<bool, 12>& toggles) {
    std::array<int, 3> masks{};
    // Toggle 5 is output 1, source 1, so it sets bit 1 and makes the green mask 2.
    for (int output = 0; output < 3; ++output)
        for (int source = 0; source < 4; ++source)
            if (toggles[output * 4 + source])
                masks[output] |= 1 << source;
    return masks;
}

void ColorChannels::apply(raster::BitmapData& target, const raster::BitmapData& source, int redMask,
                          int greenMask, int blueMask) {
    geom::ColorMatrix matrix;
    matrix.setChannels(redMask, greenMask, blueMask, ALPHA_MASK);
    matrix.filter().apply(target, source);
}

} // namespace tools
