#pragma once

#include "raster/BitmapData.h"

namespace platform::services {

// Stands a photo upright from its EXIF orientation, through the picture library's quarter turns
// and flips. Each value says how the camera stored the picture it saw:
//   1 as seen                  2 mirrored                   3 turned half round
//   4 upside down (flipped)    5 mirrored across the diagonal from top left to bottom right
//   6 turned a quarter anticlockwise                        7 mirrored across the other diagonal
//   8 turned a quarter clockwise
// and standing it upright undoes that: 6 takes a quarter turn clockwise, 8 one anticlockwise.
class PhotoOrientation {
public:
    // Whether the upright photo has width and height exchanged.
    static bool isSideways(int orientation) { return orientation >= 5 && orientation <= 8; }
    // The upright photo: a new bitmap for the turns, the same bitmap flipped in place for 2, 3
    // and 4, and the same bitmap untouched for 1 or any value outside 1 to 8.
    static raster::BitmapPtr upright(const raster::BitmapPtr& photo, int orientation);
};

} // namespace platform::services
