/*
 * Checks resampleBilinear against levels worked out by hand and against drawBitmap scaling the
 * same source. A target centre is carried back to the source by the ratio of the sizes, and the
 * two nearest source pixels along each axis are mixed by distance, with positions past the edge
 * held at the edge pixel. Equal sizes must give an exact copy.
 */
#include "raster/ResampleBilinear.h"

#include "raster/DrawBitmap.h"

#include "support/PixelHelpers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace raster {
namespace {

TEST(ResampleBilinear, SameSizeIsAnExactCopy) {
    auto source = fixtures::noiseBitmap(13, 7, 1, false);
    EXPECT_TRUE(fixtures::samePixels(*resampleBilinear(*source, 13, 7), *source));
}

TEST(ResampleBilinear, DoublingInterpolatesBetweenCentresAndClampsAtTheEdge) {
    BitmapData source(2, 1, false, 0xFF000000);
    source.setPixel(1, 0, 0xFFC8C8C8);
    const auto wide = resampleBilinear(source, 4, 1);
    // Target centres map to source positions −0.25, 0.25, 0.75, 1.25 (edges clamped).
    const int expected[4] = {0, 50, 150, 200};
    // Target pixel 1 has its centre at 1.5, which maps to 1.5 · 2/4 − 0.5 = 0.25 and gives a
    // quarter of 200, that is 50.
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(fixtures::channel(wide->getPixel(x, 0), 16), expected[x]) << x;
    EXPECT_FALSE(wide->transparent());
}

TEST(ResampleBilinear, HalvingAveragesPairs) {
    BitmapData source(4, 2, false, 0xFF000000);
    source.fillRect({1, 0, 1, 2}, 0xFF646464);
    const auto half = resampleBilinear(source, 2, 1);
    // Level 0 beside level 100 averages to 50, or 0x32; the other pair is black throughout.
    EXPECT_EQ(half->getPixel(0, 0), 0xFF323232u);
    EXPECT_EQ(half->getPixel(1, 0), 0xFF000000u);
}

TEST(ResampleBilinear, AgreesWithDrawingScaledIntoATransparentBitmap) {
    auto source = fixtures::noiseBitmap(31, 17, 9);
    // The sizes enlarge both axes, reduce both, and keep the width while the height grows.
    for (auto [w, h] : {std::pair{77, 40}, std::pair{12, 9}, std::pair{31, 50}}) {
        const auto resampled = resampleBilinear(*source, w, h);
        BitmapData drawn(w, h);
        DrawOptions options;
        options.transform = AffineTransform::scaling(double(w) / 31, double(h) / 17);
        options.sampling = Sampling::Bilinear;
        drawBitmap(drawn, *source, options);
        for (std::size_t i = 0; i < drawn.pixelCount(); ++i) {
            const std::uint32_t a = resampled->pixels()[i];
            const std::uint32_t b = drawn.pixels()[i];
            // The two paths may round differently, so a difference of one level is accepted.
            ASSERT_LE(std::abs(fixtures::channel(a, 24) - fixtures::channel(b, 24)), 1) << i;
            // Colours of nearly invisible pixels carry little precision in either path.
            if (fixtures::channel(b, 24) < 8)
                continue;
            for (int shift : {16, 8, 0})
                ASSERT_LE(std::abs(fixtures::channel(a, shift) - fixtures::channel(b, shift)), 1) << i;
        }
    }
}

// A one-pixel-wide source has no pair of neighbours across; every target column is the column
// interpolated down, whether the picture grows or shrinks down.
TEST(ResampleBilinear, OnePixelWideSourceInterpolatesDownOnly) {
    struct Case {
        std::vector<int> column;
        int width, height;
        std::vector<int> expected;
    };
    // Four rows reduced to two are sampled at positions 0.5 and 2.5: halfway between 0 and 100 is
    // 50, and halfway between 200 and 100 is 150.
    const Case cases[] = {{{0, 200}, 3, 4, {0, 50, 150, 200}}, {{0, 100, 200, 100}, 2, 2, {50, 150}}};
    for (const Case& c : cases) {
        BitmapData source(1, static_cast<int>(c.column.size()), false);
        for (std::size_t y = 0; y < c.column.size(); ++y)
            source.setPixel(0, static_cast<int>(y), 0xFF000000u | std::uint32_t(c.column[y]) * 0x010101u);
        const auto resampled = resampleBilinear(source, c.width, c.height);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                EXPECT_EQ(resampled->getPixel(x, y),
                          0xFF000000u | std::uint32_t(c.expected[std::size_t(y)]) * 0x010101u)
                    << x << "," << y;
    }
}

TEST(ResampleBilinear, SizesBelowOneBecomeOne) {
    BitmapData source(3, 3, true, 0x80102030);
    // The source has one colour, so the single pixel must keep it exactly, whichever source pixels
    // are mixed.
    const auto tiny = resampleBilinear(source, 0, -5);
    EXPECT_EQ(tiny->width(), 1);
    EXPECT_EQ(tiny->height(), 1);
    EXPECT_EQ(tiny->getPixel(0, 0), 0x80102030u);
}

} // namespace
} // namespace raster
