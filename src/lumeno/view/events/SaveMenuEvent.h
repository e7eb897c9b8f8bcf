/*
 * Gives each bottom menu button its own event type string; the event adds no data, so listeners
 * tell the buttons apart by type alone.
 */
#pragma once

#include "platform/events/CopyableEvent.h"

namespace lumeno::view::events {

// One type for each of the bottom menu's buttons.
class SaveMenuEvent : public platform::events::CopyableEvent<SaveMenuEvent> {
public:
    static constexpr const char* PHOTO_CLICKED = "photoClicked";
    static constexpr const char* OPEN_CLICKED = "openClicked";
    static constexpr const char* SAVE_CLICKED = "saveClicked";
    static constexpr const char* UNDO_CLICKED = "undoClicked";
    static constexpr const char* REDO_CLICKED = "redoClicked";

    using CopyableEvent::CopyableEvent;
};

} // namespace lumeno::view::events
