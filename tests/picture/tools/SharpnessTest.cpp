/*
 * Checks a single 0 to 100 slider that blurs below 50 and sharpens above it. The first test pins
 * the numbers computed for a displayed size, and the others run apply on small pictures and
 * compare pixels before and after.
 */
#include "picture/tools/Sharpness.h"
#include "support/PixelHelpers.h"

#include <gtest/gtest.h>

namespace {

using namespace fixtures;
using tools::Sharpness;

TEST(SharpnessTest, AmountsShrinkWithTheDisplayedArea) {
    EXPECT_NEAR(Sharpness::sharpenStrength(100, 800, 600), 29.76, 0.01);
    EXPECT_NEAR(Sharpness::blurAmount(0, 800, 600), 4.17, 0.01);
    EXPECT_DOUBLE_EQ(Sharpness::sharpenStrength(50, 800, 600), 0);
    // Halving both sides leaves a quarter of the area, so the strength is four times larger, and
    // the tolerance grows with it.
    EXPECT_NEAR(Sharpness::sharpenStrength(100, 400, 300), 4 * 29.76, 0.04);
}

TEST(SharpnessTest, TheMiddleLeavesThePictureAndEitherSideChangesIt) {
    const auto source = numbered(12, 9);
    raster::BitmapData target(12, 9);
    Sharpness::apply(target, source, 50, 12, 9);
    EXPECT_EQ(pixelsOf(target), pixelsOf(source));
    Sharpness::apply(target, source, 60, 12, 9);
    EXPECT_NE(pixelsOf(target), pixelsOf(source));
    Sharpness::apply(target, source, 40, 12, 9);
    EXPECT_NE(pixelsOf(target), pixelsOf(source));
}

TEST(SharpnessTest, BlurSoftensAnEdgeAndSharpeningSteepensIt) {
    // A vertical edge from 100 to 150 between columns 4 and 5.
    raster::BitmapData source(10, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            source.setPixel(x, y, x < 5 ? rgb(100, 100, 100) : rgb(150, 150, 150));
    raster::BitmapData blurred(10, 10), sharpened(10, 10);
    Sharpness::apply(blurred, source, 0, 400, 300);
    Sharpness::apply(sharpened, source, 100, 400, 300);
    EXPECT_GT(red(blurred.getPixel(4, 5)), 100);
    EXPECT_LT(red(blurred.getPixel(5, 5)), 150);
    // Sharpening overshoots on both sides of the edge. The levels 100 and 150 leave room for that,
    // where 0 or 255 would clamp it away.
    EXPECT_LT(red(sharpened.getPixel(4, 5)), 100);
    EXPECT_GT(red(sharpened.getPixel(5, 5)), 150);
}

} // namespace
