/*
 * Gives the shared tone dialog its ageing effect: the slider layout, the rendering call and the
 * recipe step. The renderer is a member built once with a fixed seed, so renders with different
 * slider values share one grain texture.
 */
#include "lumeno/dialogs/VintageDialog.h"

namespace lumeno::dialogs {

using tools::VintageTone;

namespace {

constexpr ToneDialog::Layout LAYOUT{VintageDialog::TITLE,
                                    320,
                                    {{{"Age", VintageTone::DEFAULT_AGE},
                                      {"Vignette", VintageTone::DEFAULT_VIGNETTE},
                                      {"Film Grain", VintageTone::DEFAULT_GRAIN}}},
                                    false};

} // namespace

// The base cannot preview yet: the grain texture is made after it.
VintageDialog::VintageDialog(platform::motion::FrameClock& clock,
                             std::shared_ptr<platform::display::BitmapView> display)
    : ToneDialog(clock, std::move(display), LAYOUT), tone_(VintageTone::GRAIN_SEED) {
    applyChanges();
}

void VintageDialog::tone(raster::BitmapData& target, const raster::BitmapData& source,
                         const Settings& values) const {
    tone_.apply(target, source, values[0], values[1], values[2]);
}

recipe::Step VintageDialog::toneStep(const Settings& values) const {
    // The seed goes into the step because the sliders alone do not determine the picture: a replay
    // needs the same grain that tone_ was built with.
    return recipe::VintageStep{values[0], values[1], values[2], VintageTone::GRAIN_SEED};
}

} // namespace lumeno::dialogs
