/*
 * Turns one slider position into a blur or sharpen preview. The slider's callback stores the
 * position and the strength derived from it; applyChanges does the filtering and remembers its
 * inputs, which recipeStep returns.
 */
#include "lumeno/dialogs/SharpnessDialog.h"

#include "kit/lib/utils/Devices.h"
#include "lumeno/components/Slider.h"
#include "picture/tools/Sharpness.h"
#include "platform/display/BitmapView.h"
#include "platform/motion/Timer.h"

namespace lumeno::dialogs {

using tools::Sharpness;

namespace {
constexpr double INITIAL_POSITION = 0.5;
}

SharpnessDialog::SharpnessDialog(platform::motion::FrameClock& clock,
                                 std::shared_ptr<platform::display::BitmapView> display)
    : AbstractToolDialog(clock, std::move(display), PROCESS_INTERVAL),
      sharpness_(Sharpness::sharpnessAt(INITIAL_POSITION)), position_(INITIAL_POSITION) {
    setSize(lib::utils::Devices::isTablet() ? 500 : 360, 180);
    processTimer()->start();
    setTitle(TITLE);
    sharpnessSlider_ = addSlider(
        "Blur", INITIAL_POSITION,
        [this](double position) {
            position_ = position;
            sharpness_ = Sharpness::sharpnessAt(position);
        },
        "Sharpness");
    setSettingsDirty(true);
}

void SharpnessDialog::applyChanges(bool force) {
    if (!settingsDirty() && !force)
        return;
    // The photo as the image view fits it to the screen, without the user's zoom.
    const platform::display::BitmapView& display = *sourceBitmap();
    // The view's scale converts photo pixels to shown ones: a width of 2000 at scaleX 0.25 gives
    // 500.
    const double shownWidth = sourceData()->width() * display.scaleX();
    const double shownHeight = sourceData()->height() * display.scaleY();
    // Reads the source, not the last preview, so repeated previews don't add up.
    Sharpness::apply(*workingData(), *sourceData(), sharpness_, shownWidth, shownHeight);
    previewed_ = recipe::SharpnessStep{position_, shownWidth, shownHeight};
    setSettingsDirty(false);
}

std::optional<recipe::Step> SharpnessDialog::recipeStep() const {
    // No preview has run yet, so there are no inputs to record.
    if (!previewed_)
        return std::nullopt;
    return *previewed_;
}

void SharpnessDialog::onButtonClicked(components::LabelButton& button) {
    // Forced, so the filter runs even with clean settings, and placed before the base handler so
    // that it works on the refreshed picture and step.
    applyChanges(true);
    AbstractToolDialog::onButtonClicked(button);
}

} // namespace lumeno::dialogs
