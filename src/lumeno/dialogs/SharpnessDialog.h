#pragma once

#include "lumeno/dialogs/AbstractToolDialog.h"

namespace lumeno::dialogs {

// One slider from blur (left) to sharpen (right), its strength measured against the photo's
// size on screen. A preview costs a full filter pass, so it runs at most once a second; the
// first one, with the slider in the middle, a second after opening. Either button first brings
// the preview up to the slider's final position. Its recipe step holds that position and the
// size the photo was shown at then.
class SharpnessDialog : public AbstractToolDialog {
public:
    static constexpr const char* TITLE = "Blur / Sharpen";
    static constexpr double PROCESS_INTERVAL = 1000;

    SharpnessDialog(platform::motion::FrameClock& clock,
                    std::shared_ptr<platform::display::BitmapView> display);

    void applyChanges(bool force = false) override;
    void onButtonClicked(components::LabelButton& button) override;
    std::optional<recipe::Step> recipeStep() const override;

    // 0..100; 50 (the middle) changes nothing.
    double sharpness() const { return sharpness_; }
    const std::shared_ptr<components::Slider>& sharpnessSlider() const { return sharpnessSlider_; }

private:
    double sharpness_;
    double position_;
    std::optional<recipe::SharpnessStep> previewed_;
    std::shared_ptr<components::Slider> sharpnessSlider_;
};

} // namespace lumeno::dialogs
