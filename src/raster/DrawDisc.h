#pragma once

#include "raster/BitmapData.h"
#include "raster/Rect.h"

#include <cstdint>

namespace raster {

// In place: composites an anti-aliased disc of colour argb (centre (centerX, centerY), real pixel
// coordinates) over the target, source over.
//
// Coverage of a pixel: 0 when the disc misses its square (the closest point of the square lies at
// the radius or beyond); otherwise clamp(radius − d + 0.5, 0, 1), d the distance from the pixel's
// centre to the disc's centre, but at least 1/255, so every pixel the disc touches at all gets a
// visible alpha. The colour's alpha is multiplied by the coverage.
void drawDisc(BitmapData& target, double centerX, double centerY, double radius, std::uint32_t argb);
// The same for a target that holds only `area` of the picture (its size is the area's): the
// disc is worked out in the picture's coordinates, exactly as on a target of the whole picture,
// and only the pixels inside the area are drawn.
void drawDisc(BitmapData& target, const Rect& area, double centerX, double centerY, double radius,
              std::uint32_t argb);

} // namespace raster
