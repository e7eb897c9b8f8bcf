#include "lumeno/dialogs/VintageDialog.h"

#include "kit/lib/utils/Devices.h"
#include "lumeno/components/Slider.h"
#include "platform/motion/Timer.h"

namespace lumeno::dialogs {

using tools::VintageTone;

VintageDialog::VintageDialog(platform::motion::FrameClock& clock,
                             std::shared_ptr<platform::display::BitmapView> display)
    : AbstractToolDialog(clock, std::move(display)), age_(VintageTone::DEFAULT_AGE),
      vignette_(VintageTone::DEFAULT_VIGNETTE), grain_(VintageTone::DEFAULT_GRAIN) {
    setSize(::lib::utils::Devices::isTablet() ? 500 : 300, 320);
    processTimer()->start();
    setTitle(TITLE);
    ageSlider_ = addSlider("Age", age_, [this](double position) { age_ = position; });
    vignetteSlider_ = addSlider("Vignette", vignette_, [this](double position) { vignette_ = position; });
    grainSlider_ = addSlider("Film Grain", grain_, [this](double position) { grain_ = position; });
    setSettingsDirty(true);
    applyChanges();
}

void VintageDialog::applyChanges(bool) {
    if (!settingsDirty())
        return;
    tone_.apply(*workingData(), *sourceData(), age_, vignette_, grain_);
    setSettingsDirty(false);
}

} // namespace lumeno::dialogs
