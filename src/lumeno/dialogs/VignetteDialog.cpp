#include "lumeno/dialogs/VignetteDialog.h"

#include "kit/lib/utils/Devices.h"
#include "lumeno/components/Slider.h"
#include "picture/tools/VignetteTone.h"
#include "platform/motion/Timer.h"

namespace lumeno::dialogs {

using tools::VignetteTone;

VignetteDialog::VignetteDialog(platform::motion::FrameClock& clock,
                               std::shared_ptr<platform::display::BitmapView> display)
    : AbstractToolDialog(clock, std::move(display)), inner_(VignetteTone::DEFAULT_INNER),
      outer_(VignetteTone::DEFAULT_OUTER), strength_(VignetteTone::DEFAULT_STRENGTH) {
    setSize(::lib::utils::Devices::isTablet() ? 500 : 300, 300);
    processTimer()->start();
    setTitle(TITLE);
    innerSlider_ = addSlider("Inner Size", inner_, [this](double position) { inner_ = position; });
    outerSlider_ = addSlider("Outer Size", outer_, [this](double position) { outer_ = position; });
    strengthSlider_ = addSlider("Strength", strength_, [this](double position) { strength_ = position; });
    // Fixed rows rather than stacked ones: the spacing stays the same whatever the slider art's height.
    innerSlider_->setY(SLIDER_ROW_Y[0]);
    outerSlider_->setY(SLIDER_ROW_Y[1]);
    strengthSlider_->setY(SLIDER_ROW_Y[2]);
    setSettingsDirty(true);
}

void VignetteDialog::applyChanges(bool) {
    if (!settingsDirty())
        return;
    VignetteTone::apply(*workingData(), *sourceData(), inner_, outer_, strength_);
    setSettingsDirty(false);
}

} // namespace lumeno::dialogs
