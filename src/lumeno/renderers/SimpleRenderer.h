#pragma once

#include "lumeno/view/AbstractView.h"

#include <memory>
#include <string>

namespace platform::display {
class TextField;
}

namespace lumeno::renderers {

// One text row of a list: the label in the checkbox art's text style over a faint full-width
// band, with a divider line below unless switched off. The whole row is one tap target; a tap
// raises a bubbling ListEvent "itemClicked" whose data is the label text (a std::string).
class SimpleRenderer : public view::AbstractView {
public:
    static constexpr double WIDTH = 400;

    explicit SimpleRenderer(const std::string& label = {});

    std::string label() const;
    void setLabel(const std::string& label);
    bool showDivider() const { return showDivider_; }
    // Redraws the row at its stored size.
    void setShowDivider(bool show);
    // The label's height + 30.
    double rowHeight() const;

    void setSize(double width = 0, double height = 0) override;

private:
    void draw();

    std::shared_ptr<platform::display::TextField> label_;
    bool showDivider_ = true;
};

} // namespace lumeno::renderers
