#pragma once

#include "picture/tools/SepiaTone.h"
#include "picture/tools/VignetteTone.h"
#include "picture/tools/VintageTone.h"
#include "picture/utils/CircleMark.h"
#include "raster/Rect.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace recipe {

// The step kinds of a recipe: what one history entry's tool did, in terms a replay at another
// size can use. Every length is in pixels of the picture the step was made on (the history's
// bitmap before the step); every slider is its position, 0..1, as the dialog keeps it. A dialog
// fills one on "apply"; Replay turns it back into pixels.

// The import's delayed sharpening, recorded when it runs: it works on whatever picture it finds
// then, so a step taken before it keeps the unsharpened pixels.
struct ImportSharpeningStep {
    // 1 / the import's scale, as the import computed it.
    double originalScale = 1;

    friend bool operator==(const ImportSharpeningStep&, const ImportSharpeningStep&) = default;
};

// One tap on an effect's row in the effects panel: its label (tools::Effects::LABELS) and whether
// the row became checked.
struct EffectToggle {
    std::string effect;
    bool on = true;

    friend bool operator==(const EffectToggle&, const EffectToggle&) = default;
};

// The effects panel's taps in order: how the effects stack depends on the path taken, not only on
// the ones checked at the end.
struct EffectsStep {
    std::vector<EffectToggle> toggles;

    friend bool operator==(const EffectsStep&, const EffectsStep&) = default;
};

// The crop window in whole pixels, and the size of the picture it was cut from, so that a window
// reaching that picture's edge still reaches the edge of a larger copy whose sides were rounded.
struct CropStep {
    raster::Rect rect;
    int pictureWidth = 0;
    int pictureHeight = 0;

    friend bool operator==(const CropStep&, const CropStep&) = default;
};

enum class RotationAction { RotateLeft, RotateRight, Flip, Mirror };

// The rotation dialog's buttons in the order they were pressed (see tools::RotationSteps: a turn
// starts again from the untouched picture, a flip or mirror acts on the one shown).
struct RotationStep {
    std::vector<RotationAction> actions;

    // Quarter turns clockwise the picture ends up with, 0..3.
    int quarterTurns() const;

    friend bool operator==(const RotationStep&, const RotationStep&) = default;
};

// Slider positions; none for a slider that never moved, which leaves its adjustment out.
struct BrightnessStep {
    std::optional<double> brightness;
    std::optional<double> contrast;

    friend bool operator==(const BrightnessStep&, const BrightnessStep&) = default;
};

// Slider positions; none for a slider that never moved, which leaves its adjustment out.
struct ColorStep {
    std::optional<double> saturation;
    std::optional<double> hue;

    friend bool operator==(const ColorStep&, const ColorStep&) = default;
};

// The circle marks, oldest first, in the photo's pixels.
struct RedEyeStep {
    std::vector<utils::CircleMark> marks;

    friend bool operator==(const RedEyeStep&, const RedEyeStep&) = default;
};

// The circle marks, oldest first, in the photo's pixels; each patch sees the ones before it.
struct BlemishStep {
    std::vector<utils::CircleMark> marks;

    friend bool operator==(const BlemishStep&, const BlemishStep&) = default;
};

// The slider position and the size the photo was shown at, in screen units without the user's
// zoom: the dialog measures its strength against that area (see tools::Sharpness).
struct SharpnessStep {
    double position = 0.5;
    double displayedWidth = 0;
    double displayedHeight = 0;

    friend bool operator==(const SharpnessStep&, const SharpnessStep&) = default;
};

struct VintageStep {
    double age = tools::VintageTone::DEFAULT_AGE;
    double vignette = tools::VintageTone::DEFAULT_VIGNETTE;
    double grain = tools::VintageTone::DEFAULT_GRAIN;
    // The seed of the dialog's grain texture.
    std::uint64_t grainSeed = tools::VintageTone::GRAIN_SEED;

    friend bool operator==(const VintageStep&, const VintageStep&) = default;
};

struct VignetteStep {
    double inner = tools::VignetteTone::DEFAULT_INNER;
    double outer = tools::VignetteTone::DEFAULT_OUTER;
    double strength = tools::VignetteTone::DEFAULT_STRENGTH;

    friend bool operator==(const VignetteStep&, const VignetteStep&) = default;
};

struct SepiaStep {
    double color = tools::SepiaTone::DEFAULT_COLOR;
    double contrast = tools::SepiaTone::DEFAULT_CONTRAST;
    double offset = tools::SepiaTone::DEFAULT_OFFSET;

    friend bool operator==(const SepiaStep&, const SepiaStep&) = default;
};

// The twelve toggles of the channel grid, 4 × output + source (see tools::ColorChannels); the
// dialog opens with each output fed by its own channel.
struct ChannelsStep {
    std::array<bool, 12> toggles{true,  false, false, false, false, true,
                                 false, false, false, false, true,  false};

    friend bool operator==(const ChannelsStep&, const ChannelsStep&) = default;
};

using Step =
    std::variant<ImportSharpeningStep, EffectsStep, CropStep, RotationStep, BrightnessStep, ColorStep,
                 RedEyeStep, BlemishStep, SharpnessStep, VintageStep, VignetteStep, SepiaStep, ChannelsStep>;

// The tool id the step is recorded under (ToolIds).
std::string_view toolId(const Step& step);

// False for the steps tied to one photo's content: crops, turns and marks, which would land on
// the wrong place of another photo. The others are looks that suit any photo.
bool isLook(const Step& step);
// The looks among the steps, in their order.
std::vector<Step> looksOnly(const std::vector<Step>& steps);

} // namespace recipe
