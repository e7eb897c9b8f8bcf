#pragma once

#include "platform/events/Event.h"

namespace lumeno::events {

// A tool dialog's move handle was pressed or let go.
class DragEvent : public platform::events::Event {
public:
    static constexpr const char* START_DRAG = "startDrag";
    static constexpr const char* STOP_DRAG = "stopDrag";

    using Event::Event;
};

} // namespace lumeno::events
