#include "raster/RadialGradient.h"

#include "raster/Pixel.h"
#include "raster/ThreadPool.h"

#include <algorithm>
#include <cmath>

namespace raster {

namespace {

struct Color {
    double r, g, b, a; // levels 0..255, alpha 0..1
};

Color colorOf(const GradientStop& stop) {
    return {double(pixel::red(stop.rgb)), double(pixel::green(stop.rgb)), double(pixel::blue(stop.rgb)),
            std::clamp(stop.alpha, 0.0, 1.0)};
}

Color colorAt(const std::vector<GradientStop>& stops, double ratio) {
    if (ratio <= stops.front().ratio)
        return colorOf(stops.front());
    for (std::size_t i = 1; i < stops.size(); ++i) {
        const double start = stops[i - 1].ratio;
        const double end = std::max(stops[i].ratio, start);
        if (ratio >= end)
            continue;
        const double t = (ratio - start) / (end - start);
        const Color from = colorOf(stops[i - 1]);
        const Color to = colorOf(stops[i]);
        return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
                from.a + (to.a - from.a) * t};
    }
    return colorOf(stops.back());
}

} // namespace

RadialGradient::RadialGradient(std::vector<GradientStop> stops, const AffineTransform& transform)
    : stops_(std::move(stops)), transform_(transform) {}

void RadialGradient::paint(BitmapData& target) const {
    const auto inverse = transform_.inverted();
    if (stops_.empty() || !inverse)
        return;
    const std::uint32_t alphaFloor = pixel::alphaFloor(target.transparent());
    const int width = target.width();
    ThreadPool::forRows(target.height(), width, [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            std::uint32_t* out = target.row(y);
            for (int x = 0; x < width; ++x) {
                const double gx = inverse->mapX(x + 0.5, y + 0.5);
                const double gy = inverse->mapY(x + 0.5, y + 0.5);
                const double ratio = 255 * std::sqrt(gx * gx + gy * gy) / OUTER_RADIUS;
                const Color c = colorAt(stops_, ratio);
                if (c.a > 0)
                    out[x] = pixel::sourceOver(out[x], c.r, c.g, c.b, c.a) | alphaFloor;
            }
        }
    });
    target.markChanged();
}

} // namespace raster
