#pragma once

namespace platform::events {

// Types of the plain events that the display tree sends; none of them bubbles.
struct DisplayEvents {
    // To every object of a subtree that enters a stage's tree, parent before children and
    // children in display order.
    static constexpr const char* ADDED_TO_STAGE = "addedToStage";
    // The same way when a subtree leaves, while the objects are still on the stage.
    static constexpr const char* REMOVED_FROM_STAGE = "removedFromStage";
    // To the stage when its size changed.
    static constexpr const char* RESIZE = "resize";
    // To an editable text field after the user changed its text.
    static constexpr const char* CHANGE = "change";
    // To a text field whose font changed its size on screen because the field's screen scale
    // changed, after the field laid itself out again: whatever was placed around it may need
    // to make room.
    static constexpr const char* TEXT_RESIZE = "textResize";
    // To a scroll pane after its content moved.
    static constexpr const char* SCROLL = "scroll";
};

} // namespace platform::events
