/*
 * Drags one object by recording its offset from the pointer at the start and adding that offset to
 * the pointer's position on each later move. The object is held weakly, so a drag does not keep it
 * alive.
 */
#include "platform/display/DragHelper.h"

#include "platform/display/Container.h"

#include <algorithm>

namespace platform::display {

void DragHelper::start(DisplayObject& object, QPointF stagePointer, bool lockCenter,
                       std::optional<QRectF> bounds) {
    object_ = object.weak_from_this();
    // An object at x 100 pressed at 110 gets −10, so a pointer at 150 puts it at 140.
    offset_ = lockCenter ? QPointF() : object.position() - pointerInParent(object, stagePointer);
    // std::clamp in follow() needs left ≤ right and top ≤ bottom, which normalizing ensures.
    bounds_ = bounds ? std::optional<QRectF>(bounds->normalized()) : std::nullopt;
    follow(stagePointer);
}

void DragHelper::stop() {
    object_.reset();
}

DisplayObject* DragHelper::object() const {
    return object_.lock().get();
}

void DragHelper::follow(QPointF stagePointer) {
    std::shared_ptr<DisplayObject> object = object_.lock();
    if (!object)
        return;
    QPointF position = pointerInParent(*object, stagePointer) + offset_;
    if (bounds_) {
        position.setX(std::clamp(position.x(), bounds_->left(), bounds_->right()));
        position.setY(std::clamp(position.y(), bounds_->top(), bounds_->bottom()));
    }
    object->setPosition(position.x(), position.y());
}

QPointF DragHelper::pointerInParent(const DisplayObject& object, QPointF stagePointer) const {
    return object.parent() ? object.parent()->globalToLocal(stagePointer) : stagePointer;
}

} // namespace platform::display
