/*
 * Checks the 3 × 3 convolution against a double-precision calculation and against hand-worked
 * numbers for edges, alpha and divisor. The sharpen tests build on it: at strength 20 the result
 * must equal that of a known kernel run through the convolution.
 */
#include "raster/ConvolutionFilter.h"
#include "raster/SharpenFilter.h"

#include "support/PixelHelpers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace raster {
namespace {

using Kernel = ConvolutionFilter::Kernel;

// Row by row from the top left; the weights add up to 2, so with divisor 2.2 a flat area keeps
// about 91 % of its level.
const Kernel EMBOSS{-4, -2, 0, -2, 2, 2, 0, 2, 4};

// The convolution of one colour channel in double precision, edges clamped.
int exactClamped(const BitmapData& b, int x, int y, int shift, const Kernel& k, double divisor, double bias) {
    double sum = 0;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // A neighbour outside the bitmap takes the nearest edge pixel: at x = 0 the left tap
            // reads column 0 again.
            const int sx = std::clamp(x + i - 1, 0, b.width() - 1);
            const int sy = std::clamp(y + j - 1, 0, b.height() - 1);
            sum += k[3 * j + i] * fixtures::channel(b.getPixel(sx, sy), shift);
        }
    // Bias is added after the division and before rounding, so the divisor does not scale it.
    return static_cast<int>(std::clamp(std::floor(sum / divisor + bias + 0.5), 0.0, 255.0));
}

TEST(ConvolutionFilter, MatchesTheRuleWithClampedEdgesAndKeepsAlpha) {
    auto source = fixtures::noiseBitmap(37, 11);
    BitmapData target(37, 11);
    ConvolutionFilter(EMBOSS, 2.2, 7).apply(target, *source);
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 37; ++x) {
            const std::uint32_t p = target.getPixel(x, y);
            for (int shift : {16, 8, 0})
                ASSERT_EQ(fixtures::channel(p, shift), exactClamped(*source, x, y, shift, EMBOSS, 2.2, 7))
                    << x << "," << y << " shift " << shift;
            ASSERT_EQ(p >> 24, source->getPixel(x, y) >> 24);
        }
}

TEST(ConvolutionFilter, FlatAreaKeepsKernelSumOverDivisorEvenAtItsEdges) {
    BitmapData bitmap(5, 4, false, 0xFFC8C8C8); // level 200
    ConvolutionFilter(EMBOSS, 2.2).apply(bitmap);
    for (std::size_t i = 0; i < bitmap.pixelCount(); ++i)
        ASSERT_EQ(bitmap.pixels()[i], 0xFFB6B6B6u); // 400 / 2.2 = 181.8 → 182
}

TEST(ConvolutionFilter, OutsideColorFeedsTheBorder) {
    BitmapData bitmap(3, 3, false, 0xFF000000);
    // The sum of all nine taps: the centre sees only black, a corner five outside pixels.
    ConvolutionFilter({1, 1, 1, 1, 1, 1, 1, 1, 1}, 9, 0, true, ConvolutionFilter::Edges::OutsideColor,
                      0xFF5A5A5A)
        .apply(bitmap);
    EXPECT_EQ(fixtures::channel(bitmap.getPixel(1, 1), 16), 0);
    EXPECT_EQ(fixtures::channel(bitmap.getPixel(0, 0), 16), 50); // 5 × 90 / 9
    EXPECT_EQ(fixtures::channel(bitmap.getPixel(1, 0), 16), 30); // 3 × 90 / 9
}

TEST(ConvolutionFilter, WithoutPreserveAlphaInvisibleColoursDoNotBleed) {
    // An opaque red pixel beside fully transparent green ones: averaging must stay red.
    BitmapData bitmap(3, 1, true, 0x0000FF00);
    bitmap.setPixel(1, 0, 0xFFFF0000);
    // At pixel 0 the clamped left tap and the centre are transparent and the right tap is red.
    // Alpha becomes 255 / 3 = 85 = 0x55, and green counts for nothing as colours are weighted by
    // their alpha.
    ConvolutionFilter({0, 0, 0, 1, 1, 1, 0, 0, 0}, 3, 0, false).apply(bitmap);
    EXPECT_EQ(bitmap.getPixel(0, 0), 0x55FF0000u);
    EXPECT_EQ(bitmap.getPixel(1, 0), 0x55FF0000u);
}

TEST(ConvolutionFilter, ZeroDivisorCountsAsOne) {
    BitmapData bitmap(2, 2, false, 0xFF101010);
    // 16 × 2 / 1 = 32, which is 0x20.
    ConvolutionFilter({0, 0, 0, 0, 2, 0, 0, 0, 0}, 0).apply(bitmap);
    EXPECT_EQ(bitmap.getPixel(0, 0), 0xFF202020u);
}

TEST(ConvolutionFilter, InPlaceEqualsTargetFromSource) {
    auto bitmap = fixtures::noiseBitmap(300, 300);
    BitmapData separate(300, 300);
    ConvolutionFilter(EMBOSS, 2.2).apply(separate, *bitmap);
    ConvolutionFilter(EMBOSS, 2.2).apply(*bitmap);
    EXPECT_TRUE(fixtures::samePixels(*bitmap, separate));
}

TEST(SharpenFilter, StrengthZeroChangesNothing) {
    auto source = fixtures::noiseBitmap(20, 20);
    auto bitmap = source->clone();
    SharpenFilter(0).apply(*bitmap);
    EXPECT_TRUE(fixtures::samePixels(*bitmap, *source));
}

TEST(SharpenFilter, StrengthTwentyIsTheClassicKernelAndFlatAreasStayFlat) {
    auto source = fixtures::noiseBitmap(16, 9);
    // Three flat rows let pixel (5, 0) see only 0x77 around it, with the top edge clamped; the
    // kernel adds up to 5 − 4 = 1 and keeps that level.
    source->fillRect({0, 0, 16, 3}, 0xFF777777);
    BitmapData sharpened(16, 9);
    SharpenFilter(20).apply(sharpened, *source);
    BitmapData classic(16, 9);
    ConvolutionFilter({0, -1, 0, -1, 5, -1, 0, -1, 0}, 1).apply(classic, *source);
    EXPECT_TRUE(fixtures::samePixels(sharpened, classic));
    EXPECT_EQ(sharpened.getPixel(5, 0), 0xFF777777u);
}

TEST(SharpenFilter, HigherStrengthWidensAnEdge) {
    BitmapData step(4, 1, false, 0xFF646464);
    step.fillRect({2, 0, 2, 1}, 0xFF969696);
    // The edge lies between columns 1 and 2, levels 100 and 150. The strength 20 kernel would give
    // 5 × 100 − 450 = 50 and 5 × 150 − 550 = 200, a gap of 150.
    int previousGap = 150 - 100;
    for (double strength : {5.0, 10.0, 30.0}) {
        BitmapData out(4, 1);
        SharpenFilter(strength).apply(out, step);
        const int gap = fixtures::channel(out.getPixel(2, 0), 16) - fixtures::channel(out.getPixel(1, 0), 16);
        EXPECT_GT(gap, previousGap) << strength;
        // Each gap becomes the next lower bound, so the edge must widen further with every
        // strength.
        previousGap = gap;
    }
}

} // namespace
} // namespace raster
