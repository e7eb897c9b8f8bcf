#pragma once

#include "lumeno/view/AbstractView.h"

#include <memory>
#include <vector>

namespace platform::display {
class ScrollPane;
}

namespace lumeno::renderers {
class SimpleRenderer;
}

namespace lumeno::panels {

// The list of advanced tools that drops down below the tools menu: one row per tool, in a
// vertical scrolling pane over the dropdown art. It is only as tall as its rows need, up to the
// height it is given, and grows in from 85 % about its centre when it opens. A press inside it
// goes no further up the display tree.
class DropdownPanel : public view::AbstractView {
public:
    static constexpr double PANE_X = 2;
    static constexpr double PANE_Y = 15;

    DropdownPanel();

    void setSize(double width = 0, double height = 0) override;
    // Plays the opening animation; does nothing while it runs or off stage.
    void transitionIn();
    bool transitionRunning() const { return transitionRunning_; }

    const std::shared_ptr<platform::display::DisplayObject>& background() const { return bg_; }
    const std::shared_ptr<platform::display::ScrollPane>& scrollPane() const { return pane_; }
    const std::shared_ptr<platform::display::Container>& content() const { return content_; }
    const std::vector<std::shared_ptr<renderers::SimpleRenderer>>& rows() const { return rows_; }

private:
    double contentHeight() const;

    std::shared_ptr<platform::display::DisplayObject> bg_;
    std::shared_ptr<platform::display::Container> content_;
    std::shared_ptr<platform::display::ScrollPane> pane_;
    std::vector<std::shared_ptr<renderers::SimpleRenderer>> rows_;
    bool transitionRunning_ = false;
};

} // namespace lumeno::panels
