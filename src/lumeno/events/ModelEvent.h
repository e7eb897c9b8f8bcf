#pragma once

#include "platform/events/Event.h"

namespace lumeno::events {

// The model's change notifications on the bus; handlers read the model itself.
class ModelEvent : public platform::events::Event {
public:
    static constexpr const char* TOOL_CHANGED = "toolChanged";
    static constexpr const char* BITMAP_CHANGED = "bitmapChanged";

    using Event::Event;
};

} // namespace lumeno::events
