#pragma once

#include "picture/imageprocessing/filters/NativeFilter.h"
#include "raster/ColorMatrixFilter.h"

namespace imageprocessing::filters::color {

// A colour-matrix filter of channel images (the pixel rule of raster::ColorMatrixFilter). This
// is a filter class, not the colour-matrix value type geom::ColorMatrix.
class ColorMatrix : public NativeFilter {
public:
    explicit ColorMatrix(const raster::ColorMatrixFilter::Matrix& matrix);
};

} // namespace imageprocessing::filters::color
