#pragma once

#include "lumeno/dialogs/AbstractToolDialog.h"

#include <QPointF>
#include <array>
#include <memory>
#include <vector>

namespace platform::display {
class Clip;
}

namespace lumeno::dialogs {

// A grid of twelve toggles mixes the colour channels: each output (red, green, blue) becomes the
// sum of the source channels (red, green, blue, alpha) switched on for it. It opens with each
// output fed by its own channel and recomputes the preview at once on every toggle, so its recipe
// step is the grid as it stands.
class ChannelsDialog : public AbstractToolDialog {
public:
    static constexpr const char* TITLE = "Color Channels";
    static constexpr int TOGGLE_COUNT = 12;
    static constexpr double GRID_X = 20;
    static constexpr double GRID_Y = 45;

    ChannelsDialog(platform::motion::FrameClock& clock,
                   std::shared_ptr<platform::display::BitmapView> display);

    void applyChanges(bool force = false) override;
    std::optional<recipe::Step> recipeStep() const override;

    // Toggle 4 × output + source is on; outputs red, green, blue; sources red, green, blue, alpha.
    const std::array<bool, TOGGLE_COUNT>& toggles() const { return toggles_; }
    const std::shared_ptr<platform::display::DisplayObject>& grid() const { return grid_; }
    const std::shared_ptr<platform::display::Clip>& toggle(int index) const { return toggleClips_.at(index); }

private:
    void flip(int index);
    void showToggle(int index);
    void fitGrid();

    struct ArtPlace {
        platform::display::DisplayObject* object;
        QPointF position;
        double width;
        double height;
    };

    std::shared_ptr<platform::display::DisplayObject> grid_;
    // Where the art puts each part of the grid, and how wide it draws it.
    std::vector<ArtPlace> artPlaces_;
    std::array<std::shared_ptr<platform::display::Clip>, TOGGLE_COUNT> toggleClips_;
    std::array<bool, TOGGLE_COUNT> toggles_{};
};

} // namespace lumeno::dialogs
