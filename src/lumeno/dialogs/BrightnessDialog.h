#pragma once

#include "lumeno/dialogs/AbstractToolDialog.h"

#include <optional>

namespace lumeno::dialogs {

// Brightness and contrast through one colour matrix, contrast first. A slider that never moved
// leaves its adjustment out, so the photo shows unchanged until one moves. Its recipe step holds
// the slider positions of the last preview.
class BrightnessDialog : public AbstractToolDialog {
public:
    static constexpr const char* TITLE = "Brightness / Contrast";

    BrightnessDialog(platform::motion::FrameClock& clock,
                     std::shared_ptr<platform::display::BitmapView> display);

    void applyChanges(bool force = false) override;
    std::optional<recipe::Step> recipeStep() const override;

    // −50..75 levels; none until its slider moved.
    const std::optional<int>& brightness() const { return brightness_; }
    // −1..1; none until its slider moved.
    const std::optional<double>& contrast() const { return contrast_; }
    const std::shared_ptr<components::Slider>& brightnessSlider() const { return brightnessSlider_; }
    const std::shared_ptr<components::Slider>& contrastSlider() const { return contrastSlider_; }

private:
    std::optional<int> brightness_;
    std::optional<double> contrast_;
    // The sliders' positions now, and as the working copy shows them.
    recipe::BrightnessStep positions_;
    recipe::BrightnessStep previewed_;
    std::shared_ptr<components::Slider> brightnessSlider_;
    std::shared_ptr<components::Slider> contrastSlider_;
};

} // namespace lumeno::dialogs
