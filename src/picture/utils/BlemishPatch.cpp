/*
 * Hides a blemish under a soft disc of the colour around it. paint() draws the mark's disc as a
 * mask, averages the photo through it while noting which mask pixels were reached, fills those
 * with the average, shrinks and blurs the result and draws it on the photo. The colour is
 * therefore taken before the photo is written. Everything up to the last draw lives in a bitmap
 * whose origin is the mark's corner.
 */
#include "picture/utils/BlemishPatch.h"

#include "raster/BlurFilter.h"
#include "raster/DrawBitmap.h"
#include "raster/DrawDisc.h"

#include <cmath>

namespace utils {

using raster::BitmapData;
using raster::BitmapPtr;

namespace {

int truncated(double value) {
    return static_cast<int>(std::trunc(value));
}

} // namespace

BlemishPatch::BlemishPatch(const CircleMark& mark, double scale)
    : mark_(mark), coreRadius_(CORE_RADIUS * scale), width_(truncated(mark.width)),
      height_(truncated(mark.height)) {}

void BlemishPatch::paint(BitmapData& photo) const {
    // A mark less than a pixel wide or high has no mask to draw and leaves the photo alone.
    if (width_ < 1 || height_ < 1)
        return;
    const BitmapPtr disc = mask();
    auto reached = std::make_shared<BitmapData>(width_, height_);
    const std::optional<std::uint32_t> color = averageColor(photo, *disc, *reached);
    if (!color)
        return;
    paintReached(*reached, *color);
    const BitmapPtr patch = shrunkAndSoftened(*reached);
    raster::DrawOptions options;
    options.transform = raster::AffineTransform::translation(mark_.x, mark_.y);
    raster::drawBitmap(photo, *patch, options);
}

bool BlemishPatch::inMask(const BitmapData& mask, int u, int v) const {
    // The bounds come first, so that the row is read only at positions inside the mask.
    return u >= 0 && v >= 0 && u < width_ && v < height_ && (mask.row(v)[u] >> 24) != 0;
}

BitmapPtr BlemishPatch::mask() const {
    auto disc = std::make_shared<BitmapData>(width_, height_);
    const double radius = mark_.width / 2;
    raster::drawDisc(*disc, radius, mark_.height / 2, radius, 0xFFFFFFFFu);
    return disc;
}

std::optional<std::uint32_t> BlemishPatch::averageColor(const BitmapData& photo, const BitmapData& mask,
                                                        BitmapData& reached) const {
    const int centerX = width_ / 2;
    const int centerY = height_ / 2;
    const int left = truncated(mark_.x);
    const int top = truncated(mark_.y);
    const int right = truncated(mark_.x + mark_.width);
    const int bottom = truncated(mark_.y + mark_.height);
    std::uint64_t sumR = 0, sumG = 0, sumB = 0, count = 0;
    for (int x = left; x < right; ++x) {
        for (int y = top; y < bottom; ++y) {
            // With x = 10.4 and width 20, photo columns 10 and 11 (u = −0.4 and 0.6) both truncate
            // to mask column 0, and the last one, 29, to 18. Mask column 19 is never reached,
            // which is why the reached pixels are recorded apart from the mask.
            const double u = x - mark_.x;
            const double v = y - mark_.y;
            if (!inMask(mask, truncated(u), truncated(v)))
                continue;
            reached.row(truncated(v))[truncated(u)] = 0xFFFFFFFFu;
            // Positions outside the photo have no colour; counting them as black would darken
            // every patch near the photo's edge.
            const bool inPhoto = x >= 0 && y >= 0 && x < photo.width() && y < photo.height();
            // The pixel is already recorded as reached, so core and off-photo positions still
            // belong to the patch's shape and only stay out of the average.
            if (!inPhoto || std::hypot(u - centerX, v - centerY) < coreRadius_)
                continue;
            const std::uint32_t pixel = photo.row(y)[x];
            sumR += (pixel >> 16) & 0xFFu;
            sumG += (pixel >> 8) & 0xFFu;
            sumB += pixel & 0xFFu;
            ++count;
        }
    }
    // Happens for a mark wholly off the photo or inside the core: at whole coordinates with width
    // 4 and scale 1, the farthest pixel is 2.83 from the centre, below 3.
    if (count == 0)
        return std::nullopt;
    return 0xFF000000u |
           static_cast<std::uint32_t>((sumR / count) << 16 | (sumG / count) << 8 | sumB / count);
}

void BlemishPatch::paintReached(BitmapData& reached, std::uint32_t color) {
    std::uint32_t* pixel = reached.pixels();
    for (std::size_t i = 0; i < reached.pixelCount(); ++i)
        if (pixel[i] != 0)
            pixel[i] = color;
    reached.markChanged();
}

BitmapPtr BlemishPatch::shrunkAndSoftened(const BitmapData& disc) const {
    auto patch = std::make_shared<BitmapData>(width_, height_);
    raster::DrawOptions options;
    // For width 40 the margin is 7 pixels a side around a disc of 26, which leaves the blur below,
    // here 10, some room to spread within the patch.
    const double margin = (1 - SHRINK) / 2;
    options.transform =
        raster::AffineTransform::scaling(SHRINK, SHRINK)
            .then(raster::AffineTransform::translation(mark_.width * margin, mark_.height * margin));
    options.sampling = raster::Sampling::Bilinear;
    raster::drawBitmap(*patch, disc, options);
    const int blur = truncated(mark_.width * 0.25);
    // Marks narrower than 4 pixels truncate to a blur of 0 and skip the filter.
    if (blur > 0)
        raster::BlurFilter(blur, blur, BLUR_PASSES).apply(*patch);
    return patch;
}

} // namespace utils
