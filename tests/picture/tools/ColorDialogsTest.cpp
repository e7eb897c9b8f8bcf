/*
 * Pins down the arithmetic of three colour dialogs on tiny pictures: slider positions become
 * parameters, and parameters are applied from a source to a separate target. One-pixel pictures
 * with known colours show the order in which two adjustments act, while the numbered pictures show
 * that neutral or unset values leave the pixels alone.
 */
#include "picture/tools/BrightnessContrast.h"
#include "picture/tools/ColorChannels.h"
#include "picture/tools/SaturationHue.h"
#include "support/PixelHelpers.h"

#include <gtest/gtest.h>

namespace {

using namespace fixtures;
using tools::BrightnessContrast;
using tools::ColorChannels;
using tools::SaturationHue;

TEST(BrightnessContrastTest, SliderPositionsMapToLevelsTruncatedTowardZero) {
    EXPECT_EQ(BrightnessContrast::brightnessAt(0), -50);
    // The brightness values fit -50 + 125 * position. Position 0.3 gives -12.5, which becomes -12
    // where rounding down would give -13; 0.7 gives 37.5 and becomes 37.
    EXPECT_EQ(BrightnessContrast::brightnessAt(0.3), -12);
    EXPECT_EQ(BrightnessContrast::brightnessAt(0.7), 37);
    EXPECT_EQ(BrightnessContrast::brightnessAt(1), 75);
    EXPECT_DOUBLE_EQ(BrightnessContrast::contrastAt(0.75), 0.5);
}

TEST(BrightnessContrastTest, ContrastActsBeforeBrightness) {
    // Contrast 1 doubles the distance from 128, then 10 is added: 100 → 72 → 82 (the other
    // order would give 92).
    const auto source = flat(1, 1, rgb(100, 100, 100));
    raster::BitmapData target(1, 1);
    BrightnessContrast::apply(target, source, 10, 1);
    EXPECT_EQ(target.getPixel(0, 0), rgb(82, 82, 82));
}

TEST(BrightnessContrastTest, UnsetParametersAddNothing) {
    const auto source = numbered(6, 4);
    raster::BitmapData target(6, 4);
    BrightnessContrast::apply(target, source, std::nullopt, std::nullopt);
    EXPECT_EQ(pixelsOf(target), pixelsOf(source));

    const auto grey = flat(1, 1, rgb(100, 100, 100));
    // With only the brightness unset, contrast still acts alone: 128 + 2 * (100 - 128) = 72.
    BrightnessContrast::apply(target, grey, std::nullopt, 1);
    EXPECT_EQ(target.getPixel(0, 0), rgb(72, 72, 72));
}

TEST(SaturationHueTest, NeutralPositionsGiveTheIdentity) {
    const auto source = numbered(6, 4);
    raster::BitmapData target(6, 4);
    // Both ends of the hue slider must leave the picture as it was, whereas saturation is neutral
    // in the middle.
    for (double position : {0.0, 1.0}) {
        SaturationHue::apply(target, source, std::nullopt, SaturationHue::hueAt(position));
        EXPECT_EQ(pixelsOf(target), pixelsOf(source)) << "hue at " << position;
    }
    SaturationHue::apply(target, source, SaturationHue::saturationAt(0.5), std::nullopt);
    EXPECT_EQ(pixelsOf(target), pixelsOf(source));
}

TEST(SaturationHueTest, SaturationActsBeforeHue) {
    // Saturation 0 first makes grey, which no hue turn changes.
    const auto source = flat(1, 1, rgb(255, 0, 0));
    raster::BitmapData target(1, 1);
    // The expected 54 is red's share of luminance, about 0.21 of 255.
    SaturationHue::apply(target, source, 0, 90);
    EXPECT_EQ(target.getPixel(0, 0), rgb(54, 54, 54));
}

TEST(ColorChannelsTest, TheStartingGridIsTheIdentity) {
    std::array<bool, 12> toggles{};
    // The toggles form three rows of four, one row per output, and the column gives the bit. Index
    // 5 is row 1, column 1, so it sets bit 2 in the second mask. Index 11 is row 2, column 3, and
    // adds 8 to the 4 already in the third.
    toggles[0] = toggles[5] = toggles[10] = true;
    EXPECT_EQ(ColorChannels::masksOf(toggles), (std::array{1, 2, 4}));
    toggles[1] = toggles[11] = true;
    toggles[5] = false;
    EXPECT_EQ(ColorChannels::masksOf(toggles), (std::array{3, 0, 12}));
}

TEST(ColorChannelsTest, OutputsSumTheirSourcesAndThePhotoStaysOpaque) {
    const auto source = bitmapOf(2, 1, {rgb(200, 100, 30), argb(40, 10, 20, 30)});
    raster::BitmapData target(2, 1);
    // Red takes red and green, 200 + 100, held at 255; green has no source and becomes 0; blue
    // keeps its own 30.
    ColorChannels::apply(target, source, 1 | 2, 0, 4);
    EXPECT_EQ(target.getPixel(0, 0), rgb(255, 0, 30));
    // Alpha takes all four sources: 10 + 20 + 30 + 40.
    EXPECT_EQ(target.getPixel(1, 0), argb(100, 30, 0, 30));
}

} // namespace
