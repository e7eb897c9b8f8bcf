/*
 * Gathers the slider values that are set into one matrix, so the pixels are filtered once however
 * many sliders were moved.
 */
#include "picture/tools/SaturationHue.h"

#include "picture/geom/ColorMatrix.h"

namespace tools {

void SaturationHue::apply(raster::BitmapData& target, const raster::BitmapData& source,
                          std::optional<double> saturation, std::optional<double> hue) {
    geom::ColorMatrix matrix;
    if (saturation)
        matrix.adjustSaturation(*saturation);
    if (hue)
        matrix.adjustHue(*hue);
    matrix.filter().apply(target, source);
}

} // namespace tools
