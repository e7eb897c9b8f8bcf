/*
 * Checks the radial darkening against hand-worked pixels. Distance from the centre becomes a
 * ratio, about 0.311 for each pixel, and colour and alpha run between two stops along it.
 * Single-row pictures keep the distances easy to calculate.
 */
#include "picture/utils/ImageProcessing.h"
#include "support/PixelHelpers.h"

#include <gtest/gtest.h>

namespace {

using namespace fixtures;
using utils::ImageProcessing;

TEST(VignetteTest, DefaultsDarkenAPixel300PixelsOutByAbout10Point6Percent) {
    // One row 1001 wide: the centre is at x = 500.5, so pixel 800's centre lies 300 away.
    auto bitmap = flat(1001, 1, rgb(200, 200, 200));
    ImageProcessing::vignette(bitmap);
    // g = 93.38, a = 0.5 × (93.38 − 50) / 205 = 0.1058: 200 × 0.8942 = 178.8.
    EXPECT_EQ(bitmap.getPixel(800, 0), rgb(179, 179, 179));
}

TEST(VignetteTest, DefaultsLeaveAPictureSmallerThanTheFirstStopUnchanged) {
    const auto source = numbered(100, 100);
    auto bitmap = source;
    ImageProcessing::vignette(bitmap);
    // The farthest pixel centre is about 70 pixels out, a ratio near 22, while the first default
    // stop is at 50.
    EXPECT_EQ(pixelsOf(bitmap), pixelsOf(source));
}

TEST(VignetteTest, CornersOfALargePictureGetTheFullLastAlpha) {
    auto bitmap = flat(2000, 2000, rgb(200, 100, 0));
    ImageProcessing::vignette(bitmap);
    // Corners lie about 1413 pixels out, well past ratio 255 at about 819, so the last alpha of
    // 0.5 holds and halves each channel.
    for (auto [x, y] : {std::pair{0, 0}, std::pair{1999, 0}, std::pair{0, 1999}, std::pair{1999, 1999}})
        EXPECT_EQ(bitmap.getPixel(x, y), rgb(100, 50, 0));
    EXPECT_EQ(bitmap.getPixel(1000, 1000), rgb(200, 100, 0));
}

TEST(VignetteTest, EqualRatiosSwitchWithoutATransition) {
    // Ratio 100 lies 321.25 pixels from the centre.
    auto bitmap = flat(1001, 1, rgb(200, 200, 200));
    // Equal ratios leave a span of zero, which cannot be interpolated across. Pixels 821 and 822
    // lie 321 and 322 from the centre, one on each side of the switch.
    ImageProcessing::vignette(bitmap, 0x000000, 0x000000, 0, 1, 100, 100);
    EXPECT_EQ(bitmap.getPixel(500 + 321, 0), rgb(200, 200, 200));
    EXPECT_EQ(bitmap.getPixel(500 + 322, 0), rgb(0, 0, 0));
}

TEST(VignetteTest, ColouredStopsTintAndTransparentPixelsGainAlpha) {
    auto bitmap = bitmapOf(1, 1, {argb(0, 0, 0, 0)});
    ImageProcessing::vignette(bitmap, 0xFF0000, 0xFF0000, 0.5, 0.5, 0, 255);
    // Both alphas are 0.5, so distance does not matter. 127.5 rounds to 128, and the red stays at
    // full level because nothing lies beneath it to mix in.
    EXPECT_EQ(bitmap.getPixel(0, 0), argb(128, 255, 0, 0));
}

} // namespace
