#include "raster/RadialGradient.h"

#include "raster/Pixel.h"
#include "support/PixelHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace raster {
namespace {

// Black from alpha 0 to alpha a1 between two ratios, centred on the bitmap, as a vignette.
RadialGradient vignette(const BitmapData& b, double a1, double r0, double r1) {
    return RadialGradient({{0, 0, r0}, {0, a1, r1}},
                          AffineTransform::translation(b.width() / 2.0, b.height() / 2.0));
}

TEST(RadialGradient, NothingChangesInsideTheFirstRatio) {
    auto bitmap = fixtures::noiseBitmap(100, 100, 5, false);
    const auto before = bitmap->clone();
    vignette(*bitmap, 0.5, 50, 255).paint(*bitmap);
    EXPECT_TRUE(fixtures::samePixels(*bitmap, *before));
}

TEST(RadialGradient, DarkensByTheInterpolatedAlpha) {
    BitmapData bitmap(1200, 1, false, 0xFFC8C8C8); // level 200
    vignette(bitmap, 0.5, 50, 255).paint(bitmap);
    // Pixel 900 has its centre 300.5 from the centre: ratio 93.57, alpha 0.5 · 43.57 / 205.
    const double alpha = 0.5 * (255 * 300.5 / 819.2 - 50) / 205;
    EXPECT_EQ(fixtures::channel(bitmap.getPixel(900, 0), 16), static_cast<int>(200 * (1 - alpha) + 0.5));
    EXPECT_EQ(bitmap.getPixel(900, 0) >> 24, 255u);
}

TEST(RadialGradient, PadsBeyondTheOuterCircle) {
    BitmapData bitmap(2000, 2000, false, 0xFFC8C8C8);
    vignette(bitmap, 0.5, 50, 255).paint(bitmap);
    EXPECT_EQ(bitmap.getPixel(0, 0), 0xFF646464u);
    EXPECT_EQ(bitmap.getPixel(1999, 1999), 0xFF646464u);
}

TEST(RadialGradient, EqualRatiosSwitchWithoutTransition) {
    BitmapData bitmap(400, 1, false, 0xFFC8C8C8);
    // Ratio 100 lies 321.3 pixels from the centre: pixels 521 (321.5) and beyond are darkened.
    vignette(bitmap, 0.5, 100, 100).paint(bitmap);
    BitmapData wide(1000, 1, false, 0xFFC8C8C8);
    vignette(wide, 0.5, 100, 100).paint(wide);
    EXPECT_EQ(wide.getPixel(820, 0), 0xFFC8C8C8u);
    EXPECT_EQ(wide.getPixel(821, 0), 0xFF646464u);
}

TEST(RadialGradient, ColoursInterpolateOverATransparentBitmap) {
    BitmapData bitmap(1, 1);
    // A single pixel whose centre sits at ratio 127.5 between a red and a blue stop.
    const double offset = 819.2 / 2;
    RadialGradient({{0xFF0000, 1, 0}, {0x0000FF, 1, 255}}, AffineTransform::translation(0.5 - offset, 0.5))
        .paint(bitmap);
    EXPECT_EQ(bitmap.getPixel(0, 0), 0xFF800080u);
}

// Large pictures take shortcuts where one stop holds alone (spans found per row, tables for
// opaque pixels); every pixel must still follow the per-pixel rule, near the circles too.
struct TwoStopCase {
    std::string name;
    bool opaque;
    GradientStop inner;
    GradientStop outer;
    AffineTransform transform;
};

void PrintTo(const TwoStopCase& c, std::ostream* os) {
    *os << c.name;
}

class TwoStopGradient : public testing::TestWithParam<TwoStopCase> {};

TEST_P(TwoStopGradient, EveryPixelFollowsThePerPixelRule) {
    const TwoStopCase& c = GetParam();
    auto bitmap = fixtures::noiseBitmap(640, 420, 11, !c.opaque);
    const auto before = bitmap->clone();
    RadialGradient({c.inner, c.outer}, c.transform).paint(*bitmap);
    const AffineTransform inverse = *c.transform.inverted();
    for (int y = 0; y < bitmap->height(); ++y)
        for (int x = 0; x < bitmap->width(); ++x) {
            const double gx = inverse.mapX(x + 0.5, y + 0.5);
            const double gy = inverse.mapY(x + 0.5, y + 0.5);
            const double ratio = 255 * std::sqrt(gx * gx + gy * gy) / RadialGradient::OUTER_RADIUS;
            const double t = std::clamp((ratio - c.inner.ratio) / (c.outer.ratio - c.inner.ratio), 0.0, 1.0);
            const auto mix = [&](double a, double b) {
                return ratio <= c.inner.ratio ? a : ratio >= c.outer.ratio ? b : a + (b - a) * t;
            };
            const double alpha = mix(c.inner.alpha, c.outer.alpha);
            const std::uint32_t p = before->getPixel(x, y);
            const std::uint32_t expected =
                alpha > 0
                    ? pixel::sourceOver(p, mix(pixel::red(c.inner.rgb), pixel::red(c.outer.rgb)),
                                        mix(pixel::green(c.inner.rgb), pixel::green(c.outer.rgb)),
                                        mix(pixel::blue(c.inner.rgb), pixel::blue(c.outer.rgb)), alpha) |
                          pixel::alphaFloor(!c.opaque)
                    : p;
            ASSERT_EQ(bitmap->getPixel(x, y), expected) << x << "," << y;
        }
}

INSTANTIATE_TEST_SUITE_P(
    Shortcuts, TwoStopGradient,
    testing::Values(
        TwoStopCase{
            "vignetteOnOpaque", true, {0, 0, 60}, {0, 0.5, 90}, AffineTransform::translation(320, 210)},
        TwoStopCase{
            "vignetteOnTransparent", false, {0, 0, 60}, {0, 0.5, 90}, AffineTransform::translation(320, 210)},
        // As a vignette lies on a picture larger than the one it was chosen on.
        TwoStopCase{"scaledVignetteOnOpaque",
                    true,
                    {0, 0, 25},
                    {0, 0.5, 216.25},
                    AffineTransform::scaling(0.23, 0.23).then(AffineTransform::translation(320.5, 210))},
        TwoStopCase{"colouredStopsBothVisible",
                    true,
                    {0x3080F0, 0.3, 40},
                    {0xF02010, 0.9, 70},
                    AffineTransform::translation(100.25, 330.5)},
        TwoStopCase{"turnedAndSquashed",
                    true,
                    {0x000000, 0, 80},
                    {0x204060, 0.7, 160},
                    AffineTransform::scaling(0.6, 0.25)
                        .then(AffineTransform::rotation(0.7))
                        .then(AffineTransform::translation(300, 200))},
        TwoStopCase{"centreOffThePicture",
                    false,
                    {0xFFFFFF, 0.2, 30},
                    {0x000000, 1, 30},
                    AffineTransform::translation(-150, 500)}),
    [](const auto& info) { return info.param.name; });

// Painting from a source in one pass must give what copyPixels and then painting in place
// give, on every path: two stops and its shortcuts, other stop counts, a transform with no
// inverse, and an opaque target taking a transparent source.
TEST(RadialGradient, PaintedFromASourceAsOverACopyOfIt) {
    const AffineTransform centred = AffineTransform::translation(320, 210);
    const struct {
        const char* name;
        std::vector<GradientStop> stops;
        AffineTransform transform;
        bool opaqueTarget;
    } cases[] = {
        {"two stops", {{0, 0, 60}, {0, 0.5, 90}}, centred, false},
        {"two stops on an opaque target", {{0, 0, 60}, {0, 0.5, 90}}, centred, true},
        {"three stops", {{0x3080F0, 0.3, 40}, {0xF02010, 0.9, 70}, {0, 0.2, 200}}, centred, true},
        {"one stop", {{0x204060, 0.4, 0}}, centred, false},
        {"no inverse", {{0, 0, 60}, {0, 0.5, 90}}, AffineTransform::scaling(0, 1), true},
        {"no stops", {}, centred, false},
    };
    const auto source = fixtures::noiseBitmap(640, 420, 13, true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RadialGradient gradient(c.stops, c.transform);
        BitmapData expected(640, 420, !c.opaqueTarget);
        expected.copyPixels(*source);
        gradient.paint(expected);
        BitmapData painted(640, 420, !c.opaqueTarget, 0xFF123456u);
        gradient.paint(painted, *source);
        EXPECT_TRUE(fixtures::samePixels(painted, expected));
    }
}

} // namespace
} // namespace raster
