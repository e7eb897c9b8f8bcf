/*
 * Stores a mouse event's pointer data and copies it, leaving bubbling to the caller.
 */
#include "platform/events/MouseEvent.h"

namespace platform::events {

MouseEvent::MouseEvent(std::string type, QPointF stagePosition, QPointF localPosition, bool buttonDown,
                       Qt::KeyboardModifiers modifiers, int delta, bool bubbles)
    : Event(std::move(type), bubbles), stagePosition_(stagePosition), localPosition_(localPosition),
      buttonDown_(buttonDown), modifiers_(modifiers), delta_(delta) {}

std::unique_ptr<Event> MouseEvent::clone() const {
    // Plain new, because std::make_unique cannot reach the protected copy constructor.
    return std::unique_ptr<Event>(new MouseEvent(*this));
}

} // namespace platform::events
