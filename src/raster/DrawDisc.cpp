/*
 * Composites an anti-aliased disc by scaling the colour's alpha with each pixel's coverage. The
 * overload without an area passes the whole target's rectangle to the other, which works in
 * picture coordinates throughout and subtracts the area's origin only to address the target's
 * pixels.
 */
#include "raster/DrawDisc.h"

#include "raster/Pixel.h"

#include <algorithm>
#include <cmath>

namespace raster {

namespace {

double coverage(int x, int y, double cx, double cy, double radius) {
    // The square's closest point to the centre decides whether the disc touches the pixel.
    const double nearX = std::clamp(cx, double(x), double(x + 1)) - cx;
    const double nearY = std::clamp(cy, double(y), double(y + 1)) - cy;
    if (nearX * nearX + nearY * nearY >= radius * radius)
        return 0;
    const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
    // With radius 2, a centre distance of 1.8 gives 0.7; a distance of 2.6 gives -0.1, clamped to
    // 0 and then raised to 1/255 because the square is touched.
    return std::max(std::clamp(radius - d + 0.5, 0.0, 1.0), 1.0 / 255);
}

} // namespace

void drawDisc(BitmapData& target, double centerX, double centerY, double radius, std::uint32_t argb) {
    drawDisc(target, {0, 0, target.width(), target.height()}, centerX, centerY, radius, argb);
}

void drawDisc(BitmapData& target, const Rect& area, double centerX, double centerY, double radius,
              std::uint32_t argb) {
    // Written as a negation so that a NaN radius also returns.
    if (!(radius > 0) || pixel::alpha(argb) == 0)
        return;
    const int x0 = static_cast<int>(std::max(std::floor(centerX - radius), double(area.x)));
    const int y0 = static_cast<int>(std::max(std::floor(centerY - radius), double(area.y)));
    const int x1 = static_cast<int>(std::min(std::ceil(centerX + radius), double(area.right())));
    const int y1 = static_cast<int>(std::min(std::ceil(centerY + radius), double(area.bottom())));
    const double colorAlpha = pixel::alpha(argb) / 255.0;
    const double red = pixel::red(argb);
    const double green = pixel::green(argb);
    const double blue = pixel::blue(argb);
    const std::uint32_t alphaFloor = pixel::alphaFloor(target.transparent());
    for (int y = y0; y < y1; ++y) {
        // With area.y = 100, picture row 103 is the target's row 3.
        std::uint32_t* out = target.row(y - area.y);
        for (int x = x0; x < x1; ++x) {
            const double c = coverage(x, y, centerX, centerY, radius);
            std::uint32_t& p = out[x - area.x];
            if (c > 0)
                p = pixel::sourceOver(p, red, green, blue, c * colorAlpha) | alphaFloor;
        }
    }
    target.markChanged();
}

} // namespace raster
