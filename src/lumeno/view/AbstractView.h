#pragma once

#include "platform/display/Container.h"

#include <QRectF>
#include <optional>

namespace lumeno::view {

// The base of every sized view. setSize stores the size; a derived view stores it first and then
// lays itself out.
class AbstractView : public platform::display::Container {
public:
    int viewWidth() const { return viewWidth_; }
    int viewHeight() const { return viewHeight_; }
    // Fractional sizes are truncated toward zero.
    virtual void setSize(double width = 0, double height = 0);
    // The part a user moves the view by, in the view's own frame; none where no one part is
    // (a view dragged by its whole face, or not at all).
    virtual std::optional<QRectF> dragHandle() const { return std::nullopt; }

private:
    int viewWidth_ = 0;
    int viewHeight_ = 0;
};

} // namespace lumeno::view
