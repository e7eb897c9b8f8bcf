#pragma once

#include "platform/events/Event.h"

namespace dialogs::events {

// The save dialog's confirmation.
class DialogEvent : public platform::events::Event {
public:
    static constexpr const char* SAVE = "save";

    using Event::Event;
};

} // namespace dialogs::events
