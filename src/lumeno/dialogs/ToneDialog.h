#pragma once

#include "lumeno/dialogs/AbstractToolDialog.h"

#include <array>
#include <memory>
#include <optional>

namespace lumeno::dialogs {

// A tool box of three sliders over one tone operation of the picture library: a tool gives the
// table of its rows and calls its tone. Each slider's position, 0..1, goes to the tone unchanged
// as the setting of its row. The settings start stale and the preview timer runs from the start,
// so the default tone shows from the first tick, before any slider moves. Its recipe step holds
// the settings of the last preview.
class ToneDialog : public AbstractToolDialog {
public:
    static constexpr int ROW_COUNT = 3;
    static constexpr int WIDTH = 300;
    static constexpr int TABLET_WIDTH = 500;
    // Fixed rows keep their spacing whatever the slider art's height.
    static constexpr double FIXED_ROW_Y[ROW_COUNT] = {40, 100, 160};

    using Settings = std::array<double, ROW_COUNT>;

    // One slider, top to bottom: its label and its position on opening.
    struct Row {
        const char* label;
        double initial;
    };

    // All that tells one tone dialog's look from another's.
    struct Layout {
        const char* title;
        int height;
        std::array<Row, ROW_COUNT> rows;
        // At FIXED_ROW_Y rather than stacked one below the other.
        bool fixedRows;
    };

    void applyChanges(bool force = false) final;
    std::optional<recipe::Step> recipeStep() const final;

    // In row order, each its slider's position.
    const Settings& settings() const { return settings_; }
    const std::shared_ptr<components::Slider>& slider(int row) const { return sliders_.at(row); }

protected:
    ToneDialog(platform::motion::FrameClock& clock, std::shared_ptr<platform::display::BitmapView> display,
               const Layout& layout);

    // Target from source with these values of the settings, in row order.
    virtual void tone(raster::BitmapData& target, const raster::BitmapData& source,
                      const Settings& values) const = 0;
    // The recipe step of the tone with these values of the settings.
    virtual recipe::Step toneStep(const Settings& values) const = 0;

private:
    Settings settings_{};
    // None until the first preview.
    std::optional<Settings> previewed_;
    std::array<std::shared_ptr<components::Slider>, ROW_COUNT> sliders_;
};

} // namespace lumeno::dialogs
