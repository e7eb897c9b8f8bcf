#include "lumeno/dialogs/ToneDialog.h"

#include "kit/lib/utils/Devices.h"
#include "lumeno/components/Slider.h"
#include "platform/motion/Timer.h"

namespace lumeno::dialogs {

ToneDialog::ToneDialog(platform::motion::FrameClock& clock,
                       std::shared_ptr<platform::display::BitmapView> display, const Layout& layout)
    : AbstractToolDialog(clock, std::move(display)) {
    setSize(lib::utils::Devices::isTablet() ? TABLET_WIDTH : WIDTH, layout.height);
    processTimer()->start();
    setTitle(layout.title);
    for (int index = 0; index < ROW_COUNT; ++index) {
        const Row& row = layout.rows[index];
        settings_[index] = row.initial;
        sliders_[index] = addSlider(row.label, row.initial,
                                    [this, index](double position) { settings_[index] = position; });
        if (layout.fixedRows)
            sliders_[index]->setY(FIXED_ROW_Y[index]);
    }
    setSettingsDirty(true);
}

void ToneDialog::applyChanges(bool) {
    if (!settingsDirty())
        return;
    tone(*workingData(), *sourceData(), settings_);
    previewed_ = settings_;
    setSettingsDirty(false);
}

// Until the first tick the working copy is the untouched photo. Not every tone has settings that
// leave a picture as it was, so the step is the recipe's plain "nothing changed": brightness and contrast
// with neither slider moved.
std::optional<recipe::Step> ToneDialog::recipeStep() const {
    if (!previewed_)
        return recipe::BrightnessStep{};
    return toneStep(*previewed_);
}

} // namespace lumeno::dialogs
