/*
 * Declares a display object that holds one Graphics by value and overrides the content calls to
 * read from it; callers draw through the mutable graphics() accessor.
 */
#pragma once

#include "platform/display/DisplayObject.h"
#include "platform/display/Graphics.h"

namespace platform::display {

// A display object that shows its vector graphics.
class Shape : public DisplayObject {
public:
    Shape();

    Graphics& graphics() { return graphics_; }
    const Graphics& graphics() const { return graphics_; }

    QRectF contentBounds() const override;
    bool hitsContent(QPointF local) const override;
    QPainterPath contentShape() const override;
    void paintContent(TreePainter& painter) const override;

private:
    Graphics graphics_;
};

} // namespace platform::display
