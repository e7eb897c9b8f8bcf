#pragma once

#include "lumeno/panels/BasePanel.h"
#include "picture/tools/EffectStack.h"

#include <memory>
#include <string_view>
#include <vector>

namespace events {
class ChangeEvent;
}

namespace platform::display {
class ScrollPane;
}

namespace platform::events {
class MouseEvent;
}

namespace platform::motion {
class FrameClock;
}

namespace lumeno::renderers {
class CheckboxRenderer;
}

namespace lumeno::panels {

// The kit's event; inside lumeno, `events` names lumeno::events.
using ::events::ChangeEvent;

// The sixteen one-touch effects as a scrolling list of rows, each with a thumbnail of the photo
// showing that effect alone. Checking a row layers its effect on top of the preview; unchecking
// the latest one takes it off exactly, unchecking an older one recomputes the preview from the
// photo with the effects still on. "Apply" hands over the preview, "Discard" shows the photo
// again. The thumbnails are made once, at opening, from a small copy of the photo. The recipe
// step is every check and uncheck in order, since the preview depends on the path taken.
class EffectsPanel : public BasePanel {
public:
    static constexpr double PANE_Y = 48;
    // Space kept free between the list and the button row.
    static constexpr double PANE_ABOVE_BUTTONS = 60;

    EffectsPanel(platform::motion::FrameClock& clock, std::shared_ptr<platform::display::BitmapView> display);

    // Also fits the list between the title and the button row.
    void setSize(double width = 0, double height = 0) override;
    void onButtonClicked(components::LabelButton& button) override;
    std::optional<recipe::Step> recipeStep() const override;

    const tools::Effects::Selection& appliedEffects() const { return effects_.appliedEffects(); }
    // The panel's undo stack: one entry per effect checked since the last full recomputation.
    std::size_t historyDepth() const { return effects_.depth(); }

    const std::vector<std::shared_ptr<renderers::CheckboxRenderer>>& rows() const { return rows_; }
    // The row of that effect, or nullptr.
    std::shared_ptr<renderers::CheckboxRenderer> row(std::string_view label) const;
    const std::shared_ptr<platform::display::Container>& content() const { return content_; }
    const std::shared_ptr<platform::display::ScrollPane>& scrollPane() const { return pane_; }

private:
    void addRows(platform::motion::FrameClock& clock);
    void onChanged(ChangeEvent& event);
    void scrollByWheel(platform::events::MouseEvent& event);

    tools::EffectStack effects_;
    recipe::EffectsStep taps_;
    std::shared_ptr<platform::display::Container> content_;
    std::shared_ptr<platform::display::ScrollPane> pane_;
    std::vector<std::shared_ptr<renderers::CheckboxRenderer>> rows_;
    // Once the outcome is out, the working copy is no longer the panel's to change.
    bool finished_ = false;
};

} // namespace lumeno::panels
