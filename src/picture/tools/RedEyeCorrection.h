#pragma once

#include "picture/utils/CircleMark.h"
#include "raster/BitmapData.h"
#include "raster/Rect.h"

#include <vector>

namespace tools {

// The red-eye tool's correction: inside the marked circles, a pixel whose red outweighs the mean
// of its green and blue by more than 1.85 loses its red cast.
class RedEyeCorrection {
public:
    static constexpr double RED_RATIO = 1.85;

    // New: a transparent width × height mask in which every pixel that a mark's disc covers at
    // all, edges included, is non-zero; marks may lie partly outside.
    static raster::BitmapPtr renderMask(int width, int height, const std::vector<utils::CircleMark>& marks);

    // New: a copy of the picture in which each marked red pixel takes red = (G + B) / 2 rounded
    // down; green, blue and alpha stay. A pixel with no green or blue counts as red when R > 0.
    // The mask has the picture's size; the picture itself is not written.
    static raster::BitmapPtr correct(const raster::BitmapData& picture, const raster::BitmapData& mask);
    // New: the same as correct(picture, renderMask(picture's size, marks)), byte for byte, with
    // a mask drawn only over the box the marks touch: a camera-size picture needs no mask of its
    // size for two eyes.
    static raster::BitmapPtr correct(const raster::BitmapData& picture,
                                     const std::vector<utils::CircleMark>& marks);
    // In place: the same correction on the picture itself.
    static void correctInPlace(raster::BitmapData& picture, const std::vector<utils::CircleMark>& marks);

private:
    // The smallest box of the width × height picture that holds every pixel a mark's disc
    // touches; empty when none does.
    static raster::Rect markedArea(int width, int height, const std::vector<utils::CircleMark>& marks);
    // New: the mask of the marks over `area` of the picture (the area's size).
    static raster::BitmapPtr maskOver(const raster::Rect& area, const std::vector<utils::CircleMark>& marks);
    static std::uint32_t corrected(std::uint32_t pixel);
};

} // namespace tools
