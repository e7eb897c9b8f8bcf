#include "picture/recipe/Replay.h"

#include "picture/tools/BlemishRemoval.h"
#include "picture/tools/BrightnessContrast.h"
#include "picture/tools/ColorChannels.h"
#include "picture/tools/Crop.h"
#include "picture/tools/EffectStack.h"
#include "picture/tools/Effects.h"
#include "picture/tools/ImportScaling.h"
#include "picture/tools/RedEyeCorrection.h"
#include "picture/tools/RotationSteps.h"
#include "picture/tools/SaturationHue.h"
#include "picture/tools/SepiaTone.h"
#include "picture/tools/Sharpness.h"
#include "picture/tools/VignetteTone.h"
#include "picture/tools/VintageTone.h"
#include "raster/CopyRows.h"

#include <algorithm>
#include <cmath>

namespace recipe {

using raster::BitmapPtr;

namespace {

// Far beyond any picture, yet twice it still fits an int: a window this far out only gets white.
constexpr double EDGE_LIMIT = 1 << 29;

// A step that does not know its picture's size (0) only scales its edges.
int scaledEdge(double edge, int recordedSize, int currentSize, double factor) {
    const bool sizeKnown = recordedSize > 0;
    if (sizeKnown && edge == recordedSize)
        return currentSize;
    const double scaled = std::clamp(std::round(edge * factor), -EDGE_LIMIT, EDGE_LIMIT);
    const bool onPicture = sizeKnown && edge >= 0 && edge <= recordedSize;
    return static_cast<int>(onPicture ? std::clamp(scaled, 0.0, double(currentSize)) : scaled);
}

std::vector<utils::CircleMark> scaledMarks(const std::vector<utils::CircleMark>& marks, Scale scale) {
    std::vector<utils::CircleMark> result;
    result.reserve(marks.size());
    for (const utils::CircleMark& mark : marks)
        result.push_back(Replay::scaled(mark, scale));
    return result;
}

// One visit per step kind; each reads `picture` and returns a new bitmap, as the dialog's
// working copy (a clone of its source) would end up.
struct StepReplay {
    const BitmapPtr& picture;
    Scale scale;
    // A picture of an earlier step nobody holds any more, reused for a copy of the same size.
    BitmapPtr* spare = nullptr;
    // The picture itself where the replay owns it alone: a step that needs no untouched source
    // may work on it in place.
    BitmapPtr* owned = nullptr;

    // A copy of the picture, made in the spare bitmap where it fits: its pages are mapped
    // already, where a fresh picture-size copy faults them in one by one.
    BitmapPtr copyOf() const { return copyOf(*picture); }

    BitmapPtr copyOf(const raster::BitmapData& source) const {
        if (spare && *spare && (*spare)->width() == source.width() && (*spare)->height() == source.height() &&
            (*spare)->transparent() == source.transparent()) {
            BitmapPtr copy = std::move(*spare);
            raster::copyRows(*copy, source);
            return copy;
        }
        return source.clone();
    }

    // A bitmap of the picture's size for a step that writes every pixel of it from the picture
    // without reading it first: the spare one as it is, or a new one left unset. Either spares
    // the copy that the dialog's working copy starts as, which such a step overwrites whole.
    BitmapPtr overwritable() const {
        if (spare && *spare && (*spare)->width() == picture->width() &&
            (*spare)->height() == picture->height() && (*spare)->transparent() == picture->transparent())
            return std::move(*spare);
        return raster::BitmapData::forOverwrite(picture->width(), picture->height(), picture->transparent());
    }

    BitmapPtr operator()(const ImportSharpeningStep& step) const {
        BitmapPtr result = overwritable();
        tools::ImportScaling::sharpen(*result, *picture, step.originalScale, scale.size());
        return result;
    }

    BitmapPtr operator()(const EffectsStep& step) const {
        const bool onlyChecks = std::all_of(step.toggles.begin(), step.toggles.end(),
                                            [](const EffectToggle& toggle) { return toggle.on; });
        return onlyChecks ? layered(step) : stacked(step);
    }

    // Every effect layered on top, as checking it does. Each reads only the picture it is laid
    // on, the colour effects pixel by pixel, so without an uncheck to come they all work in
    // place on one picture, where the panel's stack keeps a copy per effect.
    BitmapPtr layered(const EffectsStep& step) const {
        BitmapPtr working = owned ? std::move(*owned) : copyOf();
        for (const EffectToggle& toggle : step.toggles)
            if (tools::Effects::isLabel(toggle.effect))
                tools::Effects::applyOnTop(toggle.effect, *working, *working, scale.size());
        return working;
    }

    BitmapPtr stacked(const EffectsStep& step) const {
        tools::EffectStack stack(picture, copyOf(), scale.size());
        // The panel hands on only the taps on rows it knows.
        for (const EffectToggle& toggle : step.toggles)
            if (tools::Effects::isLabel(toggle.effect))
                stack.setEffect(toggle.effect, toggle.on);
        return stack.working();
    }

    BitmapPtr operator()(const CropStep& step) const {
        const raster::Rect window = Replay::scaled(step, scale, picture->width(), picture->height());
        return tools::Crop::crop(*picture, window.x, window.y, window.width, window.height);
    }

    BitmapPtr operator()(const RotationStep& step) const {
        tools::RotationSteps steps =
            owned ? tools::RotationSteps::givenUp(std::move(*owned)) : tools::RotationSteps(picture);
        for (RotationAction action : step.actions)
            Replay::press(action, steps);
        return steps.working();
    }

    // A dialog whose sliders never moved never previews, and hands over its untouched copy.
    BitmapPtr operator()(const BrightnessStep& step) const {
        if (!step.brightness && !step.contrast)
            return copyOf();
        BitmapPtr result = overwritable();
        std::optional<double> brightness;
        if (step.brightness)
            brightness = tools::BrightnessContrast::brightnessAt(*step.brightness);
        std::optional<double> contrast;
        if (step.contrast)
            contrast = tools::BrightnessContrast::contrastAt(*step.contrast);
        tools::BrightnessContrast::apply(*result, *picture, brightness, contrast);
        return result;
    }

    BitmapPtr operator()(const ColorStep& step) const {
        if (!step.saturation && !step.hue)
            return copyOf();
        BitmapPtr result = overwritable();
        std::optional<double> saturation;
        if (step.saturation)
            saturation = tools::SaturationHue::saturationAt(*step.saturation);
        std::optional<double> hue;
        if (step.hue)
            hue = tools::SaturationHue::hueAt(*step.hue);
        tools::SaturationHue::apply(*result, *picture, saturation, hue);
        return result;
    }

    BitmapPtr operator()(const RedEyeStep& step) const {
        const std::vector<utils::CircleMark> marks = scaledMarks(step.marks, scale);
        if (!owned)
            return tools::RedEyeCorrection::correct(*picture, marks);
        BitmapPtr result = std::move(*owned);
        tools::RedEyeCorrection::correctInPlace(*result, marks);
        return result;
    }

    BitmapPtr operator()(const BlemishStep& step) const {
        BitmapPtr result = copyOf();
        tools::BlemishRemoval::apply(*result, scaledMarks(step.marks, scale), scale.size());
        return result;
    }

    BitmapPtr operator()(const SharpnessStep& step) const {
        BitmapPtr result = overwritable();
        tools::Sharpness::apply(*result, *picture, tools::Sharpness::sharpnessAt(step.position),
                                step.displayedWidth, step.displayedHeight, scale.size());
        return result;
    }

    BitmapPtr operator()(const VintageStep& step) const {
        BitmapPtr result = overwritable();
        tools::VintageTone(step.grainSeed)
            .apply(*result, *picture, step.age, step.vignette, step.grain, scale.size());
        return result;
    }

    BitmapPtr operator()(const VignetteStep& step) const {
        BitmapPtr result = overwritable();
        tools::VignetteTone::apply(*result, *picture, step.inner, step.outer, step.strength, scale.size());
        return result;
    }

    BitmapPtr operator()(const SepiaStep& step) const {
        BitmapPtr result = overwritable();
        tools::SepiaTone::apply(*result, *picture, step.color, step.contrast, step.offset);
        return result;
    }

    BitmapPtr operator()(const ChannelsStep& step) const {
        BitmapPtr result = overwritable();
        const std::array<int, 3> masks = tools::ColorChannels::masksOf(step.toggles);
        tools::ColorChannels::apply(*result, *picture, masks[0], masks[1], masks[2]);
        return result;
    }
};

} // namespace

BitmapPtr Replay::apply(const Step& step, const BitmapPtr& picture, Scale scale) {
    return std::visit(StepReplay{picture, scale}, step);
}

BitmapPtr Replay::apply(const std::vector<Step>& steps, const BitmapPtr& picture, Scale scale) {
    if (steps.empty())
        return picture->clone();
    return replayAll(steps, picture, picture.get(), scale);
}

BitmapPtr Replay::applyOwned(const std::vector<Step>& steps, BitmapPtr picture, Scale scale) {
    if (steps.empty())
        return picture;
    return replayAll(steps, std::move(picture), nullptr, scale);
}

BitmapPtr Replay::replayAll(const std::vector<Step>& steps, BitmapPtr current, const raster::BitmapData* kept,
                            Scale scale) {
    BitmapPtr spare;
    for (const Step& step : steps) {
        // These make their pictures without a copy of the one before: a spare would only add to
        // what they hold.
        if (std::holds_alternative<RedEyeStep>(step) || std::holds_alternative<CropStep>(step) ||
            std::holds_alternative<RotationStep>(step))
            spare.reset();
        const bool ownsCurrent = current.get() != kept && current.use_count() == 1;
        BitmapPtr next =
            std::visit(StepReplay{current, scale, &spare, ownsCurrent ? &current : nullptr}, step);
        // The picture before this step is free unless the caller keeps it (or the step took it).
        if (ownsCurrent && current)
            spare = std::move(current);
        current = std::move(next);
        if (const auto* rotation = std::get_if<RotationStep>(&step); rotation && rotation->quarterTurns() % 2)
            scale = scale.turned();
    }
    return current;
}

void Replay::press(RotationAction action, tools::RotationSteps& steps) {
    switch (action) {
    case RotationAction::RotateLeft:
        steps.rotateLeft();
        break;
    case RotationAction::RotateRight:
        steps.rotateRight();
        break;
    case RotationAction::Flip:
        steps.flip();
        break;
    case RotationAction::Mirror:
        steps.mirror();
        break;
    }
}

utils::CircleMark Replay::scaled(const utils::CircleMark& mark, Scale scale) {
    const double size = scale.size();
    // The centre x + r scales by x, the radius r by size: x' = x·sx + r·(sx − size), exact when
    // the factors are equal.
    return {mark.x * scale.x + mark.width / 2 * (scale.x - size),
            mark.y * scale.y + mark.height / 2 * (scale.y - size), mark.width * size, mark.height * size};
}

raster::Rect Replay::scaled(const CropStep& crop, Scale scale, int currentWidth, int currentHeight) {
    const raster::Rect& rect = crop.rect;
    const int left = scaledEdge(rect.x, crop.pictureWidth, currentWidth, scale.x);
    const int top = scaledEdge(rect.y, crop.pictureHeight, currentHeight, scale.y);
    const int right = scaledEdge(double(rect.x) + rect.width, crop.pictureWidth, currentWidth, scale.x);
    const int bottom = scaledEdge(double(rect.y) + rect.height, crop.pictureHeight, currentHeight, scale.y);
    return {left, top, right - left, bottom - top};
}

} // namespace recipe
