/*
 * Tests the ageing effect through its separate steps, colour, vignette and grain, and through the
 * function that combines them. Calling the steps by hand shows their order, and small textures
 * show how grain is blended and scaled.
 */
#include "picture/utils/ImageProcessing.h"
#include "support/PixelHelpers.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace fixtures;
using utils::ImageProcessing;

TEST(VintageTest, FullAgeStretchesGreenAndBlueByTwoAndKeepsSomeSaturation) {
    // Contrast (0, 1, 1) gives (100, 172, 272) unclamped; saturation 0.3 (the floor, not 0)
    // around luminance 163.90 gives (144.7, 166.3, 196.3).
    auto bitmap = flat(1, 1, rgb(100, 150, 200));
    // The stretched blue of 272 must reach the saturation step unclamped. Cut to 255 first, it
    // would end near 190 instead of 196.
    ImageProcessing::vintageColor(bitmap, bitmap, 1);
    EXPECT_EQ(bitmap.getPixel(0, 0), rgb(145, 166, 196));
}

TEST(VintageTest, WithoutGrainOnlyTheColourAndVignetteStepsAct) {
    const auto source = numbered(40, 30);
    auto withoutGrain = source;
    // A grain amount of zero must add nothing at all, as even mid-grey grain may move a channel by
    // a level.
    ImageProcessing::vintage(withoutGrain, 0.5, 0.5, 0);
    auto steps = source;
    ImageProcessing::vintageColor(steps, steps, 0.5);
    ImageProcessing::vintageVignette(steps, 0.5);
    EXPECT_EQ(pixelsOf(withoutGrain), pixelsOf(steps));
}

TEST(VintageTest, GrainVariesAFlatPictureTheSameWayOnEveryRun) {
    auto first = flat(64, 64, rgb(128, 128, 128));
    auto second = first;
    ImageProcessing::vintage(first);
    ImageProcessing::vintage(second);
    EXPECT_EQ(pixelsOf(first), pixelsOf(second));
    // The two results are equal by now, so counting colours in one is enough. Without this count,
    // a picture with no grain would pass too.
    std::set<std::uint32_t> distinct(first.pixels(), first.pixels() + first.pixelCount());
    EXPECT_GT(distinct.size(), 10u);
}

TEST(VintageTest, GrainOverlayOfMidGreyBarelyMovesAPixel) {
    // 128 is slightly above the true middle of 127.5, so an overlay turns 60 into 2 × 60 × 128 /
    // 255 = 60.2. The tolerance of one level allows for that.
    raster::BitmapData grey(4, 4, false, rgb(128, 128, 128));
    auto bitmap = flat(8, 8, rgb(60, 120, 200));
    ImageProcessing::overlayGrain(bitmap, grey, 1);
    for (std::uint32_t p : pixelsOf(bitmap)) {
        EXPECT_NEAR(red(p), 60, 1);
        EXPECT_NEAR(green(p), 120, 1);
        EXPECT_NEAR(blue(p), 200, 1);
    }
}

TEST(VintageTest, GrainIsScaledToCoverTheWholePicture) {
    // A 2 × 2 texture, white on the left, black on the right, stretched over 10 × 6: the scale is
    // max(10 / 2, 6 / 2) = 5, so columns 0–4 lighten and 5–9 darken, on every row.
    const auto texture = bitmapOf(2, 2, {rgb(255, 255, 255), rgb(0, 0, 0), rgb(255, 255, 255), rgb(0, 0, 0)});
    auto bitmap = flat(10, 6, rgb(100, 100, 100));
    ImageProcessing::overlayGrain(bitmap, texture, 1);
    for (int y = 0; y < 6; ++y) {
        // Columns 4 and 5 meet at the texture's seam. Black over a level below the middle overlays
        // to exactly 0, so any smoothing across the seam would show in column 5.
        EXPECT_GT(red(bitmap.getPixel(4, y)), 100);
        EXPECT_EQ(red(bitmap.getPixel(5, y)), 0);
    }
}

} // namespace
