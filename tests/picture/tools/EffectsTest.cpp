/*
 * Compares two routes to a picture with several effects. Checking an effect lays it on the picture
 * as it stands and keeps the earlier picture on a stack; unchecking restores from that stack or
 * recomputes from the source in a fixed order. The two routes can differ in layering, strength and
 * clamping, and the tests state where. Expected pictures are built directly with the image
 * library, on small gradients or, where an effect needs room, on a large noise picture.
 */
#include "picture/tools/Effects.h"
#include "picture/tools/EffectStack.h"
#include "picture/utils/ImageProcessing.h"
#include "support/PixelHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <utility>

namespace {

using namespace fixtures;
using tools::Effects;
using tools::EffectStack;
using utils::ImageProcessing;

// Red runs from 200 down to 100, green from 60 up to 150 and blue from 40 up to 90, so nothing
// clips. Red and blue never meet at a whole x, so no pixel starts out grey and the grey check
// can't pass by accident.
raster::BitmapPtr photo() {
    auto bitmap = std::make_shared<raster::BitmapData>(6, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            bitmap->setPixel(x, y, rgb(200 - 20 * x, 60 + 30 * y, 40 + 10 * x));
    return bitmap;
}

// The order of the members matters: they are initialised as declared, the working copy is cloned
// from the source, and the stack takes both. Moving the stack up would hand it pointers that are
// not set yet.
struct Panel {
    raster::BitmapPtr source = photo();
    raster::BitmapPtr working = source->clone();
    EffectStack stack{source, working};

    std::vector<std::uint32_t> shown() const { return pixelsOf(*working); }
};

// Starts from a fresh target, so the result depends on the source and the selection alone and can
// serve as a reference for what a stack shows.
std::vector<std::uint32_t> fullRecomputation(const raster::BitmapData& source, const Effects::Selection& on) {
    raster::BitmapData target(source.width(), source.height());
    Effects::recompute(target, source, on);
    return pixelsOf(target);
}

bool isGrey(const std::vector<std::uint32_t>& pixels) {
    return std::all_of(pixels.begin(), pixels.end(),
                       [](std::uint32_t p) { return red(p) == green(p) && green(p) == blue(p); });
}

TEST(EffectStackTest, UncheckingTheLatestEffectRestoresThePictureFromTheStack) {
    Panel panel;
    panel.stack.setEffect("B & W", true);
    const auto blackAndWhite = panel.shown();
    panel.stack.setEffect("Negative", true);
    // Without this check the restored picture could match merely because the second effect had
    // changed nothing.
    EXPECT_NE(panel.shown(), blackAndWhite);
    panel.stack.setEffect("Negative", false);
    EXPECT_EQ(panel.shown(), blackAndWhite);
    // Two effects were checked and one was taken back, so the picture from before "B & W" is still
    // there to return to.
    EXPECT_EQ(panel.stack.depth(), 1u);
}

TEST(EffectStackTest, UncheckingAnOlderEffectRecomputesFromTheSource) {
    Panel panel;
    panel.stack.setEffect("B & W", true);
    panel.stack.setEffect("Negative", true);
    // The picture saved before "Negative" already contains "B & W", so it can't be used. The
    // result has to be built again from the untouched source with "Negative" alone.
    panel.stack.setEffect("B & W", false);
    auto negative = *panel.source;
    ImageProcessing::invert(negative);
    EXPECT_EQ(panel.shown(), pixelsOf(negative));
    // The saved pictures belong to a selection that no longer holds, so a recomputation leaves
    // none behind.
    EXPECT_EQ(panel.stack.depth(), 0u);
}

TEST(EffectStackTest, TheFullRecomputationLayersInItsOwnOrder) {
    Panel panel;
    panel.stack.setEffect("Negative", true);
    panel.stack.setEffect("Sepia", true);
    panel.stack.setEffect("B & W", true);
    EXPECT_TRUE(isGrey(panel.shown())); // saturation 0 came last
    // "Negative" is the oldest of the three, so this recomputes. Checked in turn, "Sepia" came
    // before "B & W" and the result was grey; the recomputation swaps them.
    panel.stack.setEffect("Negative", false);
    // Now "B & W" acts first and "Sepia" tints its result.
    EXPECT_FALSE(isGrey(panel.shown()));
    EXPECT_EQ(panel.shown(), fullRecomputation(*panel.source, {"B & W", "Sepia"}));
    // The same picture is built a second time from library calls, so that the order is proved
    // without relying on the recomputation itself.
    auto expected = *panel.source;
    ImageProcessing::blackAndWhite(expected, expected);
    ImageProcessing::sepia(expected, 30);
    EXPECT_EQ(panel.shown(), pixelsOf(expected));
}

TEST(EffectStackTest, UncheckingWithAnEmptyStackRecomputes) {
    Panel panel;
    panel.stack.setEffect("High Contrast", true);
    panel.stack.setEffect("High Saturation", true);
    // This recomputation empties the stack while "High Saturation" is still checked.
    panel.stack.setEffect("High Contrast", false);
    auto expected = *panel.source;
    ImageProcessing::highSaturation(expected, expected);
    EXPECT_EQ(panel.shown(), pixelsOf(expected));
    // It is the latest effect, but no saved picture is left for it, so the way back leads through
    // the source again. With nothing selected that must give exactly the source.
    panel.stack.setEffect("High Saturation", false);
    EXPECT_EQ(panel.shown(), pixelsOf(*panel.source));
    EXPECT_TRUE(panel.stack.appliedEffects().empty());
}

TEST(EffectStackTest, TheWorkingCopyObjectIsChangedInPlace) {
    Panel panel;
    const raster::BitmapData* shownObject = panel.working.get();
    panel.stack.setEffect("Vignette", true);
    panel.stack.setEffect("Emboss", true);
    panel.stack.setEffect("Vignette", false);
    // Others may hold this pointer to show the picture, so both laying on top and recomputing have
    // to write into the same object rather than replace it.
    EXPECT_EQ(panel.stack.working().get(), shownObject);
}

TEST(EffectsTest, LowSaturationIsWeakerOnTopThanInARecomputation) {
    const auto source = photo();
    raster::BitmapData onTop(6, 4);
    // The target does not hold the photo yet, so a match also shows that the effect reads its
    // input from the third argument.
    Effects::applyOnTop("Low Saturation", onTop, *source);
    auto point4 = *source;
    ImageProcessing::lowSaturation(point4, point4);
    EXPECT_EQ(pixelsOf(onTop), pixelsOf(point4));

    const auto thumbnail = Effects::thumbnail(*source, "Low Saturation");
    // The thumbnail goes by the stronger value: 88.33 + 0.5 * (200 - 88.33) = 144.17, stored as
    // 144. Green 60 and blue 40 move to 74 and 64 in the same way.
    EXPECT_NE(pixelsOf(*thumbnail), pixelsOf(point4));
    // 0.5 of the distance from grey: the first pixel (200, 60, 40) has luminance 88.33.
    EXPECT_EQ(thumbnail->getPixel(0, 0), rgb(144, 74, 64));
}

TEST(EffectsTest, CheckingClampsAfterEachColourEffectAndARecomputationOnlyOnce) {
    // "High Contrast" takes (250, 100, 20) to (286.5, 91.5, −12.5); "High Saturation" then mixes
    // the channels, so it matters whether they were clamped to (255, 91, 0) in between.
    const auto source = flat(1, 1, rgb(250, 100, 20));
    raster::BitmapData stepwise(1, 1);
    Effects::applyOnTop("High Contrast", stepwise, source);
    // The second effect needs the picture as it was before it, kept apart from the one being
    // written, hence the copy.
    const auto previous = stepwise;
    Effects::applyOnTop("High Saturation", stepwise, previous);
    // Red ends at 255 and blue at 0 on both routes, so only green tells them apart: 81 when
    // clamped in between, 80 when the unclamped values are carried on.
    EXPECT_EQ(stepwise.getPixel(0, 0), rgb(255, 81, 0));
    EXPECT_EQ(fullRecomputation(source, {"High Contrast", "High Saturation"})[0], rgb(255, 80, 0));
}

TEST(EffectsTest, EveryLabelHasAnEffectAndUnknownLabelsDoNothing) {
    const auto source = photo();
    for (std::string_view label : Effects::LABELS) {
        EXPECT_TRUE(Effects::isLabel(label));
        if (label == "Vignette")
            continue; // it leaves pictures this small alone
        // A label that the recomputation did not handle would give back the source and fail here
        // by name.
        EXPECT_NE(fullRecomputation(*source, {std::string(label)}), pixelsOf(*source)) << label;
    }
    EXPECT_FALSE(Effects::isLabel("Sunset"));
    // The working picture starts as a copy of the source, so equality afterwards means that the
    // unknown label wrote nothing.
    auto working = *source;
    Effects::applyOnTop("Sunset", working, *source);
    EXPECT_EQ(pixelsOf(working), pixelsOf(*source));
    EXPECT_EQ(fullRecomputation(*source, {}), pixelsOf(*source));
}

TEST(EffectsTest, ColourPresetsAreFoundByTheirLibraryNamesOnly) {
    const std::pair<std::string_view, Effects::Preset> presets[] = {
        {"blackAndWhite", &ImageProcessing::blackAndWhite},
        {"lowSaturation", &ImageProcessing::lowSaturation},
        {"highSaturation", &ImageProcessing::highSaturation},
        {"highContrast", &ImageProcessing::highContrast},
        {"popRed", &ImageProcessing::popRed},
        {"popGreen", &ImageProcessing::popGreen},
        {"popBlue", &ImageProcessing::popBlue},
        {"popYellow", &ImageProcessing::popYellow},
        {"popPurple", &ImageProcessing::popPurple},
    };
    for (const auto& [name, preset] : presets)
        EXPECT_EQ(Effects::colorPreset(name), preset) << name;
    // Labels from the panel and names in another case must not match. "sepia" is a library
    // function too, but it takes a strength instead of a second picture, so it is no preset of
    // this type.
    for (std::string_view other : {"B & W", "Deep Purple", "sepia", "", "popred"})
        EXPECT_EQ(Effects::colorPreset(other), nullptr) << other;
}

TEST(EffectsTest, TheBaseThumbnailHasAShorterSideOf60) {
    const auto portrait = Effects::baseThumbnail(raster::BitmapData(600, 1200));
    EXPECT_EQ(portrait->width(), 60);
    EXPECT_EQ(portrait->height(), 120);
    // The scale is 60 / 20 = 3, so a small photo is enlarged to 90 by 60, just as the portrait
    // above shrinks by 60 / 600.
    const auto small = Effects::baseThumbnail(raster::BitmapData(30, 20));
    EXPECT_EQ(small->width(), 90);
    EXPECT_EQ(small->height(), 60);
    // Drawn over opaque white, so a transparent photo shows white.
    EXPECT_EQ(small->getPixel(10, 10), rgb(255, 255, 255));
}

// Noise big enough for every vignette to act: its corners lie 400 pixels from the centre.
raster::BitmapData bigPhoto() {
    return *noiseBitmap(640, 480, 5, false);
}

using InPlace = std::function<void(raster::BitmapData& working, const raster::BitmapData& before)>;

// Each label's effect laid on top, written with the library's functions at their defaults.
const std::pair<std::string_view, InPlace> ON_TOP[] = {
    {"Auto-Brightness", [](auto& w, auto&) { ImageProcessing::autoBrightness(w); }},
    {"Auto-Contrast", [](auto& w, auto&) { ImageProcessing::autoContrast(w); }},
    {"Vintage Photo", [](auto& w, auto&) { ImageProcessing::vintage(w, 0.5, 0.5, 0.75); }},
    {"B & W", [](auto& w, auto& b) { ImageProcessing::blackAndWhite(w, b); }},
    {"Vignette", [](auto& w, auto&) { ImageProcessing::vignette(w, 0x000000, 0x000000, 0, 0.5, 50, 255); }},
    {"Sepia", [](auto& w, auto&) { ImageProcessing::sepia(w, 30); }},
    {"Red Pop", [](auto& w, auto& b) { ImageProcessing::popRed(w, b); }},
    {"Dark Pop", [](auto& w, auto& b) { ImageProcessing::popPurple(w, b); }},
    {"Deep Purple", [](auto& w, auto& b) { ImageProcessing::popGreen(w, b); }},
    {"Green Tint", [](auto& w, auto& b) { ImageProcessing::popBlue(w, b); }},
    {"Super Rich", [](auto& w, auto& b) { ImageProcessing::popYellow(w, b); }},
    {"High Contrast", [](auto& w, auto& b) { ImageProcessing::highContrast(w, b); }},
    {"Low Saturation", [](auto& w, auto& b) { ImageProcessing::lowSaturation(w, b); }},
    {"High Saturation", [](auto& w, auto& b) { ImageProcessing::highSaturation(w, b); }},
    {"Negative", [](auto& w, auto&) { ImageProcessing::invert(w); }},
    {"Emboss", [](auto& w, auto&) { ImageProcessing::emboss(w); }},
};

// Serves both kinds of row: effects that change the working picture in place find a copy of the
// source there, and those that read the earlier picture get the source itself. Returning a new
// picture lets calls be nested to layer effects.
raster::BitmapData laidOn(const raster::BitmapData& source, const InPlace& effect) {
    raster::BitmapData working = source;
    effect(working, source);
    return working;
}

TEST(EffectsTest, EachLabelLaysItsOwnEffectOnTopAtItsDefaults) {
    const raster::BitmapData source = bigPhoto();
    // A label added to the panel without a row in the table stops the test here.
    ASSERT_EQ(std::size(ON_TOP), Effects::LABELS.size());
    for (const auto& [label, effect] : ON_TOP) {
        raster::BitmapData working = source;
        Effects::applyOnTop(label, working, source);
        // The expected picture must differ from the source, or an effect that did nothing on
        // either side would pass.
        const raster::BitmapData expected = laidOn(source, effect);
        EXPECT_FALSE(samePixels(expected, source)) << label << " must change the photo";
        EXPECT_TRUE(samePixels(working, expected)) << label;
    }
}

TEST(EffectsTest, ARecomputationLaysThePictureEffectsInTheirFixedOrder) {
    const auto effect = [](std::string_view label) {
        return std::find_if(std::begin(ON_TOP), std::end(ON_TOP),
                            [&](const auto& row) { return row.first == label; })
            ->second;
    };
    // Each pair in the order a recomputation lays them, whatever the order of checking.
    const std::pair<std::string, std::string> pairs[] = {
        {"Negative", "Sepia"}, {"Vintage Photo", "Vignette"}, {"Emboss", "Auto-Brightness"}};
    const raster::BitmapData source = bigPhoto();
    for (const auto& [first, second] : pairs) {
        const raster::BitmapData inOrder = laidOn(laidOn(source, effect(first)), effect(second));
        const raster::BitmapData reversed = laidOn(laidOn(source, effect(second)), effect(first));
        // If both orders gave the same pixels, the comparison below would prove nothing about the
        // order.
        ASSERT_FALSE(samePixels(inOrder, reversed)) << first << ", " << second << ": the photo must tell";
        // The selection names the second effect first, so following the order given would produce
        // the reversed picture and fail.
        EXPECT_TRUE(fullRecomputation(source, {second, first}) == pixelsOf(inOrder))
            << first << ", " << second;
    }
}

TEST(EffectsTest, VintagesVignetteRisesFromRatio92To135AtHalfItsStrength) {
    // Age 0 leaves the colours and grain 0 the texture, so only the vignette step acts.
    const raster::BitmapData source = bigPhoto();
    raster::BitmapData vintage = source;
    ImageProcessing::vintage(vintage, 0, 0.8, 0);
    raster::BitmapData vignette = source;
    // Strength 0.4 is half of the 0.8 passed to the vintage effect above.
    ImageProcessing::vignette(vignette, 0x000000, 0x000000, 0, 0.4, 92, 135);
    EXPECT_FALSE(samePixels(vignette, source));
    EXPECT_TRUE(samePixels(vintage, vignette));
}

} // namespace
