/*
 * Answers the bounds, hit, outline and paint calls of a display object by handing them to the
 * shape's own Graphics, so all four agree on one drawing.
 */
#include "platform/display/Shape.h"

#include "platform/display/TreePainter.h"

namespace platform::display {

Shape::Shape() : graphics_(*this) {}

QRectF Shape::contentBounds() const {
    return graphics_.bounds();
}

bool Shape::hitsContent(QPointF local) const {
    return graphics_.contains(local);
}

QPainterPath Shape::contentShape() const {
    return graphics_.shape();
}

void Shape::paintContent(TreePainter& painter) const {
    graphics_.paint(painter.painter());
}

} // namespace platform::display
