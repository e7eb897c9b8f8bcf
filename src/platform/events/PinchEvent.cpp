/*
 * Builds and copies pinch events with type and bubbling fixed; a copy takes positions and scales
 * but no dispatch state.
 */
#include "platform/events/PinchEvent.h"

namespace platform::events {

PinchEvent::PinchEvent(QPointF stagePosition, QPointF localPosition, double scaleX, double scaleY)
    : Event(PINCH, true), stagePosition_(stagePosition), localPosition_(localPosition), scaleX_(scaleX),
      scaleY_(scaleY) {}

std::unique_ptr<Event> PinchEvent::clone() const {
    return std::unique_ptr<Event>(new PinchEvent(*this));
}

} // namespace platform::events
