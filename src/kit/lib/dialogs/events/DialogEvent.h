/*
 * Names the event type for a confirmed prompt; construction and behaviour come from the platform's
 * Event.
 */
#pragma once

#include "platform/events/Event.h"

namespace lib::dialogs::events {

// A prompt's agreement.
class DialogEvent : public platform::events::Event {
public:
    static constexpr const char* CONFIRM = "confirm";

    using Event::Event;
};

} // namespace lib::dialogs::events
