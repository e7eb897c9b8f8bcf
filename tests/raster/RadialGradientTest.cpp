#include "raster/RadialGradient.h"

#include "raster/BitmapFixtures.h"

#include <gtest/gtest.h>

namespace raster {
namespace {

// Black from alpha 0 to alpha a1 between two ratios, centred on the bitmap, as a vignette.
RadialGradient vignette(const BitmapData& b, double a1, double r0, double r1) {
    return RadialGradient({{0, 0, r0}, {0, a1, r1}},
                          AffineTransform::translation(b.width() / 2.0, b.height() / 2.0));
}

TEST(RadialGradient, NothingChangesInsideTheFirstRatio) {
    auto bitmap = testing::noiseBitmap(100, 100, 5, false);
    const auto before = bitmap->clone();
    vignette(*bitmap, 0.5, 50, 255).paint(*bitmap);
    EXPECT_TRUE(testing::samePixels(*bitmap, *before));
}

TEST(RadialGradient, DarkensByTheInterpolatedAlpha) {
    BitmapData bitmap(1200, 1, false, 0xFFC8C8C8); // level 200
    vignette(bitmap, 0.5, 50, 255).paint(bitmap);
    // Pixel 900 has its centre 300.5 from the centre: ratio 93.57, alpha 0.5 · 43.57 / 205.
    const double alpha = 0.5 * (255 * 300.5 / 819.2 - 50) / 205;
    EXPECT_EQ(testing::channel(bitmap.getPixel(900, 0), 16), static_cast<int>(200 * (1 - alpha) + 0.5));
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

} // namespace
} // namespace raster
