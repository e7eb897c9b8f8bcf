/*
 * Supplies ToneDialog with the sepia rows and the two overrides it calls: tone fills the preview,
 * and toneStep records the settings of the last preview as a recipe step.
 */
#include "lumeno/dialogs/SepiaDialog.h"

#include "picture/tools/SepiaTone.h"

namespace lumeno::dialogs {

using tools::SepiaTone;

namespace {

// Row order fixes the index in Settings: Color is values[0], Contrast values[1], Offset values[2].
// Reordering rows means changing tone, toneStep and the header's accessors too.
constexpr ToneDialog::Layout LAYOUT{SepiaDialog::TITLE,
                                    300,
                                    {{{"Color", SepiaTone::DEFAULT_COLOR},
                                      {"Contrast", SepiaTone::DEFAULT_CONTRAST},
                                      {"Offset", SepiaTone::DEFAULT_OFFSET}}},
                                    true};

} // namespace

SepiaDialog::SepiaDialog(platform::motion::FrameClock& clock,
                         std::shared_ptr<platform::display::BitmapView> display)
    : ToneDialog(clock, std::move(display), LAYOUT) {}

void SepiaDialog::tone(raster::BitmapData& target, const raster::BitmapData& source,
                       const Settings& values) const {
    SepiaTone::apply(target, source, values[0], values[1], values[2]);
}

recipe::Step SepiaDialog::toneStep(const Settings& values) const {
    return recipe::SepiaStep{values[0], values[1], values[2]};
}

} // namespace lumeno::dialogs
