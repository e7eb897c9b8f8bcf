/*
 * Replays recorded editing steps on a picture and compares the result pixel by pixel with what the
 * tools give when called directly with the same settings. Both routes start from the same bitmap,
 * so the replay has to return a new picture and leave the given one alone. Effects and lists of
 * steps depend on their order, so separate tests run whole sequences and check that a different
 * path to the same effects shows in the pixels.
 */
#include "picture/recipe/Replay.h"
#include "picture/recipe/RecipeFixtures.h"
#include "picture/tools/BlemishRemoval.h"
#include "picture/tools/BrightnessContrast.h"
#include "picture/tools/ColorChannels.h"
#include "picture/tools/Crop.h"
#include "picture/tools/EffectStack.h"
#include "picture/tools/ImportScaling.h"
#include "picture/tools/RedEyeCorrection.h"
#include "picture/tools/RotationSteps.h"
#include "picture/tools/SaturationHue.h"
#include "picture/tools/SepiaTone.h"
#include "picture/tools/Sharpness.h"
#include "picture/tools/VignetteTone.h"
#include "picture/tools/VintageTone.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace recipe;
using namespace recipe_fixtures;
using fixtures::pixelsOf;
using raster::BitmapData;
using raster::BitmapPtr;

// What the dialog hands over, written out from the tool calls it makes on its working copy.
using DialogOutcome = std::function<BitmapPtr(const BitmapPtr& source)>;

// Many tools read the source while they write the working copy, so the two must be separate
// bitmaps; only the clone is handed to write.
BitmapPtr targetFromSource(const BitmapPtr& source, const std::function<void(BitmapData&)>& write) {
    BitmapPtr working = source->clone();
    write(*working);
    return working;
}

// A mark is left, top, width and height: 14.5 + 13 / 2 = 21 and 13.25 + 13 / 2 = 19.75 put the
// first circle over the eye at (20, 20). Both mark lists must stay above DIALOG_CASES, which
// copies them while it is initialised.
const std::vector<utils::CircleMark> EYE_MARKS{{14.5, 13.25, 13, 13}, {84, 44, 12, 12}};
const std::vector<utils::CircleMark> SPOT_MARKS{{50, 20, 20, 20}, {52.5, 25, 11, 11}};

// One step beside the direct tool calls that must give the same picture. The name becomes part of
// the test's name, so it has to be unique and free of spaces.
struct DialogCase {
    const char* name;
    Step step;
    DialogOutcome dialog;
};

void PrintTo(const DialogCase& c, std::ostream* os) {
    *os << c.name;
}

const DialogCase DIALOG_CASES[] = {
    {"ImportSharpening", ImportSharpeningStep{3.7546},
     [](const BitmapPtr& s) {
         return targetFromSource(s, [](BitmapData& w) { tools::ImportScaling::sharpen(w, 3.7546); });
     }},
    {"Effects", EffectsStep{{{"B & W", true}, {"Emboss", true}, {"B & W", false}}},
     [](const BitmapPtr& s) {
         tools::EffectStack stack(s, s->clone());
         stack.setEffect("B & W", true);
         stack.setEffect("Emboss", true);
         // B & W is taken away from beneath Emboss, so going back one picture is not enough and
         // the stack has to recompute from the photo.
         stack.setEffect("B & W", false);
         return stack.working();
     }},
    {"Crop", CropStep{{13, 7, 61, 45}, 120, 80},
     [](const BitmapPtr& s) { return tools::Crop::crop(*s, 13, 7, 61, 45); }},
    {"Rotation", RotationStep{{RotationAction::Flip, RotationAction::RotateRight, RotationAction::Mirror}},
     [](const BitmapPtr& s) {
         // One quarter turn among the three makes the result 80 × 120, which the size checks of
         // the test then cover.
         tools::RotationSteps steps(s);
         steps.flip();
         steps.rotateRight();
         steps.mirror();
         return steps.working();
     }},
    {"BrightnessAndContrast", BrightnessStep{0.8, 0.3},
     [](const BitmapPtr& s) {
         return targetFromSource(s, [&](BitmapData& w) {
             tools::BrightnessContrast::apply(w, *s, tools::BrightnessContrast::brightnessAt(0.8),
                                              tools::BrightnessContrast::contrastAt(0.3));
         });
     }},
    {"ContrastOnly", BrightnessStep{std::nullopt, 0.7},
     [](const BitmapPtr& s) {
         return targetFromSource(s, [&](BitmapData& w) {
             // nullopt stands for a slider that never moved and has to reach the tool as such, not
             // as the value of some resting position.
             tools::BrightnessContrast::apply(w, *s, std::nullopt,
                                              tools::BrightnessContrast::contrastAt(0.7));
         });
     }},
    {"SaturationAndHue", ColorStep{0.2, 0.6},
     [](const BitmapPtr& s) {
         return targetFromSource(s, [&](BitmapData& w) {
             tools::SaturationHue::apply(w, *s, tools::SaturationHue::saturationAt(0.2),
                                         tools::SaturationHue::hueAt(0.6));
         });
     }},
    {"HueOnly", ColorStep{std::nullopt, 0.25},
     [](const BitmapPtr& s) {
         return targetFromSource(s, [&](BitmapData& w) {
             tools::SaturationHue::apply(w, *s, std::nullopt, tools::SaturationHue::hueAt(0.25));
         });
     }},
    {"RedEye", RedEyeStep{EYE_MARKS},
     [](const BitmapPtr& s) {
         const BitmapPtr mask = tools::RedEyeCorrection::renderMask(s->width(), s->height(), EYE_MARKS);
         return tools::RedEyeCorrection::correct(*s, *mask);
     }},
    {"Blemish", BlemishStep{SPOT_MARKS},
     [](const BitmapPtr& s) {
         return targetFromSource(s, [](BitmapData& w) { tools::BlemishRemoval::apply(w, SPOT_MARKS); });
     }},
    {"Sharpen", SharpnessStep{0.8, 300, 200},
     [](const BitmapPtr& s) {
         // The step keeps the slider as 0.8 but the tool takes 80, so the replay has to multiply
         // by 100.
         return targetFromSource(s, [&](BitmapData& w) { tools::Sharpness::apply(w, *s, 80, 300, 200); });
     }},
    {"Blur", SharpnessStep{0.2, 30, 20},
     [](const BitmapPtr& s) {
         return targetFromSource(s, [&](BitmapData& w) { tools::Sharpness::apply(w, *s, 20, 30, 20); });
     }},
    {"Vintage", VintageStep{0.6, 0.3, 0.5, 0x1234},
     [](const BitmapPtr& s) {
         return targetFromSource(
             s, [&](BitmapData& w) { tools::VintageTone(0x1234).apply(w, *s, 0.6, 0.3, 0.5); });
     }},
    {"Vignette", VignetteStep{0, 0.5, 0.9},
     [](const BitmapPtr& s) {
         return targetFromSource(s, [&](BitmapData& w) { tools::VignetteTone::apply(w, *s, 0, 0.5, 0.9); });
     }},
    {"Sepia", SepiaStep{0.9, 0.2, 0.4},
     [](const BitmapPtr& s) {
         return targetFromSource(s, [&](BitmapData& w) { tools::SepiaTone::apply(w, *s, 0.9, 0.2, 0.4); });
     }},
    {"Channels",
     ChannelsStep{{false, true, false, false, true, false, true, false, true, true, false, false}},
     [](const BitmapPtr& s) {
         return targetFromSource(s, [&](BitmapData& w) {
             const auto masks = tools::ColorChannels::masksOf(
                 {false, true, false, false, true, false, true, false, true, true, false, false});
             tools::ColorChannels::apply(w, *s, masks[0], masks[1], masks[2]);
         });
     }},
};

class ReplayAtScaleOne : public testing::TestWithParam<DialogCase> {};

TEST_P(ReplayAtScaleOne, GivesTheDialogsOutcomeByteForByte) {
    const BitmapPtr source = photo();
    // Taken before either route runs, so that the last check can tell whether the replay wrote
    // into the shared source.
    const std::vector<std::uint32_t> before = pixelsOf(*source);
    const BitmapPtr replayed = Replay::apply(GetParam().step, source, Scale{1, 1});
    const BitmapPtr expected = GetParam().dialog(source);

    // The sizes are checked first because pixel lists can agree in length and not in shape: 61 ×
    // 45 and 45 × 61 hold equally many.
    ASSERT_EQ(replayed->width(), expected->width());
    ASSERT_EQ(replayed->height(), expected->height());
    EXPECT_EQ(replayed->transparent(), expected->transparent());
    EXPECT_EQ(pixelsOf(*replayed), pixelsOf(*expected));
    // A row whose step changes nothing would prove nothing.
    EXPECT_NE(pixelsOf(*replayed), before);
    EXPECT_EQ(pixelsOf(*source), before) << "the replay wrote the picture it was given";
}

INSTANTIATE_TEST_SUITE_P(EveryStepKind, ReplayAtScaleOne, testing::ValuesIn(DIALOG_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// A dialog whose sliders never moved never previews: its outcome is the untouched copy.
TEST(ReplayTest, SlidersThatNeverMovedLeaveThePictureAsItWas) {
    const BitmapPtr source = photo();
    for (const Step& step : {Step{BrightnessStep{}}, Step{ColorStep{}}, Step{EffectsStep{}},
                             Step{RotationStep{}}, Step{RedEyeStep{}}, Step{BlemishStep{}}}) {
        const BitmapPtr replayed = Replay::apply(step, source);
        // This compares pointers: even a step that changes nothing has to return a new bitmap, so
        // that writing to the result cannot reach the source.
        EXPECT_NE(replayed, source) << toolId(step);
        EXPECT_EQ(pixelsOf(*replayed), pixelsOf(*source)) << toolId(step);
    }
}

struct EffectsPath {
    const char* name;
    std::vector<EffectToggle> toggles;
};

void PrintTo(const EffectsPath& c, std::ostream* os) {
    *os << c.name;
}

// Each path reaches the panel's three ways of changing the picture: on top, back from the stack,
// and recomputed from the photo.
const EffectsPath EFFECTS_PATHS[] = {
    {"UncheckAnOlderOne", {{"Red Pop", true}, {"Negative", true}, {"Red Pop", false}}},
    {"UncheckTheLatestOne", {{"Red Pop", true}, {"Negative", true}, {"Negative", false}}},
    {"CheckAgainAfterARecomputation",
     {{"Sepia", true}, {"High Contrast", true}, {"Sepia", false}, {"Low Saturation", true}}},
    {"ColourEffectsOnTopOfEachOther",
     {{"Low Saturation", true}, {"High Saturation", true}, {"Super Rich", true}}},
};

class EffectsPathReplay : public testing::TestWithParam<EffectsPath> {};

TEST_P(EffectsPathReplay, GivesWhatThePanelShowedAfterTheSameTaps) {
    const BitmapPtr source = photo();
    tools::EffectStack panel(source, source->clone());
    for (const EffectToggle& toggle : GetParam().toggles)
        panel.setEffect(toggle.effect, toggle.on);

    const BitmapPtr replayed = Replay::apply(EffectsStep{GetParam().toggles}, source);
    EXPECT_EQ(pixelsOf(*replayed), pixelsOf(*panel.working()));
}

INSTANTIATE_TEST_SUITE_P(Paths, EffectsPathReplay, testing::ValuesIn(EFFECTS_PATHS),
                         [](const auto& info) { return std::string(info.param.name); });

// Both recipes end with Low Saturation and Red Pop switched on. In the second, switching Negative
// off makes the stack recompute from the photo, which gives other pixels than layering. An
// EffectsStep therefore has to record the taps in order; the final set of effects is not enough.
TEST(ReplayTest, TheSameEffectsByAnotherPathGiveAnotherPicture) {
    const BitmapPtr source = photo();
    const BitmapPtr layered =
        Replay::apply(EffectsStep{{{"Low Saturation", true}, {"Red Pop", true}}}, source);
    const BitmapPtr recomputed = Replay::apply(
        EffectsStep{{{"Negative", true}, {"Low Saturation", true}, {"Red Pop", true}, {"Negative", false}}},
        source);
    EXPECT_NE(pixelsOf(*layered), pixelsOf(*recomputed));
}

// A history is the dialogs' outcomes one on another; its recipe replays to the last of them.
TEST(ReplayTest, AListOfStepsReplaysToTheLastOutcomeOfTheirDialogs) {
    const BitmapPtr source = photo();
    // The eye marks refer to the whole 120 × 80 picture, so they must come before the crop, which
    // moves the eye at (20, 20) to (10, 15).
    const std::vector<Step> steps{ImportSharpeningStep{2}, RedEyeStep{EYE_MARKS},
                                  CropStep{{10, 5, 100, 70}, 120, 80},
                                  RotationStep{{RotationAction::RotateLeft}}, SepiaStep{}};

    BitmapPtr expected = source->clone();
    tools::ImportScaling::sharpen(*expected, 2);
    expected = tools::RedEyeCorrection::correct(
        *expected, *tools::RedEyeCorrection::renderMask(expected->width(), expected->height(), EYE_MARKS));
    expected = tools::Crop::crop(*expected, 10, 5, 100, 70);
    tools::RotationSteps turn(expected);
    turn.rotateLeft();
    expected = turn.working();
    // SepiaTone reads one picture and writes another, hence the clone. The match also requires
    // SepiaStep{} to carry the tool's own defaults.
    const BitmapPtr sepia = expected->clone();
    tools::SepiaTone::apply(*sepia, *expected, tools::SepiaTone::DEFAULT_COLOR,
                            tools::SepiaTone::DEFAULT_CONTRAST, tools::SepiaTone::DEFAULT_OFFSET);

    const BitmapPtr replayed = Replay::apply(steps, source);
    // The crop leaves 100 × 70 and the left turn makes it 70 × 100.
    ASSERT_EQ(replayed->width(), 70);
    EXPECT_EQ(pixelsOf(*replayed), pixelsOf(*sepia));
}

TEST(ReplayTest, NoStepsGiveACopy) {
    const BitmapPtr source = photo();
    // The scale says how much larger the picture is than the one the steps were recorded on. It
    // resizes nothing, so without steps the size and the pixels stay as they were.
    const BitmapPtr replayed = Replay::apply(std::vector<Step>{}, source, Scale::uniform(2));
    EXPECT_NE(replayed, source);
    EXPECT_EQ(pixelsOf(*replayed), pixelsOf(*source));
}

} // namespace
