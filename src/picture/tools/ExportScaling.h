#pragma once

#include "raster/BitmapData.h"

namespace tools {

// The photo export's picture work.
class ExportScaling {
public:
    // New: the photo resampled bilinearly to width × height; differing factors stretch it.
    static raster::BitmapPtr resample(const raster::BitmapData& photo, int width, int height);
};

} // namespace tools
