#pragma once

#include "platform/events/Event.h"

namespace lumeno::view::events {

// The image view placed a circle mark.
class ImageViewEvent : public platform::events::Event {
public:
    static constexpr const char* CIRCLE_ADDED = "circleAdded";

    using Event::Event;
};

} // namespace lumeno::view::events
