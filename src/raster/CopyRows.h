#pragma once

#include "raster/BitmapData.h"

#include <cstdint>

namespace raster {

// In place: the target's pixels made the source's, as target.copyPixels(source) makes them (an
// opaque target takes them at alpha 255), the rows of a large bitmap shared among the workers.
// Bitmaps of different sizes go through copyPixels itself.
void copyRows(BitmapData& target, const BitmapData& source);
// One row of that: width pixels from in to out, at alpha 255 into an opaque target.
void copyRow(std::uint32_t* out, const std::uint32_t* in, int width, bool opaqueTarget);

} // namespace raster
