#pragma once

#include "lumeno/dialogs/AbstractToolDialog.h"
#include "picture/tools/VintageTone.h"

namespace lumeno::dialogs {

// Ages the photo: Age shifts green and blue and fades the colours, Vignette darkens the edges
// and Film Grain lays the dialog's own grain texture over it. The aged photo shows as soon as the
// dialog opens, before any slider moves.
class VintageDialog : public AbstractToolDialog {
public:
    static constexpr const char* TITLE = "Vintage Photo";

    VintageDialog(platform::motion::FrameClock& clock,
                  std::shared_ptr<platform::display::BitmapView> display);

    void applyChanges(bool force = false) override;

    // Each is its slider's position, 0..1.
    double age() const { return age_; }
    double vignette() const { return vignette_; }
    double grain() const { return grain_; }
    // The grain texture made for this dialog when it was built.
    const raster::BitmapData& grainTexture() const { return tone_.grainTexture(); }
    const std::shared_ptr<components::Slider>& ageSlider() const { return ageSlider_; }
    const std::shared_ptr<components::Slider>& vignetteSlider() const { return vignetteSlider_; }
    const std::shared_ptr<components::Slider>& grainSlider() const { return grainSlider_; }

private:
    tools::VintageTone tone_;
    double age_;
    double vignette_;
    double grain_;
    std::shared_ptr<components::Slider> ageSlider_;
    std::shared_ptr<components::Slider> vignetteSlider_;
    std::shared_ptr<components::Slider> grainSlider_;
};

} // namespace lumeno::dialogs
