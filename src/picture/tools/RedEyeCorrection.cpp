#include "picture/tools/RedEyeCorrection.h"

#include "raster/DrawDisc.h"

#include <algorithm>

namespace tools {

using raster::BitmapData;
using raster::BitmapPtr;

BitmapPtr RedEyeCorrection::renderMask(int width, int height, const std::vector<utils::CircleMark>& marks) {
    auto mask = std::make_shared<BitmapData>(width, height);
    // Opaque white, so even the faintest edge coverage leaves a non-zero pixel.
    for (const utils::CircleMark& mark : marks) {
        const double radius = mark.width / 2;
        raster::drawDisc(*mask, mark.x + radius, mark.y + radius, radius, 0xFFFFFFFFu);
    }
    return mask;
}

BitmapPtr RedEyeCorrection::correct(const BitmapData& picture, const BitmapData& mask) {
    BitmapPtr result = picture.clone();
    std::uint32_t* pixel = result->pixels();
    const std::uint32_t* marked = mask.pixels();
    const std::size_t count = std::min(result->pixelCount(), mask.pixelCount());
    for (std::size_t i = 0; i < count; ++i)
        if (marked[i] != 0)
            pixel[i] = corrected(pixel[i]);
    result->markChanged();
    return result;
}

std::uint32_t RedEyeCorrection::corrected(std::uint32_t pixel) {
    const std::uint32_t r = (pixel >> 16) & 0xFFu;
    const std::uint32_t greenAndBlue = ((pixel >> 8) & 0xFFu) + (pixel & 0xFFu);
    // With G + B = 0 the ratio is infinite for any red (so it goes) and not a number for black
    // (which compares false and stays).
    const double ratio = r / (greenAndBlue / 2.0);
    if (!(ratio > RED_RATIO))
        return pixel;
    return (pixel & 0xFF00FFFFu) | ((greenAndBlue / 2) << 16);
}

} // namespace tools
