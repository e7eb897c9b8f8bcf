#pragma once

#include "lumeno/dialogs/ToneDialog.h"

namespace lumeno::dialogs {

// Tones the whole photo brown: Color sets how much red is added, Contrast the weight of the
// channel mix (lighter or darker) and Offset how much green is added or taken away. The photo
// shows the default toning from the first timer tick, before any slider moves.
class SepiaDialog : public ToneDialog {
public:
    static constexpr const char* TITLE = "Advanced Sepia";

    SepiaDialog(platform::motion::FrameClock& clock, std::shared_ptr<platform::display::BitmapView> display);

    // Each is its slider's position, 0..1.
    double color() const { return settings()[0]; }
    double contrast() const { return settings()[1]; }
    double offset() const { return settings()[2]; }
    const std::shared_ptr<components::Slider>& colorSlider() const { return slider(0); }
    const std::shared_ptr<components::Slider>& contrastSlider() const { return slider(1); }
    const std::shared_ptr<components::Slider>& offsetSlider() const { return slider(2); }

private:
    void tone(raster::BitmapData& target, const raster::BitmapData& source,
              const Settings& values) const override;
    recipe::Step toneStep(const Settings& values) const override;
};

} // namespace lumeno::dialogs
