#pragma once

#include "raster/BitmapData.h"

namespace raster {

// New: the source scaled to width × height (each raised to at least 1) with bilinear sampling,
// the same pixels that drawing it scaled by (width / source width, height / source height) into
// a transparent bitmap of that size gives: each target pixel centre (x + 0.5, y + 0.5) maps to
// the source point ((x + 0.5)·sw/width, (y + 0.5)·sh/height), the four pixel centres around it
// are weighted on premultiplied values, and positions beyond the edge clamp to the edge pixels.
// The result is transparent-capable when the source is.
BitmapPtr resampleBilinear(const BitmapData& source, int width, int height);

} // namespace raster
