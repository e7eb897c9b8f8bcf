#include "raster/RadialGradient.h"

#include "raster/CopyRows.h"
#include "raster/Pixel.h"
#include "raster/ThreadPool.h"
#include "raster/VectorClones.h"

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

double ratioAt(const AffineTransform& inverse, double cx, double cy) {
    const double gx = inverse.mapX(cx, cy);
    const double gy = inverse.mapY(cx, cy);
    return 255 * std::sqrt(gx * gx + gy * gy) / RadialGradient::OUTER_RADIUS;
}

void paintRowOfStops(std::uint32_t* out, int width, double cy, const AffineTransform& inverse,
                     const std::vector<GradientStop>& stops, std::uint32_t alphaFloor) {
    for (int x = 0; x < width; ++x) {
        const Color c = colorAt(stops, ratioAt(inverse, x + 0.5, cy));
        if (c.a > 0)
            out[x] = pixel::sourceOver(out[x], c.r, c.g, c.b, c.a) | alphaFloor;
    }
}

inline std::uint32_t levelOf(double value) {
    // pixel::level without branches: clamp first, then round half up.
    const double clamped = std::min(value > 0 ? value : 0.0, 255.0);
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(clamped + 0.5));
}

// Columns first .. last − 1 of a row under two stops, the common case: the same arithmetic as
// colorAt and pixel::sourceOver in double precision, but in one branch-free loop the compiler
// turns into vector code, so the bytes are those of the general path.
LUMENO_VECTOR_CLONES void paintRowOfTwoStops(std::uint32_t* __restrict out, int first, int last, double cy,
                                             const AffineTransform& inverse, const Color& from,
                                             const Color& to, double start, double end,
                                             std::uint32_t alphaFloor) {
    for (int x = first; x < last; ++x) {
        const double ratio = ratioAt(inverse, x + 0.5, cy);
        const double t = (ratio - start) / (end - start);
        // Every candidate is computed and then chosen, so the loop has no branches; the pad
        // values are taken as they are, not through the ramp, exactly as in colorAt.
        const bool inside = ratio <= start;
        const bool beyond = ratio >= end;
        const auto pick = [&](double first, double last) {
            const double ramp = first + (last - first) * t;
            const double outer = beyond ? last : ramp;
            return inside ? first : outer;
        };
        const double r = pick(from.r, to.r);
        const double g = pick(from.g, to.g);
        const double b = pick(from.b, to.b);
        const double alpha = pick(from.a, to.a);
        const std::uint32_t dest = out[x];
        const double destAlpha = static_cast<double>(static_cast<std::int32_t>(dest >> 24));
        const double outAlpha = 255 * alpha + destAlpha * (1 - alpha);
        const double fromSource = 255 * alpha / outAlpha;
        const double fromDest = destAlpha * (1 - alpha) / outAlpha;
        const auto channel = [&](int shift) {
            return static_cast<double>(static_cast<std::int32_t>((dest >> shift) & 0xFFu));
        };
        const std::uint32_t blended = (levelOf(outAlpha) << 24) |
                                      (levelOf(r * fromSource + channel(16) * fromDest) << 16) |
                                      (levelOf(g * fromSource + channel(8) * fromDest) << 8) |
                                      levelOf(b * fromSource + channel(0) * fromDest) | alphaFloor;
        out[x] = alpha > 0 ? blended : dest;
    }
}

// The same columns where both stops are black, every pixel under them opaque and the frame only
// scaled and moved, as a vignette lies over a photo. With no colour to add, the source's share
// (0 times a finite number) drops out of every channel exactly, and so does its division;
// destAlpha is 255 itself. Without a turn, c·y and b·x are zeros that add nothing, so a column's
// frame x does not depend on the row nor a row's frame y on the column: their squares come
// worked out, and each pixel's squared distance is the very sum ratioAt makes.
LUMENO_VECTOR_CLONES void paintRowOfBlackOverOpaque(std::uint32_t* __restrict out, int first, int last,
                                                    const double* __restrict columnSquares, double rowSquare,
                                                    double fromAlpha, double toAlpha, double start,
                                                    double end, std::uint32_t alphaFloor) {
    for (int x = first; x < last; ++x) {
        const double ratio = 255 * std::sqrt(columnSquares[x] + rowSquare) / RadialGradient::OUTER_RADIUS;
        const double t = (ratio - start) / (end - start);
        const bool inside = ratio <= start;
        const bool beyond = ratio >= end;
        const double ramp = fromAlpha + (toAlpha - fromAlpha) * t;
        const double outer = beyond ? toAlpha : ramp;
        const double alpha = inside ? fromAlpha : outer;
        const double destAlpha = 255;
        const double outAlpha = 255 * alpha + destAlpha * (1 - alpha);
        const double fromDest = destAlpha * (1 - alpha) / outAlpha;
        const std::uint32_t dest = out[x];
        const auto channel = [&](int shift) {
            const double level = static_cast<double>(static_cast<std::int32_t>((dest >> shift) & 0xFFu));
            return levelOf(level * fromDest) << shift;
        };
        const std::uint32_t blended =
            (levelOf(outAlpha) << 24) | channel(16) | channel(8) | channel(0) | alphaFloor;
        out[x] = alpha > 0 ? blended : dest;
    }
}

// One colour laid over opaque pixels: every result depends on the channel's level alone, so
// three tables hold them, computed with the very expressions of the two-stop loop.
class ConstantOverOpaque {
public:
    explicit ConstantOverOpaque(const Color& c) : visible_(c.a > 0) {
        const double destAlpha = 255;
        const double outAlpha = 255 * c.a + destAlpha * (1 - c.a);
        const double fromSource = 255 * c.a / outAlpha;
        const double fromDest = destAlpha * (1 - c.a) / outAlpha;
        for (int v = 0; v < 256; ++v) {
            red_[v] = static_cast<std::uint8_t>(levelOf(c.r * fromSource + v * fromDest));
            green_[v] = static_cast<std::uint8_t>(levelOf(c.g * fromSource + v * fromDest));
            blue_[v] = static_cast<std::uint8_t>(levelOf(c.b * fromSource + v * fromDest));
        }
        alpha_ = levelOf(outAlpha) << 24;
    }

    void paint(std::uint32_t* out, int count, std::uint32_t alphaFloor) const {
        if (!visible_)
            return;
        for (int x = 0; x < count; ++x) {
            const std::uint32_t p = out[x];
            out[x] = alpha_ | std::uint32_t{red_[(p >> 16) & 0xFFu]} << 16 |
                     std::uint32_t{green_[(p >> 8) & 0xFFu]} << 8 | blue_[p & 0xFFu] | alphaFloor;
        }
    }

private:
    bool visible_;
    std::uint32_t alpha_ = 0;
    std::uint8_t red_[256];
    std::uint8_t green_[256];
    std::uint8_t blue_[256];
};

LUMENO_VECTOR_CLONES bool everyPixelOpaque(const std::uint32_t* pixels, int count) {
    std::uint32_t all = 0xFF000000u;
    for (int x = 0; x < count; ++x)
        all &= pixels[x];
    return all >= 0xFF000000u;
}

// The columns [first, end) of one row whose pixel centres lie, with a safety margin, within
// `radius` of the gradient's centre (shrink true: surely inside) or that may lie within it
// (shrink false: everything else is surely outside). The margin of two pixels and a little of
// the ratio is far beyond the rounding of the per-pixel arithmetic, which decides near the
// circle.
constexpr double MARGIN_PIXELS = 2;

struct Span {
    int first = 0;
    int end = 0;
};

Span columnsWithin(const AffineTransform& inverse, double cy, int width, double ratio, bool shrink) {
    const double margin = 1e-6 * (1 + std::abs(ratio));
    const double radius = (shrink ? ratio - margin : ratio + margin) * RadialGradient::OUTER_RADIUS / 255;
    // Frame position of column x: p + x·v.
    const double px = inverse.mapX(0.5, cy), py = inverse.mapY(0.5, cy);
    const double vx = inverse.a, vy = inverse.b;
    const double a = vx * vx + vy * vy;
    const double b = 2 * (px * vx + py * vy);
    const double c = px * px + py * py - (radius > 0 ? radius * radius : 0);
    const double discriminant = b * b - 4 * a * c;
    if (!(radius > 0) || !(discriminant >= 0) || !(a > 0))
        return {};
    // The roots in the form that cancels no digits.
    const double q = -0.5 * (b + std::copysign(std::sqrt(discriminant), b));
    const double one = q / a;
    const double other = q != 0 ? c / q : one;
    const double low = std::min(one, other);
    const double high = std::max(one, other);
    const auto column = [&](double x) {
        return static_cast<int>(std::clamp(std::isnan(x) ? 0.0 : x, 0.0, double(width)));
    };
    if (shrink) {
        const Span span{column(std::ceil(low + MARGIN_PIXELS)), column(std::floor(high - MARGIN_PIXELS) + 1)};
        return span.first < span.end ? span : Span{};
    }
    return {column(std::floor(low - MARGIN_PIXELS)), column(std::ceil(high + MARGIN_PIXELS) + 1)};
}

} // namespace

RadialGradient::RadialGradient(std::vector<GradientStop> stops, const AffineTransform& transform)
    : stops_(std::move(stops)), transform_(transform) {}

void RadialGradient::paint(BitmapData& target) const {
    paintRows(target, nullptr);
}

void RadialGradient::paint(BitmapData& target, const BitmapData& source) const {
    if (&target == &source)
        return paintRows(target, nullptr);
    paintRows(target, &source);
}

void RadialGradient::paintRows(BitmapData& target, const BitmapData* source) const {
    const auto inverse = transform_.inverted();
    if (stops_.empty() || !inverse) {
        if (source)
            target.copyPixels(*source);
        return;
    }
    const std::uint32_t alphaFloor = pixel::alphaFloor(target.transparent());
    const int width = target.width();
    const auto copyRow = [&](int y) {
        if (source)
            raster::copyRow(target.row(y), source->row(y), width, !target.transparent());
    };
    if (stops_.size() != 2) {
        ThreadPool::forRows(target.height(), width, [&](int first, int last) {
            for (int y = first; y < last; ++y) {
                copyRow(y);
                paintRowOfStops(target.row(y), width, y + 0.5, *inverse, stops_, alphaFloor);
            }
        });
        target.markChanged();
        return;
    }
    const Color from = colorOf(stops_.front());
    const Color to = colorOf(stops_.back());
    const double start = stops_.front().ratio;
    const double end = std::max(stops_.back().ratio, start);
    // Where a stop holds alone the pixel work is a table lookup on opaque pixels, and nothing at
    // all inside a fully transparent first stop.
    const ConstantOverOpaque insideTable(from);
    const ConstantOverOpaque beyondTable(to);
    const bool black = from.r == 0 && from.g == 0 && from.b == 0 && to.r == 0 && to.g == 0 && to.b == 0;
    const bool axisAligned = inverse->b == 0 && inverse->c == 0;
    std::vector<double> columnSquares;
    if (black && axisAligned) {
        columnSquares.resize(static_cast<std::size_t>(width));
        for (int x = 0; x < width; ++x) {
            const double gx = inverse->mapX(x + 0.5, 0.5);
            columnSquares[static_cast<std::size_t>(x)] = gx * gx;
        }
    }
    const auto paintSpan = [&](std::uint32_t* row, int first, int last, double cy,
                               const ConstantOverOpaque* table) {
        if (first >= last)
            return;
        const bool squares = !columnSquares.empty();
        const bool opaque = (table || squares) && everyPixelOpaque(row + first, last - first);
        if (table && opaque) {
            table->paint(row + first, last - first, alphaFloor);
        } else if (squares && opaque) {
            const double gy = inverse->mapY(0.5, cy);
            paintRowOfBlackOverOpaque(row, first, last, columnSquares.data(), gy * gy, from.a, to.a, start,
                                      end, alphaFloor);
        } else {
            paintRowOfTwoStops(row, first, last, cy, *inverse, from, to, start, end, alphaFloor);
        }
    };
    ThreadPool::forRows(target.height(), width, [&](int first, int last) {
        for (int y = first; y < last; ++y) {
            copyRow(y);
            std::uint32_t* row = target.row(y);
            const double cy = y + 0.5;
            const Span near = columnsWithin(*inverse, cy, width, end, false);
            Span inside = columnsWithin(*inverse, cy, width, start, true);
            if (inside.first >= inside.end)
                inside = {near.end, near.end};
            const bool skipInside = !(from.a > 0);
            paintSpan(row, 0, near.first, cy, &beyondTable);
            paintSpan(row, near.first, inside.first, cy, nullptr);
            if (!skipInside)
                paintSpan(row, inside.first, inside.end, cy, &insideTable);
            paintSpan(row, inside.end, near.end, cy, nullptr);
            paintSpan(row, near.end, width, cy, &beyondTable);
        }
    });
    target.markChanged();
}

} // namespace raster
