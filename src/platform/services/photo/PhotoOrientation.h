#pragma once

#include "raster/BitmapData.h"

namespace platform::services {

// Stands a photo upright from its EXIF orientation, through the picture library's quarter turns
// and flips. Each value names where the stored picture's first row and column belong:
//   1 as stored            2 mirrored              3 upside down         4 upside down mirrored
//   5 turned and mirrored  6 turned anticlockwise  7 turned and flipped  8 turned clockwise
// so 6 takes a quarter turn clockwise and 8 one anticlockwise to stand upright.
class PhotoOrientation {
public:
    // Whether the upright photo has width and height exchanged.
    static bool isSideways(int orientation) { return orientation >= 5 && orientation <= 8; }
    // The upright photo: a new bitmap for the turns, the same bitmap flipped in place for 2, 3
    // and 4, and the same bitmap untouched for 1 or any value outside 1 to 8.
    static raster::BitmapPtr upright(const raster::BitmapPtr& photo, int orientation);
};

} // namespace platform::services
