#pragma once

#include <memory>
#include <span>
#include <string_view>

namespace platform::motion {
class FrameClock;
}

namespace lumeno::view {

class AbstractView;
class ImageView;

// One tool: its id, where the tools menu offers it, how the main view hosts it and what builds it.
struct ToolRow {
    enum class Host {
        // Offers more tools instead of being one: nothing is built or hosted.
        None,
        // Slides in at the right edge at full height and stays put.
        SidePanel,
        // Slides in at the bottom left, can be dragged, and comes back where it was left.
        Dialog,
    };
    // Builds the tool over the image view's photo.
    using Factory = std::shared_ptr<AbstractView> (*)(platform::motion::FrameClock& clock,
                                                      const std::shared_ptr<ImageView>& imageView);

    const char* id;
    // The dropdown row's text, for a tool without a bar button; a bar button's caption is its art.
    const char* label = nullptr;
    // The part of the tools menu art that is the tool's bar button; none puts it in the dropdown.
    const char* icon = nullptr;
    Host host = Host::Dialog;
    // The tool holds geometry on the photo as shown, which a new window size invalidates.
    bool closesOnResize = false;
    Factory build = nullptr;

    bool inBar() const { return icon != nullptr; }
};

// Every tool, in menu order: the bar's buttons left to right, then the dropdown's rows top to
// bottom. Adding a tool is adding its row here.
class ToolTable {
public:
    static std::span<const ToolRow> rows();
    // The row of that id, or nullptr.
    static const ToolRow* find(std::string_view id);
    // The dropdown row with that text, or nullptr.
    static const ToolRow* findByLabel(std::string_view label);
};

} // namespace lumeno::view
