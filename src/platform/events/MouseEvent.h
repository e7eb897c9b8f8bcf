#pragma once

#include "platform/events/Event.h"

#include <QPointF>
#include <Qt>

namespace platform::events {

// A pointer event sent by the stage to the topmost object under the pointer that takes input.
// The stage position is in stage units (one unit is one physical pixel); the local position is
// in the frame of the target, the object the stage chose.
class MouseEvent : public Event {
public:
    static constexpr const char* MOUSE_DOWN = "mouseDown";
    static constexpr const char* MOUSE_UP = "mouseUp";
    static constexpr const char* MOUSE_MOVE = "mouseMove";
    // A press and a release on the same object, unless something cancelled the click in between
    // (a scroll pane does, once a press turns into a scroll).
    static constexpr const char* CLICK = "click";
    static constexpr const char* MOUSE_OVER = "mouseOver";
    static constexpr const char* MOUSE_OUT = "mouseOut";
    // delta() carries Qt's angle delta: 120 per notch of a common wheel, positive away from the
    // user; never 0.
    static constexpr const char* MOUSE_WHEEL = "mouseWheel";
    // Sent to the object that received the press when the release happens over another object,
    // so a pressed control can let go wherever the pointer ends.
    static constexpr const char* RELEASE_OUTSIDE = "releaseOutside";

    MouseEvent(std::string type, QPointF stagePosition, QPointF localPosition, bool buttonDown,
               Qt::KeyboardModifiers modifiers = {}, int delta = 0, bool bubbles = true);

    QPointF stagePosition() const { return stagePosition_; }
    double stageX() const { return stagePosition_.x(); }
    double stageY() const { return stagePosition_.y(); }
    QPointF localPosition() const { return localPosition_; }
    double localX() const { return localPosition_.x(); }
    double localY() const { return localPosition_.y(); }
    bool buttonDown() const { return buttonDown_; }
    Qt::KeyboardModifiers modifiers() const { return modifiers_; }
    int delta() const { return delta_; }

    std::unique_ptr<Event> clone() const override;

protected:
    MouseEvent(const MouseEvent& other) = default;

private:
    QPointF stagePosition_;
    QPointF localPosition_;
    bool buttonDown_;
    Qt::KeyboardModifiers modifiers_;
    int delta_;
};

} // namespace platform::events
