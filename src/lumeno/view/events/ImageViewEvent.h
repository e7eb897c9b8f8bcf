#pragma once

#include "platform/events/Event.h"

namespace lumeno::view::events {

// The image view placed a circle mark, or is held to compare: its mediator answers "compare"
// with the picture to show (ImageView::showCompared).
class ImageViewEvent : public platform::events::Event {
public:
    static constexpr const char* CIRCLE_ADDED = "circleAdded";
    static constexpr const char* COMPARE = "compare";

    using Event::Event;
};

} // namespace lumeno::view::events
