/*
 * Takes the red cast out of strongly red pixels inside circles. A mask bitmap decides where: a
 * non-zero mask pixel is a plain yes, and corrected() then decides from the pixel's own colours
 * whether it changes. The mask is either handed in at the picture's size or drawn from the marks
 * over just the box that markedArea() finds, with the loop lining box rows up with picture rows.
 */
#include "picture/tools/RedEyeCorrection.h"

#include "raster/DrawDisc.h"

#include <algorithm>
#include <cmath>

namespace tools {

using raster::BitmapData;
using raster::BitmapPtr;

BitmapPtr RedEyeCorrection::renderMask(int width, int height, const std::vector<utils::CircleMark>& marks) {
    return maskOver({0, 0, width, height}, marks);
}

BitmapPtr RedEyeCorrection::maskOver(const raster::Rect& area, const std::vector<utils::CircleMark>& marks) {
    auto mask = std::make_shared<BitmapData>(area.width, area.height);
    // Opaque white, so even the faintest edge coverage leaves a non-zero pixel.
    for (const utils::CircleMark& mark : marks) {
        // The radius comes from the width alone and the height is not read: x = 10, width = 9
        // gives centre 14.5, radius 4.5.
        const double radius = mark.width / 2;
        raster::drawDisc(*mask, area, mark.x + radius, mark.y + radius, radius, 0xFFFFFFFFu);
    }
    return mask;
}

raster::Rect RedEyeCorrection::markedArea(int width, int height,
                                          const std::vector<utils::CircleMark>& marks) {
    // The bounds drawDisc works out for each disc, so the box holds every pixel it may draw.
    double left = width, top = height, right = 0, bottom = 0;
    for (const utils::CircleMark& mark : marks) {
        const double radius = mark.width / 2;
        if (!(radius > 0))
            continue;
        const double centerX = mark.x + radius;
        const double centerY = mark.y + radius;
        // The right and bottom bounds are exclusive. Centre 3.2 with radius 4 spans −0.8 to 7.2,
        // which becomes 0 to 8, so columns 0 to 7.
        const double x0 = std::max(std::floor(centerX - radius), 0.0);
        const double y0 = std::max(std::floor(centerY - radius), 0.0);
        const double x1 = std::min(std::ceil(centerX + radius), double(width));
        const double y1 = std::min(std::ceil(centerY + radius), double(height));
        // Also false for a mark of no number, which touches nothing.
        if (!(x0 < x1 && y0 < y1))
            continue;
        left = std::min(left, x0);
        top = std::min(top, y0);
        right = std::max(right, x1);
        bottom = std::max(bottom, y1);
    }
    // When no mark counted, left is still the width and right still 0, so the test fails and the
    // box is empty.
    if (!(left < right && top < bottom))
        return {};
    return {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
            static_cast<int>(bottom - top)};
}

BitmapPtr RedEyeCorrection::correct(const BitmapData& picture, const BitmapData& mask) {
    BitmapPtr result = picture.clone();
    std::uint32_t* pixel = result->pixels();
    const std::uint32_t* marked = mask.pixels();
    // Pixels are paired by index, so the mask must have the picture's width for them to line up;
    // the smaller count only keeps the loop inside both buffers.
    const std::size_t count = std::min(result->pixelCount(), mask.pixelCount());
    for (std::size_t i = 0; i < count; ++i)
        if (marked[i] != 0)
            pixel[i] = corrected(pixel[i]);
    result->markChanged();
    return result;
}

BitmapPtr RedEyeCorrection::correct(const BitmapData& picture, const std::vector<utils::CircleMark>& marks) {
    BitmapPtr result = picture.clone();
    correctInPlace(*result, marks);
    return result;
}

void RedEyeCorrection::correctInPlace(BitmapData& picture, const std::vector<utils::CircleMark>& marks) {
    const raster::Rect area = markedArea(picture.width(), picture.height(), marks);
    if (area.isEmpty()) {
        picture.markChanged();
        return;
    }
    const BitmapPtr mask = maskOver(area, marks);
    for (int y = 0; y < area.height; ++y) {
        // Mask pixel (0, 0) stands for picture pixel (area.x, area.y).
        std::uint32_t* pixel = picture.row(area.y + y) + area.x;
        const std::uint32_t* marked = mask->row(y);
        for (int x = 0; x < area.width; ++x)
            if (marked[x] != 0)
                pixel[x] = corrected(pixel[x]);
    }
    picture.markChanged();
}

std::uint32_t RedEyeCorrection::corrected(std::uint32_t pixel) {
    const std::uint32_t r = (pixel >> 16) & 0xFFu;
    const std::uint32_t greenAndBlue = ((pixel >> 8) & 0xFFu) + (pixel & 0xFFu);
    // With G + B = 0 the ratio is infinite for any red (so it goes) and not a number for black
    // (which compares false and stays).
    const double ratio = r / (greenAndBlue / 2.0);
    if (!(ratio > RED_RATIO))
        return pixel;
    // R 200, G 60, B 41: the ratio 200 / 50.5 is about 3.96, so red becomes 101 / 2 = 50. The half
    // sum is at most 255, so it cannot spill into alpha, and a corrected pixel no longer passes
    // the ratio test.
    return (pixel & 0xFF00FFFFu) | ((greenAndBlue / 2) << 16);
}

} // namespace tools
