#pragma once

#include "lumeno/dialogs/AbstractToolDialog.h"

namespace lumeno::dialogs {

// Darkens the photo towards its edges: Inner Size is where the darkening begins, Outer Size
// where it reaches its full Strength, both measured from the centre. The photo shows the default
// vignette from the first timer tick, before any slider moves.
class VignetteDialog : public AbstractToolDialog {
public:
    static constexpr const char* TITLE = "Advanced Vignette";
    static constexpr double SLIDER_ROW_Y[] = {40, 100, 160};

    VignetteDialog(platform::motion::FrameClock& clock,
                   std::shared_ptr<platform::display::BitmapView> display);

    void applyChanges(bool force = false) override;

    // Each is its slider's position, 0..1.
    double inner() const { return inner_; }
    double outer() const { return outer_; }
    double strength() const { return strength_; }
    const std::shared_ptr<components::Slider>& innerSlider() const { return innerSlider_; }
    const std::shared_ptr<components::Slider>& outerSlider() const { return outerSlider_; }
    const std::shared_ptr<components::Slider>& strengthSlider() const { return strengthSlider_; }

private:
    double inner_;
    double outer_;
    double strength_;
    std::shared_ptr<components::Slider> innerSlider_;
    std::shared_ptr<components::Slider> outerSlider_;
    std::shared_ptr<components::Slider> strengthSlider_;
};

} // namespace lumeno::dialogs
