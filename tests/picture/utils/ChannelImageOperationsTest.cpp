/*
 * Pins the exact arithmetic of the operations that rewrite a bitmap in place. They take no
 * settings and make the result opaque, so transparency is lost even where the colours can be
 * recovered.
 */
#include "picture/utils/ImageProcessing.h"
#include "support/PixelHelpers.h"

#include <gtest/gtest.h>

namespace {

using namespace fixtures;
using utils::ImageProcessing;

TEST(ChannelImageOperationsTest, EveryOperationLeavesTheBitmapOpaque) {
    // The list works because all four share one signature. An operation of the same form can be
    // added here to be held to the same rule.
    for (auto operation : {&ImageProcessing::emboss, &ImageProcessing::autoBrightness,
                           &ImageProcessing::autoContrast, &ImageProcessing::invert}) {
        // The alphas cover fully transparent, nearly transparent, half and opaque.
        auto bitmap =
            bitmapOf(2, 2, {argb(0, 0, 0, 0), argb(10, 50, 60, 70), argb(128, 90, 90, 90), rgb(1, 2, 3)});
        operation(bitmap);
        for (std::uint32_t p : pixelsOf(bitmap))
            EXPECT_EQ(alpha(p), 255);
    }
}

TEST(ChannelImageOperationsTest, InvertTwiceRestoresColoursButNotTransparency) {
    const auto source = bitmapOf(2, 1, {argb(100, 10, 120, 250), rgb(0, 255, 7)});
    auto bitmap = source;
    ImageProcessing::invert(bitmap);
    EXPECT_EQ(bitmap.getPixel(1, 0), rgb(255, 0, 248));
    ImageProcessing::invert(bitmap);
    // The colour returns after two inversions, but the alpha of 100 was already replaced by 255 in
    // the first.
    EXPECT_EQ(bitmap.getPixel(0, 0), rgb(10, 120, 250));
    EXPECT_EQ(bitmap.getPixel(1, 0), source.getPixel(1, 0));
}

TEST(ChannelImageOperationsTest, EmbossKeepsTenEleventhsOfAFlatLevel) {
    auto bitmap = flat(4, 3, rgb(200, 200, 200));
    ImageProcessing::emboss(bitmap);
    // 200 × 10 / 11 = 181.8, rounded to 182. Ten of the twelve pixels lie on the border, so this
    // also shows that edges are not darkened by missing neighbours.
    for (std::uint32_t p : pixelsOf(bitmap))
        EXPECT_EQ(p, rgb(182, 182, 182));
}

TEST(ChannelImageOperationsTest, AutoContrastMultipliesWithoutOffset) {
    auto bitmap = bitmapOf(3, 1, {rgb(100, 100, 100), rgb(212, 212, 212), rgb(213, 0, 213)});
    ImageProcessing::autoContrast(bitmap);
    // The factor is 1.2: 212 gives 254.4 and stays just in range, 213 gives 255.6 and clamps. The
    // zero in green stays zero, which an added offset would break.
    EXPECT_EQ(pixelsOf(bitmap), (std::vector{rgb(120, 120, 120), rgb(254, 254, 254), rgb(255, 0, 255)}));
}

TEST(ChannelImageOperationsTest, AutoBrightnessStretchesTheHistogram) {
    // Half the samples at 60, half at 180: the ends of the stretch land on those two levels.
    raster::BitmapData bitmap(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            bitmap.setPixel(x, y, y < 4 ? rgb(60, 60, 60) : rgb(180, 180, 180));
    ImageProcessing::autoBrightness(bitmap);
    EXPECT_EQ(bitmap.getPixel(0, 0), rgb(1, 1, 1));
    EXPECT_EQ(bitmap.getPixel(0, 7), rgb(255, 255, 255));
}

} // namespace
