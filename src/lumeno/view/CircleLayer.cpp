/*
 * Keeps a list of marks and one child shape for each, in the same order, so that the last mark and
 * the last child belong together; a child added in another way would break that pairing.
 */
#include "lumeno/view/CircleLayer.h"

#include "platform/display/Shape.h"

namespace lumeno::view {

namespace {

constexpr double DOT_SHARE = 0.25;

double alphaOf(std::uint32_t argb) {
    // The top byte is the alpha: 0x4D is 77, and 77 / 255 is about 0.30.
    return (argb >> 24) / 255.0;
}

} // namespace

void CircleLayer::addMark(double x, double y, double radius) {
    marks_.push_back({x, y, 2 * radius, 2 * radius});
    auto shape = std::make_shared<platform::display::Shape>();
    platform::display::Graphics& drawing = shape->graphics();
    drawing.beginFill(DISC_COLOR & 0xFFFFFF, alphaOf(DISC_COLOR));
    // A mark at (10, 20) with radius 5 has its centre at (15, 25).
    drawing.drawCircle(x + radius, y + radius, radius);
    drawing.beginFill(DOT_COLOR & 0xFFFFFF, alphaOf(DOT_COLOR));
    drawing.drawCircle(x + radius, y + radius, radius * DOT_SHARE);
    drawing.endFill();
    shape->setTakesInput(false);
    addChild(shape);
}

int CircleLayer::removeTopMark() {
    if (marks_.empty())
        return 0;
    marks_.pop_back();
    removeChildAt(numChildren() - 1);
    return static_cast<int>(marks_.size());
}

void CircleLayer::removeAllMarks() {
    marks_.clear();
    removeAllChildren();
}

} // namespace lumeno::view
