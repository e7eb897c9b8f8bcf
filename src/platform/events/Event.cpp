/*
 * Builds events and copies them for another dispatch.
 */
#include "platform/events/Event.h"

namespace platform::events {

Event::Event(std::string type, bool bubbles, bool cancelable)
    : type_(std::move(type)), bubbles_(bubbles), cancelable_(cancelable) {}

// Target, stop flags and the dispatched mark keep their defaults, so the copy starts undelivered.
Event::Event(const Event& other)
    : type_(other.type_), bubbles_(other.bubbles_), cancelable_(other.cancelable_) {}

std::unique_ptr<Event> Event::clone() const {
    return std::unique_ptr<Event>(new Event(*this));
}

} // namespace platform::events
