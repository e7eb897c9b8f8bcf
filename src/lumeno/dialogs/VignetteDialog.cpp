/*
 * Gives the shared tone dialog what makes it a vignette: the slider layout, the rendering call and
 * the recipe step. Both overrides read the settings by position, in the order of the rows in
 * LAYOUT, so moving a row means changing the indexes here and in the header's accessors.
 */
#include "lumeno/dialogs/VignetteDialog.h"

#include "picture/tools/VignetteTone.h"

namespace lumeno::dialogs {

using tools::VignetteTone;

namespace {

constexpr ToneDialog::Layout LAYOUT{VignetteDialog::TITLE,
                                    300,
                                    {{{"Inner Size", VignetteTone::DEFAULT_INNER},
                                      {"Outer Size", VignetteTone::DEFAULT_OUTER},
                                      {"Strength", VignetteTone::DEFAULT_STRENGTH}}},
                                    true};

} // namespace

VignetteDialog::VignetteDialog(platform::motion::FrameClock& clock,
                               std::shared_ptr<platform::display::BitmapView> display)
    : ToneDialog(clock, std::move(display), LAYOUT) {}

void VignetteDialog::tone(raster::BitmapData& target, const raster::BitmapData& source,
                          const Settings& values) const {
    VignetteTone::apply(target, source, values[0], values[1], values[2]);
}

recipe::Step VignetteDialog::toneStep(const Settings& values) const {
    // Takes the values exactly as tone() does, so the recorded step describes the picture that was
    // rendered.
    return recipe::VignetteStep{values[0], values[1], values[2]};
}

} // namespace lumeno::dialogs
