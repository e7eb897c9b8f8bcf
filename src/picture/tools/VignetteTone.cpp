/*
 * Maps slider values to a black radial gradient: inner 0.25 and outer 0.75 give ratios 25 and
 * 216.25, and sliders within 0..1 never cross.
 */
#include "picture/tools/VignetteTone.h"

#include "picture/utils/ImageProcessing.h"

namespace tools {

void VignetteTone::apply(raster::BitmapData& target, const raster::BitmapData& source, double inner,
                         double outer, double strength, double scale) {
    utils::ImageProcessing::vignette(target, source, 0x000000, 0x000000, 0, strength,
                                     static_cast<int>(inner * 100), 100 + outer * 155, scale);
}

} // namespace tools
