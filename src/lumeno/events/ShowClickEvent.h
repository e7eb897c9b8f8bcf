#pragma once

#include "platform/events/CopyableEvent.h"

namespace platform::display {
class Stage;
}

namespace lumeno::events {

// Asks for the click animation at the pointer of `stage`.
class ShowClickEvent : public platform::events::CopyableEvent<ShowClickEvent> {
public:
    static constexpr const char* SHOW_CLICK = "showClick";

    ShowClickEvent(std::string type, platform::display::Stage* stage, bool bubbles = false,
                   bool cancelable = false)
        : CopyableEvent(std::move(type), bubbles, cancelable), stage(stage) {}

    platform::display::Stage* stage;
};

} // namespace lumeno::events
