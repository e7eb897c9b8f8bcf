#include "lumeno/dialogs/SepiaDialog.h"

#include "kit/lib/utils/Devices.h"
#include "lumeno/components/Slider.h"
#include "picture/tools/SepiaTone.h"
#include "platform/motion/Timer.h"

namespace lumeno::dialogs {

using tools::SepiaTone;

SepiaDialog::SepiaDialog(platform::motion::FrameClock& clock,
                         std::shared_ptr<platform::display::BitmapView> display)
    : AbstractToolDialog(clock, std::move(display)), color_(SepiaTone::DEFAULT_COLOR),
      contrast_(SepiaTone::DEFAULT_CONTRAST), offset_(SepiaTone::DEFAULT_OFFSET) {
    setSize(::lib::utils::Devices::isTablet() ? 500 : 300, 300);
    processTimer()->start();
    setTitle(TITLE);
    colorSlider_ = addSlider("Color", color_, [this](double position) { color_ = position; });
    contrastSlider_ = addSlider("Contrast", contrast_, [this](double position) { contrast_ = position; });
    offsetSlider_ = addSlider("Offset", offset_, [this](double position) { offset_ = position; });
    // Fixed rows rather than stacked ones: the spacing stays the same whatever the slider art's height.
    colorSlider_->setY(SLIDER_ROW_Y[0]);
    contrastSlider_->setY(SLIDER_ROW_Y[1]);
    offsetSlider_->setY(SLIDER_ROW_Y[2]);
    setSettingsDirty(true);
}

void SepiaDialog::applyChanges(bool) {
    if (!settingsDirty())
        return;
    SepiaTone::apply(*workingData(), *sourceData(), color_, contrast_, offset_);
    setSettingsDirty(false);
}

} // namespace lumeno::dialogs
