#pragma once

#include "lumeno/dialogs/ToneDialog.h"
#include "picture/tools/VintageTone.h"

namespace lumeno::dialogs {

// Ages the photo: Age shifts green and blue and fades the colours, Vignette darkens the edges
// and Film Grain lays the dialog's own grain texture over it. The aged photo shows as soon as the
// dialog opens, before any slider moves.
class VintageDialog : public ToneDialog {
public:
    static constexpr const char* TITLE = "Vintage Photo";

    VintageDialog(platform::motion::FrameClock& clock,
                  std::shared_ptr<platform::display::BitmapView> display);

    // Each is its slider's position, 0..1.
    double age() const { return settings()[0]; }
    double vignette() const { return settings()[1]; }
    double grain() const { return settings()[2]; }
    // The grain texture made for this dialog when it was built.
    const raster::BitmapData& grainTexture() const { return tone_.grainTexture(); }
    const std::shared_ptr<components::Slider>& ageSlider() const { return slider(0); }
    const std::shared_ptr<components::Slider>& vignetteSlider() const { return slider(1); }
    const std::shared_ptr<components::Slider>& grainSlider() const { return slider(2); }

private:
    void tone(raster::BitmapData& target, const raster::BitmapData& source,
              const Settings& values) const override;
    recipe::Step toneStep(const Settings& values) const override;

    tools::VintageTone tone_;
};

} // namespace lumeno::dialogs
