#pragma once

#include "platform/events/Event.h"

namespace lumeno::events {

// A request on the bus that a command carries out.
class CommandEvent : public platform::events::Event {
public:
    static constexpr const char* REVIEW_APP = "openReviewLink";

    using Event::Event;
};

} // namespace lumeno::events
