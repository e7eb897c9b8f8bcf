/*
 * The slider callbacks only store a position and the value derived from it; the pixels change in
 * applyChanges. That rebuilds the working copy from the source whenever the settings are dirty, so
 * successive slider moves replace each other instead of adding up.
 */
#include "lumeno/dialogs/ColorDialog.h"

#include "kit/lib/utils/Devices.h"
#include "lumeno/components/Slider.h"
#include "picture/tools/SaturationHue.h"
#include "platform/motion/Timer.h"

namespace lumeno::dialogs {

using tools::SaturationHue;

ColorDialog::ColorDialog(platform::motion::FrameClock& clock,
                         std::shared_ptr<platform::display::BitmapView> display)
    : AbstractToolDialog(clock, std::move(display)) {
    setSize(lib::utils::Devices::isTablet() ? 500 : 300, 240);
    processTimer()->start();
    setTitle(TITLE);
    saturationSlider_ = addSlider("Saturation", 0.5, [this](double position) {
        positions_.saturation = position;
        saturation_ = SaturationHue::saturationAt(position);
    });
    hueSlider_ = addSlider("Hue", 0, [this](double position) {
        positions_.hue = position;
        hue_ = SaturationHue::hueAt(position);
    });
}

// The force flag is ignored: with clean settings the call returns early even when it is set.
void ColorDialog::applyChanges(bool) {
    if (!settingsDirty())
        return;
    workingData()->lock();
    SaturationHue::apply(*workingData(), *sourceData(), saturation_, hue_);
    workingData()->unlock();
    // Taken only once the pixels are written, so recipeStep never reports a slider move that the
    // preview lacks.
    previewed_ = positions_;
    setSettingsDirty(false);
}

std::optional<recipe::Step> ColorDialog::recipeStep() const {
    return previewed_;
}

} // namespace lumeno::dialogs
