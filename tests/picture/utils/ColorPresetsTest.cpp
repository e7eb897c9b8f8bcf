/*
 * Feeds single pixels through the colour presets and compares them with values worked out from
 * each preset's formula. A preset takes the target first and the source second, and presetOf wraps
 * that call for one pixel. Later tests cover alpha, the use of one bitmap for both arguments, and
 * the sepia function, which works in place.
 */
#include "picture/utils/ImageProcessing.h"
#include "support/PixelHelpers.h"

#include <gtest/gtest.h>

namespace {

using namespace fixtures;
using utils::ImageProcessing;

using Preset = void (*)(raster::BitmapData&, const raster::BitmapData&);

std::uint32_t presetOf(Preset preset, std::uint32_t pixel) {
    const auto source = flat(1, 1, pixel);
    raster::BitmapData target(1, 1);
    preset(target, source);
    return target.getPixel(0, 0);
}

TEST(ColorPresetsTest, HighContrastCrushesDarkLevelsAndBurnsBrightOnes) {
    // v' = 1.3·v − 38.53, rounded and clamped.
    const std::pair<int, int> levels[] = {{0, 0},     {30, 0},    {31, 2},   {128, 128},
                                          {225, 254}, {226, 255}, {255, 255}};
    // The pairs sit around the clamping points: 30 gives 0.47 and rounds to 0, 31 gives 1.77 and
    // rounds to 2, 225 gives 253.97 and 226 gives 255.27.
    for (auto [in, out] : levels) {
        const std::uint32_t result = presetOf(&ImageProcessing::highContrast, rgb(in, in, in));
        EXPECT_EQ(result, rgb(out, out, out)) << "level " << in;
    }
}

TEST(ColorPresetsTest, BlackAndWhiteWeighsChannelsByLuminance) {
    // The weights are about 0.213, 0.715 and 0.072. They sum to one, but here each product rounds
    // down, so the three greys add up to 254.
    EXPECT_EQ(presetOf(&ImageProcessing::blackAndWhite, rgb(255, 0, 0)), rgb(54, 54, 54));
    EXPECT_EQ(presetOf(&ImageProcessing::blackAndWhite, rgb(0, 255, 0)), rgb(182, 182, 182));
    EXPECT_EQ(presetOf(&ImageProcessing::blackAndWhite, rgb(0, 0, 255)), rgb(18, 18, 18));
}

TEST(ColorPresetsTest, PopsStretchOnlyTheirChannels) {
    // 1.5·v − 64: 100 → 86, 200 → 236.
    const std::uint32_t pixel = rgb(100, 200, 100);
    struct Case {
        Preset preset;
        std::uint32_t expected;
    };
    // The stretch pivots on 128, so 100 falls while 200 rises. Note that popPurple stretches green
    // and blue and leaves red alone.
    const Case cases[] = {
        {&ImageProcessing::popRed, rgb(86, 200, 100)},    {&ImageProcessing::popGreen, rgb(100, 236, 100)},
        {&ImageProcessing::popBlue, rgb(100, 200, 86)},   {&ImageProcessing::popYellow, rgb(86, 236, 100)},
        {&ImageProcessing::popPurple, rgb(100, 236, 86)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(presetOf(c.preset, pixel), c.expected);
}

TEST(ColorPresetsTest, SaturationPresetsMoveColoursFromAndTowardsGrey) {
    // Luminance of (200, 100, 50) is 117.66; low keeps 0.4 of each distance, high 1.35.
    EXPECT_EQ(presetOf(&ImageProcessing::lowSaturation, rgb(200, 100, 50)), rgb(151, 111, 91));
    // Red is 117.66 + 1.35 × 82.34 = 228.8, green 117.66 − 1.35 × 17.66 = 93.8 and blue 117.66 −
    // 1.35 × 67.66 = 26.3.
    EXPECT_EQ(presetOf(&ImageProcessing::highSaturation, rgb(200, 100, 50)), rgb(229, 94, 26));
}

TEST(ColorPresetsTest, AlphaPassesUnchanged) {
    EXPECT_EQ(alpha(presetOf(&ImageProcessing::highContrast, argb(77, 10, 20, 30))), 77);
}

TEST(ColorPresetsTest, OneBitmapAsTargetAndSourceGivesTheSameAsTwo) {
    const auto source = numbered(9, 7);
    raster::BitmapData separate(9, 7);
    ImageProcessing::highSaturation(separate, source);
    auto same = source;
    // Saturation mixes all three channels into each result, so the old pixel must be read whole
    // before any of it is overwritten.
    ImageProcessing::highSaturation(same, same);
    EXPECT_EQ(pixelsOf(same), pixelsOf(separate));
}

TEST(SepiaTest, EffectsPanelValuesTintBlackAndKeepWhite) {
    auto bitmap = bitmapOf(2, 1, {rgb(0, 0, 0), rgb(255, 255, 255)});
    ImageProcessing::sepia(bitmap, 30);
    EXPECT_EQ(bitmap.getPixel(0, 0), rgb(30, 20, 0));
    // Red and green would pass 255 once their offsets are added, so white survives through
    // clamping.
    EXPECT_EQ(bitmap.getPixel(1, 0), rgb(255, 255, 255));
}

TEST(SepiaTest, WeightScalesTheGreyLevel) {
    // Each row weighs 3·w + 0.01 in all: 0.5 brightens grey 100 to 151 before the offsets.
    auto bitmap = flat(1, 1, rgb(100, 100, 100));
    ImageProcessing::sepia(bitmap, 0, 0.5, 0);
    EXPECT_EQ(bitmap.getPixel(0, 0), rgb(151, 151, 151));
}

} // namespace
