/*
 * Answers three questions about recorded steps from their data alone: the id a step is recorded
 * under, whether it suits another photo, and how far its rotation actions turn the picture. The
 * first two depend only on which alternative the variant holds. The list filter uses the look test
 * as its predicate.
 */
#include "picture/recipe/Step.h"

#include "picture/recipe/ToolIds.h"

#include <algorithm>

namespace recipe {

namespace {

template <typename... Callables> struct Overloaded : Callables... { using Callables::operator()...; };
// Clang 14 deduces no aggregate's template arguments by itself.
template <typename... Callables> Overloaded(Callables...) -> Overloaded<Callables...>;

} // namespace

int RotationStep::quarterTurns() const {
    // Flips and mirrors leave the count alone. A left turn adds 3 instead of subtracting 1, so the
    // count stays in 0..3: left from 0 gives 3, and a right after it gives 0.
    int turns = 0;
    for (RotationAction action : actions) {
        if (action == RotationAction::RotateRight)
            turns = (turns + 1) % 4;
        else if (action == RotationAction::RotateLeft)
            turns = (turns + 3) % 4;
    }
    return turns;
}

std::string_view toolId(const Step& step) {
    // There is no catch-all case, so a new step kind does not compile until it is given an id
    // here.
    return std::visit(Overloaded{
                          [](const ImportSharpeningStep&) { return ToolIds::IMPORT_SHARPENING; },
                          [](const EffectsStep&) { return ToolIds::EFFECTS; },
                          [](const CropStep&) { return ToolIds::CROP; },
                          [](const RotationStep&) { return ToolIds::ROTATE; },
                          [](const BrightnessStep&) { return ToolIds::BRIGHTNESS; },
                          [](const ColorStep&) { return ToolIds::COLOR; },
                          [](const RedEyeStep&) { return ToolIds::RED_EYE; },
                          [](const BlemishStep&) { return ToolIds::BLEMISH; },
                          [](const SharpnessStep&) { return ToolIds::SHARPNESS_BLUR; },
                          [](const VintageStep&) { return ToolIds::VINTAGE; },
                          [](const VignetteStep&) { return ToolIds::ADV_VIGNETTE; },
                          [](const SepiaStep&) { return ToolIds::ADV_SEPIA; },
                          [](const ChannelsStep&) { return ToolIds::CHANNELS; },
                      },
                      step);
}

bool isLook(const Step& step) {
    // Kinds are excluded by name, so a new one counts as a look unless it is added here.
    return !std::holds_alternative<CropStep>(step) && !std::holds_alternative<RotationStep>(step) &&
           !std::holds_alternative<RedEyeStep>(step) && !std::holds_alternative<BlemishStep>(step);
}

std::vector<Step> looksOnly(const std::vector<Step>& steps) {
    std::vector<Step> looks;
    std::copy_if(steps.begin(), steps.end(), std::back_inserter(looks), isLook);
    return looks;
}

} // namespace recipe
