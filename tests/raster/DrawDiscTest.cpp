/*
 * Draws discs into small bitmaps and checks coverage at chosen pixels: full inside, partial at the
 * edge, none outside. Coverage scales the alpha of the colour, which is then composed over what
 * the bitmap holds, so a transparent target keeps the pure colour.
 */
#include "raster/DrawDisc.h"

#include "support/PixelHelpers.h"

#include <gtest/gtest.h>

namespace raster {
namespace {

TEST(DrawDisc, CoversInsideFullyAndTouchedEdgePixelsFaintly) {
    BitmapData mask(10, 10);
    drawDisc(mask, 5, 5, 5, 0xFF336699);
    EXPECT_EQ(mask.getPixel(5, 5), 0xFF336699u);
    EXPECT_EQ(mask.getPixel(2, 5), 0xFF336699u);
    // The disc passes through the corner square (0, 4)–(1, 5): touched, so at least one level.
    EXPECT_GE(mask.getPixel(0, 4) >> 24, 1u);
    EXPECT_EQ(mask.getPixel(0, 4) & 0xFFFFFFu, 0x336699u);
    // The corner pixel lies wholly outside.
    EXPECT_EQ(mask.getPixel(0, 0), 0u);
    EXPECT_EQ(mask.getPixel(9, 9), 0u);
}

TEST(DrawDisc, IsSymmetricAboutItsCentre) {
    BitmapData mask(9, 9);
    drawDisc(mask, 4.5, 4.5, 3.7, 0xFFFFFFFF);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x) {
            ASSERT_EQ(mask.getPixel(x, y), mask.getPixel(8 - x, y));
            // Mirroring and swapping the axes together imply all the symmetries of a square, so no
            // further comparison is needed.
            ASSERT_EQ(mask.getPixel(x, y), mask.getPixel(y, x));
        }
}

TEST(DrawDisc, ComposesOverWhatIsThere) {
    BitmapData bitmap(3, 3, false, 0xFF000000);
    drawDisc(bitmap, 1.5, 1.5, 0.2, 0xFFFFFFFF); // coverage 0.5 + 0.2 at the centre pixel
    // White at 0.7 over black is 178.5, which rounds up to 179, or 0xB3.
    EXPECT_EQ(bitmap.getPixel(1, 1), 0xFFB3B3B3u);
    EXPECT_EQ(bitmap.getPixel(0, 1), 0xFF000000u);
}

TEST(DrawDisc, DegenerateDiscsDrawNothing) {
    BitmapData bitmap(3, 3);
    drawDisc(bitmap, 1, 1, 0, 0xFFFFFFFF);
    drawDisc(bitmap, 1, 1, -2, 0xFFFFFFFF);
    drawDisc(bitmap, 50, 50, 3, 0xFFFFFFFF);
    for (std::size_t i = 0; i < bitmap.pixelCount(); ++i)
        ASSERT_EQ(bitmap.pixels()[i], 0u);
}

} // namespace
} // namespace raster
