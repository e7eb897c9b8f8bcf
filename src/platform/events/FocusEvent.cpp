/*
 * Builds and copies focus events, with bubbling switched on whatever the type string.
 */
#include "platform/events/FocusEvent.h"

namespace platform::events {

FocusEvent::FocusEvent(std::string type) : Event(std::move(type), true) {}

std::unique_ptr<Event> FocusEvent::clone() const {
    return std::unique_ptr<Event>(new FocusEvent(*this));
}

} // namespace platform::events
