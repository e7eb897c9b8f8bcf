#pragma once

#include <QPointF>
#include <QRectF>
#include <memory>
#include <optional>

namespace platform::display {

class DisplayObject;

// Moves one object with the pointer: its position in its parent's frame keeps the offset from
// the pointer that it had when the drag began (or puts its origin under the pointer with
// lockCenter), clamped to the bounds rectangle. Forgets an object that died.
class DragHelper {
public:
    void start(DisplayObject& object, QPointF stagePointer, bool lockCenter, std::optional<QRectF> bounds);
    void stop();
    DisplayObject* object() const;
    // Called by the stage on every pointer move.
    void follow(QPointF stagePointer);

private:
    QPointF pointerInParent(const DisplayObject& object, QPointF stagePointer) const;

    std::weak_ptr<DisplayObject> object_;
    QPointF offset_;
    std::optional<QRectF> bounds_;
};

} // namespace platform::display
