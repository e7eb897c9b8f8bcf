/*
 * Carries a slider's new position to its listeners as a fraction of the track; it does not bubble
 * unless the sender asks for that.
 */
#pragma once

#include "platform/events/CopyableEvent.h"

namespace lumeno::components::events {

// The slider's position changed.
class SliderEvent : public platform::events::CopyableEvent<SliderEvent> {
public:
    static constexpr const char* SLIDER_CHANGED = "slideChanged";

    SliderEvent(std::string type, double value, bool bubbles = false, bool cancelable = false)
        : CopyableEvent(std::move(type), bubbles, cancelable), value(value) {}

    double value;
};

} // namespace lumeno::components::events
