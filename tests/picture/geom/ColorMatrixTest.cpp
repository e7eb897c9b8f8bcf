/*
 * Checks the colour matrix in two ways: by its twenty entries and by the pixels its filter
 * produces. The entries form four rows of five for red, green, blue and alpha, so 5 * row + row is
 * a channel's own factor and 5 * row + 4 its offset in levels. Adjustments accumulate in the same
 * object, each acting on the result of those before it, which is why the tests start from a new
 * matrix for each combination.
 */
#include "picture/geom/ColorMatrix.h"

#include "support/PixelHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace geom {
namespace {

void expectRows(const ColorMatrix::Matrix& m, const ColorMatrix::Matrix& expected, double tolerance) {
    for (int i = 0; i < 20; ++i)
        EXPECT_NEAR(m[i], expected[i], tolerance) << "entry " << i;
}

// One bitmap row per grey level, alpha varying, to see a matrix act on every level.
raster::BitmapPtr levelRamp() {
    auto bitmap = std::make_shared<raster::BitmapData>(256, 1);
    // Alpha falls as the level rises, so level 200 becomes 0x37C8C8C8. At level 255 alpha is 0 and
    // the colour must still come through, which shows that alpha does not scale the colours.
    for (int v = 0; v < 256; ++v)
        bitmap->setPixel(v, 0, (std::uint32_t(255 - v) << 24) | (0x010101u * std::uint32_t(v)));
    return bitmap;
}

raster::BitmapPtr applied(const ColorMatrix& matrix, const raster::BitmapData& source) {
    auto target = std::make_shared<raster::BitmapData>(source.width(), source.height());
    matrix.filter().apply(*target, source);
    return target;
}

TEST(ColorMatrix, StartsAndResetsToTheIdentity) {
    ColorMatrix matrix;
    EXPECT_EQ(matrix.matrix, ColorMatrix::IDENTITY);
    // The hue change gives reset() something to undo; on a new matrix the check would pass even if
    // it did nothing.
    matrix.adjustHue(40);
    matrix.reset();
    EXPECT_EQ(matrix.matrix, ColorMatrix::IDENTITY);
    const auto noise = fixtures::noiseBitmap(64, 16);
    EXPECT_TRUE(fixtures::samePixels(*applied(matrix, *noise), *noise));
}

TEST(ColorMatrix, SaturationExample) {
    ColorMatrix matrix;
    // Each weight is the channel's luminance share times 1 - 0.4, with 0.4 added on the diagonal:
    // for red 0.212671 × 0.6 = 0.1276026, and 0.5276026 in its own row.
    matrix.adjustSaturation(0.4);
    expectRows(matrix.matrix, {0.5276026, 0.429096, 0.0433014, 0, 0, 0.1276026, 0.829096, 0.0433014, 0, 0,
                               0.1276026, 0.429096, 0.4433014, 0, 0, 0,         0,        0,         1, 0},
               1e-9);
}

TEST(ColorMatrix, HueExampleAndFullTurns) {
    ColorMatrix matrix;
    // The expected entries are written to about six digits, hence the wider tolerance. Each colour
    // row sums to 1.
    matrix.adjustHue(90);
    expectRows(matrix.matrix, {0,         0,       1,        0, 0, 0.355671, 0.85516, -0.210831, 0, 0,
                               -0.574658, 1.43032, 0.144338, 0, 0, 0,        0,       0,         1, 0},
               5e-7);
    // A full turn goes through sine and cosine, which need not come back to exactly 0 and 1, so
    // the identity is compared with a tolerance.
    for (double degrees : {0.0, 360.0}) {
        ColorMatrix turn;
        turn.adjustHue(degrees);
        expectRows(turn.matrix, ColorMatrix::IDENTITY, 1e-12);
    }
}

TEST(ColorMatrix, HueLeavesGreysUnchanged) {
    ColorMatrix matrix;
    matrix.adjustHue(137);
    const auto ramp = levelRamp();
    // With equal red, green and blue, a row that sums to 1 returns the same level, so a hue turn
    // must not tint greys.
    EXPECT_TRUE(fixtures::samePixels(*applied(matrix, *ramp), *ramp));
}

TEST(ColorMatrix, ContrastAfterBrightnessComposesIntoOneMatrix) {
    ColorMatrix matrix;
    matrix.adjustBrightness(-0.1);
    // Contrast scales around 128: 1.3 · (v − 0.1) + 128 · (1 − 1.3) = 1.3 · v − 0.13 − 38.4, which
    // gives the offset of −38.53.
    matrix.adjustContrast(0.3);
    for (int row = 0; row < 3; ++row) {
        EXPECT_NEAR(matrix.matrix[5 * row + row], 1.3, 1e-12);
        EXPECT_NEAR(matrix.matrix[5 * row + 4], -38.53, 1e-12);
    }
    const auto out = applied(matrix, *levelRamp());
    for (int v = 0; v < 256; ++v) {
        // Adding 0.5 before floor rounds to the nearest level, and the clamp follows: level 31
        // gives 1.77 and becomes 2, level 226 gives 255.27 and becomes 255.
        const int expected = std::clamp(static_cast<int>(std::floor(1.3 * v - 38.53 + 0.5)), 0, 255);
        ASSERT_EQ(fixtures::channel(out->getPixel(v, 0), 8), expected) << v;
    }
    // Every level up to 30 goes to 0 and every level from 226 to 255.
    EXPECT_EQ(fixtures::channel(out->getPixel(30, 0), 16), 0);
    EXPECT_EQ(fixtures::channel(out->getPixel(31, 0), 16), 2);
    EXPECT_EQ(fixtures::channel(out->getPixel(225, 0), 16), 254);
    EXPECT_EQ(fixtures::channel(out->getPixel(226, 0), 16), 255);
}

TEST(ColorMatrix, CompositionOrderIsTheOrderOfCalls) {
    ColorMatrix brightnessFirst;
    brightnessFirst.adjustBrightness(10);
    brightnessFirst.adjustContrast(1);
    ColorMatrix contrastFirst;
    contrastFirst.adjustContrast(1);
    contrastFirst.adjustBrightness(10);
    EXPECT_DOUBLE_EQ(brightnessFirst.matrix[4], -108); // 2·(v + 10) − 128
    EXPECT_DOUBLE_EQ(contrastFirst.matrix[4], -118);   // (2·v − 128) + 10
}

struct AmountCase {
    double red;
    double green;
    double blue;
    double expected[3];
};

TEST(ColorMatrix, OmittedGreenAndBlueAmountsTakeTheRedAmount) {
    // NaN marks an amount as omitted, since 0 and negative numbers are valid amounts.
    const double nan = std::nan("");
    // The last case has blue set and green omitted: green must take red's 5, not blue's −3.
    const AmountCase cases[] = {{5, nan, nan, {5, 5, 5}}, {5, 2, nan, {5, 2, 5}}, {5, nan, -3, {5, 5, -3}}};
    for (const AmountCase& c : cases) {
        ColorMatrix brightness;
        brightness.adjustBrightness(c.red, c.green, c.blue);
        ColorMatrix contrast;
        contrast.adjustContrast(c.red, c.green, c.blue);
        for (int row = 0; row < 3; ++row) {
            EXPECT_DOUBLE_EQ(brightness.matrix[5 * row + 4], c.expected[row]);
            // Contrast is stored as a factor of 1 + amount, so an amount of 5 gives 6 on the
            // diagonal.
            EXPECT_DOUBLE_EQ(contrast.matrix[5 * row + row], 1 + c.expected[row]);
        }
    }
}

TEST(ColorMatrix, ContrastMinusOneFlattensColoursToMidGrey) {
    ColorMatrix matrix;
    // The factor becomes 1 − 1 = 0 and the offset 128, so each colour ends at 0x80 whatever it
    // was, while alpha passes through.
    matrix.adjustContrast(-1);
    const auto noise = fixtures::noiseBitmap(32, 8);
    const auto out = applied(matrix, *noise);
    for (std::size_t i = 0; i < out->pixelCount(); ++i)
        ASSERT_EQ(out->pixels()[i], (noise->pixels()[i] & 0xFF000000u) | 0x808080u);
}

TEST(ColorMatrix, TenthOfALevelBrightnessRoundsAway) {
    ColorMatrix matrix;
    // Level 200 becomes 199.9 and rounds back to 200; level 0 becomes −0.1 and ends at 0.
    matrix.adjustBrightness(-0.1);
    const auto ramp = levelRamp();
    EXPECT_TRUE(fixtures::samePixels(*applied(matrix, *ramp), *ramp));
}

TEST(ColorMatrix, SaturationZeroIsLuminanceAndOneIsIdentity) {
    ColorMatrix grey;
    grey.adjustSaturation(0);
    raster::BitmapData red(1, 1, false, 0xFFFF0000);
    EXPECT_EQ(applied(grey, red)->getPixel(0, 0), 0xFF363636u); // 0.212671 × 255 = 54.2
    ColorMatrix same;
    same.adjustSaturation(1);
    expectRows(same.matrix, ColorMatrix::IDENTITY, 1e-15);
}

// Each mask lists the sources added up for one output channel, in the order red, green, blue,
// alpha. Bit 1 stands for red, 2 for green, 4 for blue and 8 for alpha.
struct ChannelCase {
    int masks[4];
    std::uint32_t in;
    std::uint32_t out;
};

void PrintTo(const ChannelCase& c, std::ostream* os) {
    char text[64];
    std::snprintf(text, sizeof text, "masks %d, %d, %d, %d on 0x%08X", c.masks[0], c.masks[1], c.masks[2],
                  c.masks[3], static_cast<unsigned>(c.in));
    *os << text;
}

// "Masks1_2_4_15On10203040": the four masks and the pixel they take.
std::string channelCaseName(const testing::TestParamInfo<ChannelCase>& info) {
    const ChannelCase& c = info.param;
    // Underscores separate the masks because a test name may hold only letters, digits and
    // underscores.
    char name[64];
    std::snprintf(name, sizeof name, "Masks%d_%d_%d_%dOn%08X", c.masks[0], c.masks[1], c.masks[2], c.masks[3],
                  static_cast<unsigned>(c.in));
    return name;
}

class SetChannels : public testing::TestWithParam<ChannelCase> {};

TEST_P(SetChannels, SumsTheNamedSources) {
    const ChannelCase c = GetParam();
    ColorMatrix matrix;
    matrix.setChannels(c.masks[0], c.masks[1], c.masks[2], c.masks[3]);
    raster::BitmapData pixel(1, 1, true, c.in);
    EXPECT_EQ(applied(matrix, pixel)->getPixel(0, 0), c.out);
}

// Sums stop at 255: mask 3 on 0xFFC0A020 adds C0 and A0 to 0x160 and gives FF. Mask 15 on
// 0x10203040 gives an alpha of 10 + 20 + 30 + 40 = A0, mask 0 gives 0, and the extra bit 16
// changes nothing.
INSTANTIATE_TEST_SUITE_P(Masks, SetChannels,
                         testing::Values(ChannelCase{{1, 2, 4, 8}, 0x80604020, 0x80604020},
                                         ChannelCase{{1, 2, 4, 15}, 0xFF604020, 0xFF604020},
                                         ChannelCase{{1, 2, 4, 15}, 0x00000000, 0x00000000},
                                         ChannelCase{{1, 2, 4, 15}, 0x10203040, 0xA0203040},
                                         ChannelCase{{3, 2, 4, 8}, 0xFF604020, 0xFFA04020},
                                         ChannelCase{{3, 2, 4, 8}, 0xFFC0A020, 0xFFFFA020},
                                         ChannelCase{{0, 4, 1, 8}, 0xFF604020, 0xFF002060},
                                         ChannelCase{{16 | 1, 2, 4, 8}, 0xFF604020, 0xFF604020}),
                         channelCaseName);

} // namespace
} // namespace geom
