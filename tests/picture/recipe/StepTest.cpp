/*
 * Checks a recipe's steps by their tool ids: one default step per kind is listed, and the ids show
 * whether kinds stay distinct and which ones survive the filter for looks. The last test replays
 * rotation paths in the dialog's own class, so that a stored step and the dialog agree on the
 * quarter turns.
 */
#include "picture/recipe/Step.h"
#include "picture/recipe/ToolIds.h"
#include "picture/tools/RotationSteps.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace recipe;

std::vector<Step> oneOfEachKind() {
    return {ImportSharpeningStep{}, EffectsStep{}, CropStep{},     RotationStep{},
            BrightnessStep{},       ColorStep{},   RedEyeStep{},   BlemishStep{},
            SharpnessStep{},        VintageStep{}, VignetteStep{}, SepiaStep{},
            ChannelsStep{}};
}

TEST(StepTest, EveryKindHasAToolIdOfItsOwn) {
    const std::vector<Step> steps = oneOfEachKind();
    // A kind added to the variant but not to the list stops the test here, before the set, which
    // drops duplicates, is compared with the list.
    ASSERT_EQ(steps.size(), std::variant_size_v<Step>);
    std::set<std::string_view> ids;
    for (const Step& step : steps)
        ids.insert(toolId(step));
    EXPECT_EQ(ids.size(), steps.size());
    EXPECT_EQ(toolId(SharpnessStep{}), ToolIds::SHARPNESS_BLUR);
}

TEST(StepTest, LooksLeaveOutCropsTurnsAndMarksAndKeepTheOrder) {
    std::vector<std::string_view> kept;
    for (const Step& step : looksOnly(oneOfEachKind()))
        kept.push_back(toolId(step));
    EXPECT_EQ(kept, (std::vector<std::string_view>{
                        ToolIds::IMPORT_SHARPENING, ToolIds::EFFECTS, ToolIds::BRIGHTNESS, ToolIds::COLOR,
                        ToolIds::SHARPNESS_BLUR, ToolIds::VINTAGE, ToolIds::ADV_VIGNETTE, ToolIds::ADV_SEPIA,
                        ToolIds::CHANNELS}));
}

TEST(StepTest, QuarterTurnsCountAsTheRotationDialogCountsThem) {
    using enum RotationAction;
    const std::vector<RotationAction> paths[] = {
        {},
        {RotateLeft},
        {RotateRight, Flip, RotateRight},
        {RotateLeft, RotateLeft, RotateLeft, RotateLeft, Mirror},
        {RotateRight, RotateLeft, RotateRight, RotateRight, RotateRight},
    };
    // Flips and mirrors are not replayed, so they must not change the step's count. Right, flip,
    // right gives 2; a single left gives 3; four lefts and a mirror give 0.
    for (const std::vector<RotationAction>& actions : paths) {
        tools::RotationSteps dialog(std::make_shared<raster::BitmapData>(1, 1));
        for (RotationAction action : actions) {
            if (action == RotateLeft)
                dialog.rotateLeft();
            if (action == RotateRight)
                dialog.rotateRight();
        }
        EXPECT_EQ(RotationStep{actions}.quarterTurns(), dialog.rotateCount());
    }
}

} // namespace
