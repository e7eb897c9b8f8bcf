/*
 * Passes the photo and the requested size straight to the raster layer's bilinear resampler.
 */
#include "picture/tools/ExportScaling.h"

#include "raster/ResampleBilinear.h"

namespace tools {

raster::BitmapPtr ExportScaling::resample(const raster::BitmapData& photo, int width, int height) {
    return raster::resampleBilinear(photo, width, height);
}

} // namespace tools
