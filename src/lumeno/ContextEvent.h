#pragma once

#include "platform/events/Event.h"

namespace lumeno {

// The context's own notification that its mappings are made.
class ContextEvent : public platform::events::Event {
public:
    static constexpr const char* STARTUP_COMPLETE = "startupComplete";

    using Event::Event;
};

} // namespace lumeno
