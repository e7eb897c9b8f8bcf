/*
 * Compares the colour matrix filter with a plain double-precision calculation of the same rule. A
 * parameterised suite runs each matrix over noise and checks the channels through exactChannel and
 * roundedLevel. Single tests then cover exact halves, filtering in place, opaque targets and
 * targets of another size.
 */
#include "raster/ColorMatrixFilter.h"

#include "support/PixelHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace raster {
namespace {

using Matrix = ColorMatrixFilter::Matrix;

// The rule in double precision: R' = m0·R + m1·G + m2·B + m3·A + m4, … rounded half up, clamped.
double exactChannel(const Matrix& m, int row, std::uint32_t p) {
    const double c[4] = {double(fixtures::channel(p, 16)), double(fixtures::channel(p, 8)),
                         double(fixtures::channel(p, 0)), double(fixtures::channel(p, 24))};
    // Each row holds four weights and an offset, so the green row starts at index 5 and its offset
    // is at index 9.
    const double* w = m.data() + 5 * row;
    return w[0] * c[0] + w[1] * c[1] + w[2] * c[2] + w[3] * c[3] + w[4];
}

int roundedLevel(double value) {
    // Adding 0.5 before floor sends 87.5 to 88; clamping afterwards turns −38.53 into 0 and 300
    // into 255.
    return static_cast<int>(std::clamp(std::floor(value + 0.5), 0.0, 255.0));
}

struct MatrixCase {
    std::string name;
    Matrix matrix;
};

void PrintTo(const MatrixCase& c, std::ostream* os) {
    *os << c.name;
}

class ColorMatrixRule : public testing::TestWithParam<MatrixCase> {};

// Every channel of every pixel matches the double-precision rule, except where the exact value
// lies so close to a half level that single precision may round it the other way.
TEST_P(ColorMatrixRule, MatchesTheExactRuleOnNoise) {
    const Matrix& m = GetParam().matrix;
    auto source = fixtures::noiseBitmap(256, 64, 11);
    // Include every grey level and the extremes of each channel.
    for (int v = 0; v < 256; ++v)
        source->setPixel(v, 0, 0x01010101u * static_cast<std::uint32_t>(v));
    BitmapData target(256, 64);
    ColorMatrixFilter(m).apply(target, *source);
    const int shifts[4] = {16, 8, 0, 24};
    for (std::size_t i = 0; i < source->pixelCount(); ++i) {
        for (int row = 0; row < 4; ++row) {
            const double exact = exactChannel(m, row, source->pixels()[i]);
            const double fraction = exact - std::floor(exact);
            // A value such as 100.4995 is skipped, as a tiny float error could carry it over the
            // half; 100.49 is still checked.
            if (std::abs(fraction - 0.5) < 1e-3)
                continue;
            ASSERT_EQ(fixtures::channel(target.pixels()[i], shifts[row]), roundedLevel(exact))
                << "pixel " << i << " row " << row << " exact " << exact;
        }
    }
}

// The twenty numbers are the rows for red, green, blue and alpha. In saturation and hue the three
// colour weights of each colour row add up to 1, for example 0.5276026 + 0.429096 + 0.0433014, so
// greys stay grey. alphaFromEverything adds up all four channels and so reaches the upper clamp.
INSTANTIATE_TEST_SUITE_P(
    Matrices, ColorMatrixRule,
    testing::Values(
        MatrixCase{"identity", {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0}},
        MatrixCase{"contrastAfterBrightness",
                   {1.3, 0, 0, 0, -38.53, 0, 1.3, 0, 0, -38.53, 0, 0, 1.3, 0, -38.53, 0, 0, 0, 1, 0}},
        MatrixCase{"saturation",
                   {0.5276026, 0.429096, 0.0433014, 0, 0, 0.1276026, 0.829096, 0.0433014, 0, 0,
                    0.1276026, 0.429096, 0.4433014, 0, 0, 0,         0,        0,         1, 0}},
        MatrixCase{"hue", {0,         0,       1,        0, 0, 0.355671, 0.85516, -0.210831, 0, 0,
                           -0.574658, 1.43032, 0.144338, 0, 0, 0,        0,       0,         1, 0}},
        MatrixCase{"alphaFromEverything", {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 1, 1, 1, 1, 0}},
        MatrixCase{"alphaIntoColour", {0.5, 0, 0, 0.5, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0.5, 20}},
        MatrixCase{"tenths", {0.1, 0.1, 0.1, 0.1, 0.1, 0, 1, 0, 0, -0.1, 0, 0, 1, 0, 0.4, 0, 0, 0, 1, -0.5}},
        MatrixCase{"hugeWeights", {1e6, -1e6, 0, 0, 0.5, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0}}),
    [](const auto& info) { return info.param.name; });

// Representable weights put many results exactly on a half level: those must round up.
TEST(ColorMatrixFilter, HalfLevelsRoundUp) {
    BitmapData bitmap(256, 1, false);
    for (int v = 0; v < 256; ++v)
        bitmap.setPixel(v, 0, 0x01010101u * static_cast<std::uint32_t>(v));
    // Odd levels hit exact halves: 101 gives 1.5 × 101 − 64 = 87.5 and so 88 in red, and 3 gives
    // 1.5 and so 2 in green, the same as (3 + 1) / 2.
    ColorMatrixFilter({1.5, 0, 0, 0, -64, 0, 0.5, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0}).apply(bitmap);
    for (int v = 0; v < 256; ++v) {
        const std::uint32_t p = bitmap.getPixel(v, 0);
        EXPECT_EQ(fixtures::channel(p, 16),
                  std::clamp(static_cast<int>(std::floor(1.5 * v - 64 + 0.5)), 0, 255))
            << v;
        EXPECT_EQ(fixtures::channel(p, 8), (v + 1) / 2) << v;
    }
}

TEST(ColorMatrixFilter, InPlaceEqualsTargetFromSource) {
    const Matrix m{0.9, 0.2, 0, 0, 3, 0, 1.1, 0, 0, -2, 0.1, 0, 0.7, 0.1, 0, 0, 0, 0, 0.8, 10};
    auto bitmap = fixtures::noiseBitmap(1000, 3);
    BitmapData separate(1000, 3);
    // The separate result has to come first, because the in-place call overwrites its own source.
    ColorMatrixFilter(m).apply(separate, *bitmap);
    ColorMatrixFilter(m).apply(*bitmap);
    EXPECT_TRUE(fixtures::samePixels(*bitmap, separate));
}

TEST(ColorMatrixFilter, OpaqueTargetStaysOpaque) {
    auto source = fixtures::noiseBitmap(8, 8);
    BitmapData target(8, 8, false);
    // The last row is all zero, so the rule gives alpha 0 and it is the opaque target that keeps
    // it at 255.
    ColorMatrixFilter({1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}).apply(target, *source);
    for (std::size_t i = 0; i < target.pixelCount(); ++i)
        ASSERT_EQ(target.pixels()[i] >> 24, 255u);
}

TEST(ColorMatrixFilter, SmallerTargetTakesTheSharedArea) {
    auto source = fixtures::noiseBitmap(6, 6);
    BitmapData target(4, 9);
    ColorMatrixFilter({1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0}).apply(target, *source);
    // Shared are 4 columns and 6 rows: row 5 is the last one written and row 6 keeps its initial
    // 0.
    EXPECT_EQ(target.getPixel(3, 5), source->getPixel(3, 5));
    EXPECT_EQ(target.getPixel(3, 6), 0u);
}

} // namespace
} // namespace raster
