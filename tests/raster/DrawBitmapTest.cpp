/*
 * Draws bitmaps through drawBitmap and compares exact pixels, covering transforms, nearest and
 * bilinear sampling, the alpha multiplier and the overlay blend. Each test fills a source and a
 * target, sets the options that matter, draws and reads the target back. The transform leads from
 * source to target, so an expected pixel is found by taking the centre of a target pixel back
 * through the inverse. The last test does just that over a whole picture.
 */
#include "raster/DrawBitmap.h"

#include "support/PixelHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

namespace raster {
namespace {

TEST(DrawBitmap, QuarterTurnsWithBilinearSamplingMoveEveryPixelUnchanged) {
    auto source = fixtures::noiseBitmap(3, 2);
    BitmapData turned(2, 3);
    // Clockwise about the centres: (x, y) → (H − y, x) in continuous coordinates.
    DrawOptions options;
    // Source centre (0.5, 0.5) goes to (1.5, 0.5), the centre of target pixel (1, 0). Every centre
    // lands on a centre, so the bilinear weights must fall wholly on one pixel, although the
    // cosine of π/2 is not exactly 0 in floating point.
    options.transform =
        AffineTransform::rotation(std::numbers::pi / 2).then(AffineTransform::translation(2, 0));
    options.sampling = Sampling::Bilinear;
    drawBitmap(turned, *source, options);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(turned.getPixel(2 - 1 - y, x), source->getPixel(x, y)) << x << "," << y;
}

TEST(DrawBitmap, MirrorWithNearestSampling) {
    auto source = fixtures::noiseBitmap(5, 4);
    BitmapData mirrored(5, 4);
    DrawOptions options;
    // x becomes 5 − x, so centre 0.5 goes to 4.5, which is pixel 4. The offset is the width and
    // not the width − 1, because it applies to continuous coordinates.
    options.transform = {-1, 0, 0, 1, 5, 0};
    drawBitmap(mirrored, *source, options);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            ASSERT_EQ(mirrored.getPixel(4 - x, y), source->getPixel(x, y));
}

TEST(DrawBitmap, OnlyPixelsWhoseCentresFallInsideTheSourceAreDrawn) {
    BitmapData source(2, 2, false, 0xFF102030);
    BitmapData target(6, 6);
    DrawOptions options;
    options.transform = AffineTransform::translation(1.6, 2.4); // covers [1.6, 3.6) × [2.4, 4.4)
    drawBitmap(target, source, options);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) {
            // Along x the centres 2.5 and 3.5 lie in [1.6, 3.6) and 1.5 does not; along y 2.5 and
            // 3.5 lie in [2.4, 4.4) and 4.5 does not. Pixels covered in part get no blended edge.
            const bool inside = x >= 2 && x <= 3 && y >= 2 && y <= 3;
            EXPECT_EQ(target.getPixel(x, y), inside ? 0xFF102030u : 0u) << x << "," << y;
        }
}

TEST(DrawBitmap, BilinearHalfPixelShiftAveragesOnPremultipliedValues) {
    BitmapData source(2, 1, true, 0);
    source.setPixel(0, 0, 0xFFFF0000); // opaque red beside transparent black
    BitmapData target(4, 1);
    DrawOptions options;
    options.transform = AffineTransform::scaling(2, 1); // target centre 1.5 samples source 0.75
    options.sampling = Sampling::Bilinear;
    drawBitmap(target, source, options);
    // Centre 0.5 samples source 0.25, which lies before the first source centre at 0.5, so the
    // edge pixel counts alone and does not fade out.
    EXPECT_EQ(target.getPixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(target.getPixel(1, 0), 0xBFFF0000u); // 75 % red, not darkened towards black
    EXPECT_EQ(target.getPixel(2, 0), 0x40FF0000u);
    EXPECT_EQ(target.getPixel(3, 0), 0u);
}

TEST(DrawBitmap, AlphaMultiplierComposesSourceOver) {
    BitmapData source(1, 1, false, 0xFFFFFFFF);
    BitmapData target(1, 1, false, 0xFF000000);
    DrawOptions options;
    options.alpha = 0.25;
    drawBitmap(target, source, options);
    EXPECT_EQ(target.getPixel(0, 0), 0xFF404040u); // 255 × 0.25 = 63.75

    BitmapData clear(1, 1);
    drawBitmap(clear, source, options);
    EXPECT_EQ(clear.getPixel(0, 0), 0x40FFFFFFu); // colour kept, alpha 63.75
}

struct OverlayCase {
    int base;
    int top;
    double alpha;
    int expected;
};

void PrintTo(const OverlayCase& c, std::ostream* os) {
    *os << "base " << c.base << ", overlay " << c.top << " at alpha " << c.alpha;
}

class OverlayBlend : public testing::TestWithParam<OverlayCase> {};

TEST_P(OverlayBlend, MovesTowardsTheOverlayValueByAlpha) {
    const OverlayCase c = GetParam();
    // Multiplying by 0x010101 repeats the level in red, green and blue: 100 is 0x64 and gives
    // 0x646464.
    BitmapData target(1, 1, false, 0xFF000000u | (std::uint32_t(c.base) * 0x010101u));
    BitmapData grain(1, 1, false, 0xFF000000u | (std::uint32_t(c.top) * 0x010101u));
    DrawOptions options;
    options.alpha = c.alpha;
    options.blend = BlendMode::Overlay;
    drawBitmap(target, grain, options);
    EXPECT_EQ(target.getPixel(0, 0), 0xFF000000u | (std::uint32_t(c.expected) * 0x010101u));
}

INSTANTIATE_TEST_SUITE_P(Levels, OverlayBlend,
                         testing::Values(OverlayCase{100, 128, 1, 100}, // 2·100·128/255 = 100.4
                                         OverlayCase{100, 200, 1, 157}, // 156.9
                                         OverlayCase{200, 50, 1, 167},  // 255 − 2·55·205/255 = 166.6
                                         OverlayCase{200, 255, 1, 255},
                                         OverlayCase{200, 0, 0.75, 159}, // 200 + 0.75·(145 − 200)
                                         OverlayCase{60, 0, 0, 60},
                                         OverlayCase{127, 255, 0.5, 191}), // 127 + 0.5·(254 − 127), half up
                         [](const auto& info) {
                             // Test names may hold letters, digits and underscores but no decimal
                             // point, so alpha 0.75 is written as a whole percentage:
                             // Base200Overlay0Alpha75Percent. The names must also differ from each
                             // other.
                             const OverlayCase& c = info.param;
                             return "Base" + std::to_string(c.base) + "Overlay" + std::to_string(c.top) +
                                    "Alpha" + std::to_string(std::lround(c.alpha * 100)) + "Percent";
                         });

TEST(DrawBitmap, TransformWithoutInverseDrawsNothing) {
    BitmapData source(2, 2, false, 0xFFFFFFFF);
    BitmapData target(2, 2);
    const auto before = target.version();
    DrawOptions options;
    // Scaling x by 0 flattens the plane to a line, which cannot be undone. The version must stay
    // as well, so that nobody takes the bitmap for changed when no pixel was written.
    options.transform = AffineTransform::scaling(0, 1);
    drawBitmap(target, source, options);
    EXPECT_EQ(target.getPixel(0, 0), 0u);
    EXPECT_EQ(target.version(), before);
}

TEST(DrawBitmap, OneBitmapAsBothDrawsFromItsOldPixels) {
    auto bitmap = fixtures::noiseBitmap(6, 6, 3, false);
    const auto before = bitmap->clone();
    DrawOptions options;
    // A half turn that swaps pixel (0, 0) with (5, 5). Drawn straight from the bitmap into itself,
    // the later pixels would be read from places that the earlier ones had already overwritten.
    options.transform = {-1, 0, 0, -1, 6, 6};
    drawBitmap(*bitmap, *bitmap, options);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            ASSERT_EQ(bitmap->getPixel(5 - x, 5 - y), before->getPixel(x, y));
}

// A large opaque grain scaled over a picture goes through tables; each pixel must still be the
// overlay rule applied to the source pixel under its centre.
TEST(DrawBitmap, LargeScaledOverlayFollowsThePerPixelRule) {
    const auto grain = fixtures::noiseBitmap(37, 29, 8, false);
    auto target = fixtures::noiseBitmap(400, 300, 9);
    const auto before = target->clone();
    DrawOptions options;
    // The grain covers x from −2.5 to 415.6 and y from 1.25 to 317.35. Every column is covered,
    // but row 0, with its centres at 0.5, must keep its old pixels.
    options.transform = AffineTransform::scaling(11.3, 10.9).then(AffineTransform::translation(-2.5, 1.25));
    options.alpha = 0.75;
    options.blend = BlendMode::Overlay;
    drawBitmap(*target, *grain, options);
    const AffineTransform inverse = *options.transform.inverted();
    const auto overlay = [](double b, double t) {
        return b < 128 ? 2 * b * t / 255 : 255 - 2 * (255 - b) * (255 - t) / 255;
    };
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x) {
            const double u = inverse.mapX(x + 0.5, y + 0.5);
            const double v = inverse.mapY(x + 0.5, y + 0.5);
            const std::uint32_t d = before->getPixel(x, y);
            std::uint32_t expected = d;
            if (u >= 0 && u < 37 && v >= 0 && v < 29) {
                const std::uint32_t s = grain->getPixel(static_cast<int>(u), static_cast<int>(v));
                int channels[3];
                for (int i = 0; i < 3; ++i) {
                    const double b = fixtures::channel(d, 16 - 8 * i);
                    const double t = fixtures::channel(s, 16 - 8 * i);
                    channels[i] = static_cast<int>(std::floor(b + 0.75 * (overlay(b, t) - b) + 0.5));
                }
                // The grain is opaque, so its alpha is 255 · 0.75 and the target keeps a quarter
                // of its own: 100 gives 191.25 + 25 = 216.25, stored as 216.
                const int alpha = static_cast<int>(std::floor(255 * 0.75 + (d >> 24) * 0.25 + 0.5));
                expected = std::uint32_t(alpha) << 24 | std::uint32_t(channels[0]) << 16 |
                           std::uint32_t(channels[1]) << 8 | std::uint32_t(channels[2]);
            }
            ASSERT_EQ(target->getPixel(x, y), expected) << x << "," << y;
        }
}

} // namespace
} // namespace raster
