#pragma once

#include "lumeno/view/AbstractView.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform::display {
class ScrollPane;
class Shape;
} // namespace platform::display

namespace lumeno::panels {
class DropdownPanel;
}

namespace lumeno::view {

class MainView;

// The bar of tool buttons along the top of the window: eight buttons from the art in a
// horizontally scrolling row, and the dropdown of advanced tools below it. A tap on a button or
// a dropdown row raises a ToolsMenuEvent "toolChanged" with the tool's id; a tap below the bar
// while the dropdown is open closes it. A press anywhere in the menu goes no further up.
class ToolsMenu : public AbstractView {
public:
    using Part = std::shared_ptr<platform::display::DisplayObject>;

    static constexpr double DROPDOWN_WIDTH = 320;
    // The row can be scrolled this far past its last button.
    static constexpr double ROW_END_SPACE = 40;

    ToolsMenu();

    void setMainView(MainView* mainView) { mainView_ = mainView; }
    void setSize(double width = 0, double height = 0) override;
    // The height the main view slides the bar by: the background's, scaled, less the 5 units
    // the bar tucks under the window's top edge.
    double menuHeight() const;
    // How far down the bar draws, scaled: its background and the button row's pane below it.
    double drawnHeight() const;

    void showDropdown(bool open = true);
    bool dropdownOpen() const { return dropdown_ != nullptr; }
    const std::shared_ptr<panels::DropdownPanel>& dropdown() const { return dropdown_; }

    const Part& bg() const { return bg_; }
    // The button of a tool id, or nullptr for an id that has none.
    Part button(const std::string& toolId) const;
    const std::shared_ptr<platform::display::Container>& buttonRow() const { return buttonRow_; }
    const std::shared_ptr<platform::display::ScrollPane>& scrollPane() const { return pane_; }
    const std::shared_ptr<platform::display::Shape>& underlay() const { return underlay_; }

private:
    void onRowClick(platform::events::Event& event);
    void raiseToolChanged(const std::string& toolId);
    void sizeDropdown();
    void drawUnderlay();
    void arrangeButtons();
    void fitRow();

    Part bg_;
    std::vector<std::pair<Part, std::string>> buttons_;
    std::shared_ptr<platform::display::Container> buttonRow_;
    std::shared_ptr<platform::display::ScrollPane> pane_;
    double rowWidth_ = 0;
    // Where the art puts each button, and the distance from one to the next.
    std::vector<double> artX_;
    double slot_ = 0;
    std::shared_ptr<panels::DropdownPanel> dropdown_;
    std::shared_ptr<platform::display::Shape> underlay_;
    MainView* mainView_ = nullptr;
};

} // namespace lumeno::view
