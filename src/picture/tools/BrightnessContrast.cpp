/*
 * Maps slider positions to adjustment values and filters the source through one colour matrix.
 */
#include "picture/tools/BrightnessContrast.h"

#include "picture/geom/ColorMatrix.h"

namespace tools {

int BrightnessContrast::brightnessAt(double position) {
    // Position 0.3 gives -12.5, cut to -12.
    return static_cast<int>(-50 + 125 * position);
}

double BrightnessContrast::contrastAt(double position) {
    return -1 + 2 * position;
}

void BrightnessContrast::apply(raster::BitmapData& target, const raster::BitmapData& source,
                               std::optional<double> brightness, std::optional<double> contrast) {
    geom::ColorMatrix matrix;
    if (contrast)
        matrix.adjustContrast(*contrast);
    if (brightness)
        matrix.adjustBrightness(*brightness);
    // With both sliders unmoved the filter still runs, on the matrix as constructed.
    matrix.filter().apply(target, source);
}

} // namespace tools
