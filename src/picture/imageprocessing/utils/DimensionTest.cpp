/*
 * Compares a bitmap's size with an image's and throws on a mismatch, passing both sizes to the
 * error, the bitmap's first; equal sizes return silently.
 */
#include "picture/imageprocessing/utils/DimensionTest.h"

#include "picture/imageprocessing/core/Image.h"
#include "picture/imageprocessing/errors/UnequalDimensionsError.h"
#include "raster/BitmapData.h"

namespace imageprocessing::utils {

void DimensionTest::isEqual(const raster::BitmapData& bitmap, const core::Image& image) {
    if (bitmap.width() != image.width() || bitmap.height() != image.height())
        throw errors::UnequalDimensionsError(bitmap.width(), bitmap.height(), image.width(), image.height());
}

} // namespace imageprocessing::utils
