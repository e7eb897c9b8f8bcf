/*
 * Previews brightness and contrast from two sliders. Each slider stores its raw position for the
 * recipe and the converted value for the picture, and the timer started here later calls
 * applyChanges(). That always computes from the source picture into the working copy, so repeated
 * previews do not add up.
 */
#include "lumeno/dialogs/BrightnessDialog.h"

#include "kit/lib/utils/Devices.h"
#include "lumeno/components/Slider.h"
#include "picture/tools/BrightnessContrast.h"
#include "platform/motion/Timer.h"

namespace lumeno::dialogs {

using tools::BrightnessContrast;

BrightnessDialog::BrightnessDialog(platform::motion::FrameClock& clock,
                                   std::shared_ptr<platform::display::BitmapView> display)
    : AbstractToolDialog(clock, std::move(display)) {
    // Comes before the sliders, which take their width from the dialog's.
    setSize(lib::utils::Devices::isTablet() ? 500 : 300, 240);
    processTimer()->start();
    setTitle(TITLE);
    brightnessSlider_ = addSlider("Brightness", 0.5, [this](double position) {
        positions_.brightness = position;
        brightness_ = BrightnessContrast::brightnessAt(position);
    });
    contrastSlider_ = addSlider("Contrast", 0.5, [this](double position) {
        positions_.contrast = position;
        contrast_ = BrightnessContrast::contrastAt(position);
    });
}

void BrightnessDialog::applyChanges(bool) {
    if (!settingsDirty())
        return;
    workingData()->lock();
    // Widens the whole-number level to a double while keeping "none" as none, so an untouched
    // slider does not turn into a level of 0.
    std::optional<double> brightness;
    if (brightness_)
        brightness = *brightness_;
    BrightnessContrast::apply(*workingData(), *sourceData(), brightness, contrast_);
    workingData()->unlock();
    // Copied only once the pixels are done, so the recipe step matches the working copy even if a
    // slider has moved since.
    previewed_ = positions_;
    setSettingsDirty(false);
}

std::optional<recipe::Step> BrightnessDialog::recipeStep() const {
    return previewed_;
}

} // namespace lumeno::dialogs
