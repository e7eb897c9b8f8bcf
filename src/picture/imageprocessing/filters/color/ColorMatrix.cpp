/*
 * Hands the caller's matrix to a new raster::ColorMatrixFilter, which the NativeFilter base then
 * owns.
 */
#include "picture/imageprocessing/filters/color/ColorMatrix.h"

namespace imageprocessing::filters::color {

ColorMatrix::ColorMatrix(const raster::ColorMatrixFilter::Matrix& matrix)
    : NativeFilter(std::make_unique<raster::ColorMatrixFilter>(matrix)) {}

} // namespace imageprocessing::filters::color
