#pragma once

#include "platform/events/Event.h"

#include <QPointF>

namespace platform::events {

// One step of a pinch-zoom gesture, relative to the previous step: a scale above 1 spreads the
// fingers apart. Sent, bubbling, to the object under the gesture's centre.
class PinchEvent : public Event {
public:
    static constexpr const char* PINCH = "pinch";

    PinchEvent(QPointF stagePosition, QPointF localPosition, double scaleX, double scaleY);

    QPointF stagePosition() const { return stagePosition_; }
    QPointF localPosition() const { return localPosition_; }
    double scaleX() const { return scaleX_; }
    double scaleY() const { return scaleY_; }

    std::unique_ptr<Event> clone() const override;

protected:
    PinchEvent(const PinchEvent& other) = default;

private:
    QPointF stagePosition_;
    QPointF localPosition_;
    double scaleX_;
    double scaleY_;
};

} // namespace platform::events
