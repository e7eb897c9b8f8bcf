#pragma once

#include "lumeno/dialogs/AbstractToolDialog.h"

namespace lumeno::dialogs {

// Tones the whole photo brown: Color sets how much red is added, Contrast the weight of the
// channel mix (lighter or darker) and Offset how much green is added or taken away. The photo
// shows the default toning from the first timer tick, before any slider moves.
class SepiaDialog : public AbstractToolDialog {
public:
    static constexpr const char* TITLE = "Advanced Sepia";
    static constexpr double SLIDER_ROW_Y[] = {40, 100, 160};

    SepiaDialog(platform::motion::FrameClock& clock, std::shared_ptr<platform::display::BitmapView> display);

    void applyChanges(bool force = false) override;

    // Each is its slider's position, 0..1.
    double color() const { return color_; }
    double contrast() const { return contrast_; }
    double offset() const { return offset_; }
    const std::shared_ptr<components::Slider>& colorSlider() const { return colorSlider_; }
    const std::shared_ptr<components::Slider>& contrastSlider() const { return contrastSlider_; }
    const std::shared_ptr<components::Slider>& offsetSlider() const { return offsetSlider_; }

private:
    double color_;
    double contrast_;
    double offset_;
    std::shared_ptr<components::Slider> colorSlider_;
    std::shared_ptr<components::Slider> contrastSlider_;
    std::shared_ptr<components::Slider> offsetSlider_;
};

} // namespace lumeno::dialogs
