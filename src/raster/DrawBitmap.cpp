/*
 * Draws a transformed bitmap by walking the target's pixels and mapping each centre back into the
 * source, so no holes open up when the picture is enlarged or turned. drawBitmap inverts the
 * transform, limits the work to the rectangle that reach finds, and splits its rows into bands. A
 * band runs either the general drawRows, which samples and composites pixel by pixel, or
 * ScaledOverlay, whose tables are filled before the bands start and only read by them. Both take
 * their overlay arithmetic from composite, so a change there reaches both.
 */
#include "raster/DrawBitmap.h"

#include "raster/Pixel.h"
#include "raster/Rect.h"
#include "raster/ThreadPool.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace raster {

namespace {

// Colours are unpremultiplied and keep their fractions until they are packed, so a sample is not
// rounded before it is blended.
struct Sample {
    double a; // 0..255
    double r, g, b;
};

// Rounds toward minus infinity for the small negative values bilinear sampling meets at edges.
inline int floorToInt(double value) {
    // The cast truncates toward zero: -0.5 becomes 0, which is greater than -0.5, so it steps down
    // to -1, while 2.0 stays 2.
    const int truncated = static_cast<int>(value);
    return truncated > value ? truncated - 1 : truncated;
}

Sample unpack(std::uint32_t p) {
    return {double(pixel::alpha(p)), double(pixel::red(p)), double(pixel::green(p)), double(pixel::blue(p))};
}

Sample sampleBilinear(const BitmapData& source, double u, double v) {
    // Pixel centres lie at half positions, so this shift puts them on whole numbers: u = 2.25
    // gives fu = 1.75, x0 = 1 and wx = 0.75, a quarter of pixel 1 and three quarters of pixel 2.
    const double fu = u - 0.5;
    const double fv = v - 0.5;
    const int x0 = floorToInt(fu);
    const int y0 = floorToInt(fv);
    const double wx = fu - x0;
    const double wy = fv - y0;
    const int maxX = source.width() - 1;
    const int maxY = source.height() - 1;
    // Only the indices are clamped, after the weights are known. At u = 0.25, x0 is -1 and both
    // columns become 0, so the edge pixel receives the whole horizontal weight.
    const int xa = std::clamp(x0, 0, maxX);
    const int xb = std::clamp(x0 + 1, 0, maxX);
    const int ya = std::clamp(y0, 0, maxY);
    const int yb = std::clamp(y0 + 1, 0, maxY);
    if (wx == 0 && wy == 0)
        return unpack(source.row(ya)[xa]);
    const std::uint32_t corner[4] = {source.row(ya)[xa], source.row(ya)[xb], source.row(yb)[xa],
                                     source.row(yb)[xb]};
    const double weight[4] = {(1 - wx) * (1 - wy), wx * (1 - wy), (1 - wx) * wy, wx * wy};
    double a = 0, r = 0, g = 0, b = 0;
    for (int i = 0; i < 4; ++i) {
        // Weighting by alpha as well as position keeps the colour of invisible pixels out. Red 200
        // at alpha 255 and red 0 at alpha 0, half each, give a = 127.5 and r = 200, not 100.
        const double wa = weight[i] * pixel::alpha(corner[i]);
        a += wa;
        r += wa * pixel::red(corner[i]);
        g += wa * pixel::green(corner[i]);
        b += wa * pixel::blue(corner[i]);
    }
    // With every weighted corner transparent, the division below would be 0 / 0.
    if (a <= 0)
        return {0, 0, 0, 0};
    return {a, r / a, g / a, b / a};
}

// The target level b picks the branch: dark levels multiply, light ones screen. With t = 128, b =
// 64 gives about 64.25 and b = 192 about 192.25.
inline double overlay(double b, double t) {
    return b < 128 ? 2 * b * t / 255 : 255 - 2 * (255 - b) * (255 - t) / 255;
}

// alpha runs from 0 to 1 and already contains the sample's own alpha, so s.a is not read here.
// Callers that write to a bitmap must OR in the alpha floor themselves.
std::uint32_t composite(std::uint32_t dest, const Sample& s, double alpha, BlendMode blend) {
    if (blend == BlendMode::Overlay) {
        const Sample d = unpack(dest);
        const double outA = 255 * alpha + d.a * (1 - alpha);
        return pixel::pack(pixel::level(outA), pixel::level(d.r + alpha * (overlay(d.r, s.r) - d.r)),
                           pixel::level(d.g + alpha * (overlay(d.g, s.g) - d.g)),
                           pixel::level(d.b + alpha * (overlay(d.b, s.b) - d.b)));
    }
    return pixel::sourceOver(dest, s.r, s.g, s.b, alpha);
}

// The target pixels that the transformed source can reach.
Rect reach(const BitmapData& target, const BitmapData& source, const AffineTransform& t) {
    // An affine map keeps straight edges straight, so the four mapped corners bound the whole
    // picture.
    const double xs[4] = {0, double(source.width()), 0, double(source.width())};
    const double ys[4] = {0, 0, double(source.height()), double(source.height())};
    double left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
    for (int i = 0; i < 4; ++i) {
        left = std::min(left, t.mapX(xs[i], ys[i]));
        right = std::max(right, t.mapX(xs[i], ys[i]));
        top = std::min(top, t.mapY(xs[i], ys[i]));
        bottom = std::max(bottom, t.mapY(xs[i], ys[i]));
    }
    const Rect bounds = target.rect();
    auto clampTo = [](double v, int low, int high) {
        // The clamp works on doubles because casting a value outside int's range is undefined.
        return static_cast<int>(std::clamp(v, double(low), double(high)));
    };
    // Rounding outward may include pixels whose centres miss the source; the drawing loops test
    // each position again and skip them.
    const int x0 = clampTo(std::floor(left), 0, bounds.width);
    const int y0 = clampTo(std::floor(top), 0, bounds.height);
    const int x1 = clampTo(std::ceil(right), 0, bounds.width);
    const int y1 = clampTo(std::ceil(bottom), 0, bounds.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

// first and end are rows of the target, not of the area. Bands write separate rows, so they need
// no locking.
void drawRows(BitmapData& target, const BitmapData& source, const DrawOptions& options,
              const AffineTransform& inverse, const Rect& area, int first, int end) {
    const double alphaMultiplier = std::clamp(options.alpha, 0.0, 1.0);
    const std::uint32_t alphaFloor = pixel::alphaFloor(target.transparent());
    const double sw = source.width();
    const double sh = source.height();
    for (int y = first; y < end; ++y) {
        std::uint32_t* out = target.row(y);
        const double cy = y + 0.5;
        for (int x = area.x; x < area.right(); ++x) {
            const double cx = x + 0.5;
            const double u = inverse.mapX(cx, cy);
            const double v = inverse.mapY(cx, cy);
            // Besides skipping points outside the source, this makes the truncating casts below
            // valid indices. The negated form also skips NaN coordinates.
            if (!(u >= 0 && u < sw && v >= 0 && v < sh))
                continue;
            const Sample s = options.sampling == Sampling::Nearest
                                 ? unpack(source.row(static_cast<int>(v))[static_cast<int>(u)])
                                 : sampleBilinear(source, u, v);
            const double alpha = s.a / 255 * alphaMultiplier;
            if (alpha <= 0)
                continue;
            // At full opacity source over keeps nothing of the target, so the old pixel need not
            // be read. Overlay still depends on it and cannot take this shortcut.
            if (alpha >= 1 && options.blend == BlendMode::Normal) {
                out[x] = pixel::pack(255, pixel::level(s.r), pixel::level(s.g), pixel::level(s.b));
                continue;
            }
            out[x] = composite(out[x], s, alpha, options.blend) | alphaFloor;
        }
    }
}

// The grain case: an opaque source, scaled and moved but not turned, drawn by nearest neighbour
// with the overlay blend. Its opacity is then the same everywhere, so each result channel
// depends only on the two levels it blends and alpha only on the target's alpha: tables made
// with composite's own arithmetic replace the per-pixel work, and since the source column
// depends on x alone and the row on y alone, those are looked up too.
class ScaledOverlay {
public:
    // The opacity is not looked at here; drawBitmap checks separately that it is above 0.
    static bool fits(const BitmapData& source, const DrawOptions& options, const Rect& area) {
        return options.sampling == Sampling::Nearest && options.blend == BlendMode::Overlay &&
               !source.transparent() && options.transform.b == 0 && options.transform.c == 0 &&
               static_cast<std::size_t>(area.width) * area.height >= MIN_PIXELS;
    }

    ScaledOverlay(const BitmapData& source, double alpha, const AffineTransform& inverse, const Rect& area)
        : source_(source), inverse_(inverse), area_(area), columns_(static_cast<std::size_t>(area.width)),
          channel_(256 * 256) {
        const Sample opaque{255, 0, 0, 0};
        for (int b = 0; b < 256; ++b) {
            // Grey levels on both sides let one channel stand for all three, since composite
            // treats red, green and blue alike. At opacity 1, b = 64 and t = 128 store 64 at index
            // 256 · 64 + 128 = 16512.
            const std::uint32_t base = pixel::pack(255, b, b, b);
            for (int t = 0; t < 256; ++t) {
                const Sample top{255, double(t), double(t), double(t)};
                channel_[256 * b + t] =
                    static_cast<std::uint8_t>(pixel::red(composite(base, top, alpha, BlendMode::Overlay)));
            }
            // Only the alpha of this result is kept, so the black colours passed in do not matter.
            alpha_[b] = pixel::alpha(composite(pixel::pack(b, 0, 0, 0), opaque, alpha, BlendMode::Overlay));
        }
        // mapX of a turn-free map ignores the row and mapY the column (their weight is a signed
        // zero), so one row's positions serve them all.
        const double cy = area.y + 0.5;
        for (int i = 0; i < area.width; ++i) {
            const double u = inverse.mapX(area.x + i + 0.5, cy);
            // -1 marks a column whose centre misses the source; the range is tested before the
            // cast.
            columns_[static_cast<std::size_t>(i)] = u >= 0 && u < source.width() ? static_cast<int>(u) : -1;
        }
    }

    void drawRows(BitmapData& target, int first, int end, std::uint32_t alphaFloor) const {
        for (int y = first; y < end; ++y) {
            const double v = inverse_.mapY(area_.x + 0.5, y + 0.5);
            if (!(v >= 0 && v < source_.height()))
                continue;
            const std::uint32_t* in = source_.row(static_cast<int>(v));
            std::uint32_t* out = target.row(y) + area_.x;
            for (int i = 0; i < area_.width; ++i) {
                const int column = columns_[static_cast<std::size_t>(i)];
                if (column < 0)
                    continue;
                const std::uint32_t s = in[column];
                const std::uint32_t d = out[i];
                // Alpha is widened to unsigned before the shift, as an int could not hold levels
                // from 128 up in its top byte.
                out[i] = std::uint32_t{alpha_[d >> 24]} << 24 | blend(d >> 16, s >> 16) << 16 |
                         blend(d >> 8, s >> 8) << 8 | blend(d, s) | alphaFloor;
            }
        }
    }

private:
    // About the work of building the tables.
    static constexpr std::size_t MIN_PIXELS = 256 * 256;

    // The masks let callers pass a shifted pixel with higher channels still in it.
    std::uint32_t blend(std::uint32_t base, std::uint32_t top) const {
        return channel_[256 * (base & 0xFFu) + (top & 0xFFu)];
    }

    // Both references are kept, not copied, so the source and the inverse must outlive this
    // object.
    const BitmapData& source_;
    const AffineTransform& inverse_;
    Rect area_;
    std::vector<int> columns_;
    std::vector<std::uint8_t> channel_;
    std::uint8_t alpha_[256];
};

} // namespace

void drawBitmap(BitmapData& target, const BitmapData& source, const DrawOptions& options) {
    if (&target == &source) {
        // Drawing straight from the target would sample pixels already overwritten. The copy is a
        // different object, so the recursion goes one level deep.
        const BitmapPtr copy = source.clone();
        drawBitmap(target, *copy, options);
        return;
    }
    const auto inverse = options.transform.inverted();
    if (!inverse)
        return;
    const Rect area = reach(target, source, options.transform);
    if (area.isEmpty())
        return;
    const double alpha = std::clamp(options.alpha, 0.0, 1.0);
    if (ScaledOverlay::fits(source, options, area) && alpha > 0) {
        const ScaledOverlay overlay(source, alpha, *inverse, area);
        const std::uint32_t alphaFloor = pixel::alphaFloor(target.transparent());
        ThreadPool::forRows(area.height, area.width, [&](int first, int end) {
            // Bands count from the top of the area: with area.y = 40, band 0..8 covers target rows
            // 40..48, the end excluded.
            overlay.drawRows(target, area.y + first, area.y + end, alphaFloor);
        });
    } else {
        ThreadPool::forRows(area.height, area.width, [&](int first, int end) {
            drawRows(target, source, options, *inverse, area, area.y + first, area.y + end);
        });
    }
    target.markChanged();
}

} // namespace raster
