#pragma once

#include "lumeno/dialogs/ToneDialog.h"

namespace lumeno::dialogs {

// Darkens the photo towards its edges: Inner Size is where the darkening begins, Outer Size
// where it reaches its full Strength, both measured from the centre. The photo shows the default
// vignette from the first timer tick, before any slider moves.
class VignetteDialog : public ToneDialog {
public:
    static constexpr const char* TITLE = "Advanced Vignette";

    VignetteDialog(platform::motion::FrameClock& clock,
                   std::shared_ptr<platform::display::BitmapView> display);

    // Each is its slider's position, 0..1.
    double inner() const { return settings()[0]; }
    double outer() const { return settings()[1]; }
    double strength() const { return settings()[2]; }
    const std::shared_ptr<components::Slider>& innerSlider() const { return slider(0); }
    const std::shared_ptr<components::Slider>& outerSlider() const { return slider(1); }
    const std::shared_ptr<components::Slider>& strengthSlider() const { return slider(2); }

private:
    void tone(raster::BitmapData& target, const raster::BitmapData& source,
              const Settings& values) const override;
    recipe::Step toneStep(const Settings& values) const override;
};

} // namespace lumeno::dialogs
