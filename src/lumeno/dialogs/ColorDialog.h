#pragma once

#include "lumeno/dialogs/AbstractToolDialog.h"

#include <optional>

namespace lumeno::dialogs {

// Saturation and hue through one colour matrix, saturation first. A slider that never moved
// leaves its adjustment out, so the photo shows unchanged until one moves. Its recipe step holds
// the slider positions of the last preview.
class ColorDialog : public AbstractToolDialog {
public:
    static constexpr const char* TITLE = "Color";

    ColorDialog(platform::motion::FrameClock& clock, std::shared_ptr<platform::display::BitmapView> display);

    void applyChanges(bool force = false) override;
    std::optional<recipe::Step> recipeStep() const override;

    // 0..2; none until its slider moved.
    const std::optional<double>& saturation() const { return saturation_; }
    // 0..360 degrees; none until its slider moved.
    const std::optional<double>& hue() const { return hue_; }
    const std::shared_ptr<components::Slider>& saturationSlider() const { return saturationSlider_; }
    const std::shared_ptr<components::Slider>& hueSlider() const { return hueSlider_; }

private:
    std::optional<double> saturation_;
    std::optional<double> hue_;
    // The sliders' positions now, and as the working copy shows them.
    recipe::ColorStep positions_;
    recipe::ColorStep previewed_;
    std::shared_ptr<components::Slider> saturationSlider_;
    std::shared_ptr<components::Slider> hueSlider_;
};

} // namespace lumeno::dialogs
