/*
 * Checks that rectangles and copies with corners near the ends of the int range are clipped as
 * exact arithmetic would clip them. Rect edges are compared with values worked out by hand. For
 * copyPixels a slow model in 64 bits says what each target pixel must hold, and every case is
 * compared with it over the whole target.
 */
#include "support/PixelHelpers.h"

#include "raster/BitmapData.h"
#include "raster/Rect.h"

#include <gtest/gtest.h>

#include <limits>

namespace raster {
namespace {

constexpr int MIN = std::numeric_limits<int>::min();
constexpr int MAX = std::numeric_limits<int>::max();

TEST(RectAtTheIntRange, EdgesBeyondItStopAtItAndClipAsTheTrueEdgesWould) {
    EXPECT_EQ((Rect{MAX - 1, MAX, 10, 1}.right()), MAX);
    EXPECT_EQ((Rect{MAX - 1, MAX, 10, 1}.bottom()), MAX);
    EXPECT_EQ((Rect{MIN, MIN, -1, -1}.right()), MIN);
    // In the third case the right edge is MIN + MAX = −1, so the overlap with −5 to 5 runs from −5
    // to −1 and is 4 wide. In the last, the same edge ends before 0 and nothing is left.
    const struct {
        Rect a, b, expected;
    } cases[] = {
        {{MAX - 1, 0, 10, 1}, {0, 0, MAX, 1}, {MAX - 1, 0, 1, 1}},
        {{1, 1, MAX, MAX}, {0, 0, 8, 8}, {1, 1, 7, 7}},
        {{MIN, MIN, MAX, MAX}, {-5, -5, 10, 10}, {-5, -5, 4, 4}},
        {{MIN, 0, MAX, 1}, {0, 0, MAX, 1}, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.a.x << "," << c.a.y << " " << c.a.width << "x" << c.a.height);
        EXPECT_EQ(c.a.intersected(c.b), c.expected);
        EXPECT_EQ(c.b.intersected(c.a), c.expected);
    }
}

// What copyPixels must leave in each target pixel, reckoned pixel by pixel in 64 bits.
std::uint32_t expectedPixel(const BitmapData& source, const Rect& from, Point to, std::uint32_t fill, int x,
                            int y) {
    // Widening must come before the subtraction: with to.x at MIN and from.x at MAX − 3, x = 0
    // gives 4294967292, far outside an int.
    const long long sx = static_cast<long long>(x) - to.x + from.x;
    const long long sy = static_cast<long long>(y) - to.y + from.y;
    const bool inRect = sx >= from.x && sx < static_cast<long long>(from.x) + from.width && sy >= from.y &&
                        sy < static_cast<long long>(from.y) + from.height;
    const bool inSource = sx >= 0 && sx < source.width() && sy >= 0 && sy < source.height();
    // The casts back to int lose nothing, since inSource has already bounded both coordinates by
    // the source's size.
    return inRect && inSource ? source.getPixel(static_cast<int>(sx), static_cast<int>(sy)) : fill;
}

TEST(CopyPixelsAtTheIntRange, CopiesWhatLiesInsideBothBitmapsWhereverTheCornersAre) {
    const BitmapPtr source = fixtures::noiseBitmap(7, 4);
    constexpr std::uint32_t FILL = 0x12345678u;
    const struct {
        const char* name;
        Rect from;
        Point to;
    } cases[] = {
        {"a rectangle reaching past the largest int", {1, 1, MAX, MAX}, {0, 0}},
        {"a corner at the largest int", {MAX, MAX, 3, 3}, {0, 0}},
        {"a corner at the smallest int", {MIN, MIN, 3, 3}, {0, 0}},
        {"from the smallest int across the source", {MIN, MIN, MAX, MAX}, {MIN, MIN}},
        {"a shift wider than an int, one way", {-10, 0, 20, 4}, {MAX - 5, 0}},
        {"a shift wider than an int, the other way", {MAX - 3, 0, 3, 4}, {MIN, 0}},
        {"a target point at the smallest int", {0, 0, MAX, MAX}, {MIN, MIN}},
        {"both corners far back, the rectangle reaching the source", {MIN + 3, 0, MAX, 4}, {MIN + 4, 1}},
        {"an ordinary overlap", {2, 1, 4, 2}, {3, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fill shows where the copy must not write, as those pixels have to keep it.
        BitmapData target(6, 5, true, FILL);
        target.copyPixels(*source, c.from, c.to);
        for (int y = 0; y < target.height(); ++y)
            for (int x = 0; x < target.width(); ++x)
                ASSERT_EQ(target.getPixel(x, y), expectedPixel(*source, c.from, c.to, FILL, x, y))
                    << x << ", " << y;
    }
}

} // namespace
} // namespace raster
