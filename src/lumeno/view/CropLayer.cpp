/*
 * Lets the user choose a crop window by dragging one of its corners or the window itself. The four
 * handle positions and window_ describe the same rectangle, and synchronise() brings them back
 * into agreement after either has moved, then redraws the hole and the size readout. start() has
 * to place the handles first. During a drag a handler on the stage's clock runs synchronise() on
 * its frames, until a mouse-up on the stage, the layer's removal from it or another start() ends
 * the drag.
 */
#include "lumeno/view/CropLayer.h"

#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/events/DisplayEvents.h"
#include "platform/events/MouseEvent.h"

#include <algorithm>
#include <cmath>

namespace lumeno::view {

using platform::display::BlendMode;
using platform::display::DisplayObject;
using platform::display::Shape;
using platform::display::TextField;
using platform::events::Event;
using platform::events::MouseEvent;

namespace {

constexpr double HANDLE_ALPHA = 0.2;
constexpr double HANDLE_DOT_ALPHA = 0.8;
constexpr double LABEL_FONT_SIZE = 14;
// The readout sits on a panel of the dialogs' charcoal, a little larger than its text.
constexpr std::uint32_t PANEL_COLOR = 0x1E1F22;
constexpr double PANEL_ALPHA = 0.94;
constexpr double PANEL_MARGIN = 4;
constexpr double PANEL_CORNER = 8;

std::shared_ptr<Shape> makeHandle(double handleScale) {
    // Both circles are centred on the shape's origin, so a handle's position is the crop corner
    // itself.
    auto handle = std::make_shared<Shape>();
    handle->graphics().beginFill(0xFFFFFF, HANDLE_ALPHA);
    handle->graphics().drawCircle(0, 0, CropLayer::HANDLE_RADIUS * handleScale);
    handle->graphics().beginFill(0xFFFFFF, HANDLE_DOT_ALPHA);
    handle->graphics().drawCircle(0, 0, CropLayer::HANDLE_DOT_RADIUS * handleScale);
    handle->graphics().endFill();
    return handle;
}

std::shared_ptr<TextField> makeLabel() {
    auto label = std::make_shared<TextField>();
    label->setFontSize(LABEL_FONT_SIZE);
    label->setBold(true);
    label->setTextColor(0xFFFFFF);
    // It sits over handle TL's disc; the handle must stay grabbable through it.
    label->setTakesInput(false);
    return label;
}

int roundHalfUp(double value) {
    return static_cast<int>(std::floor(value + 0.5));
}

// Fixed-point with the given number of significant digits, never an exponent.
QString significant(double value, int digits) {
    // The negated test catches NaN as well as zero and negative values; at two digits they all
    // give 0.0.
    if (!(value > 0) || !std::isfinite(value))
        return QString::number(0.0, 'f', digits - 1);
    // The exponent places the first significant digit: 0.5625 has exponent -1, so two digits need
    // two decimals and give 0.56. Large values keep all their whole digits.
    const int exponent = static_cast<int>(std::floor(std::log10(value)));
    int decimals = std::max(0, digits - 1 - exponent);
    // 0.996 rounds to 1.00 at two digits, one too many: the rounded value decides them.
    if (QString::number(value, 'f', decimals).toDouble() >= std::pow(10.0, exponent + 1))
        decimals = std::max(0, decimals - 1);
    return QString::number(value, 'f', decimals);
}

} // namespace

CropLayer::CropLayer(double handleScale)
    : overlay_(std::make_shared<Shape>()), windowShape_(std::make_shared<Shape>()),
      labelPanel_(std::make_shared<Shape>()), label_(makeLabel()) {
    setBlendMode(BlendMode::Layer);
    windowShape_->setBlendMode(BlendMode::Erase);
    // The window erases what was drawn before it in this layer, which is the overlay; the handles,
    // the panel and the text are added later and stay whole.
    addChild(overlay_);
    addChild(windowShape_);
    for (auto& handle : handles_) {
        handle = makeHandle(handleScale);
        addChild(handle);
    }
    labelPanel_->setTakesInput(false);
    addChild(labelPanel_);
    addChild(label_);

    windowShape_->addEventListener(MouseEvent::MOUSE_DOWN, [this](Event&) { startDragging(*windowShape_); });
    for (auto& handle : handles_) {
        Shape* target = handle.get();
        handle->addEventListener(MouseEvent::MOUSE_DOWN, [this, target](Event&) { startDragging(*target); });
    }
    // A drag has handlers on the stage and its clock, so it may not go on once the layer has left
    // them.
    addEventListener(platform::events::DisplayEvents::REMOVED_FROM_STAGE, [this](Event&) { cancelDrag(); });
}

CropLayer::~CropLayer() {
    // Those handlers capture this and must be gone before the layer is.
    cancelDrag();
}

void CropLayer::setSize(double width, double height, double handleScale) {
    overlay_->graphics().clear();
    overlay_->graphics().beginFill(0x000000, OVERLAY_ALPHA);
    overlay_->graphics().drawRect(0, 0, width, height);
    overlay_->graphics().endFill();
    for (auto& handle : handles_)
        handle->setScale(handleScale);
}

QPointF CropLayer::handle(Corner corner) const {
    return handles_[corner]->position();
}

void CropLayer::start(const QRectF& photo, double padding) {
    cancelDrag();
    photo_ = photo;
    padding_ = padding;
    // A photo shorter than twice the padding on an axis leaves no room for the inset there; the
    // window then spans the photo on that axis.
    const double insetX = photo.width() >= 2 * padding ? padding : 0;
    const double insetY = photo.height() >= 2 * padding ? padding : 0;
    // For a photo of 300 by 50 at the origin and a padding of 40, insetX is 40 but insetY is 0, as
    // 50 is less than 80: the window runs from (40, 0) to (260, 50).
    handles_[TopLeft]->setPosition(photo.left() + insetX, photo.top() + insetY);
    handles_[TopRight]->setPosition(photo.right() - insetX, photo.top() + insetY);
    handles_[BottomLeft]->setPosition(photo.left() + insetX, photo.bottom() - insetY);
    handles_[BottomRight]->setPosition(photo.right() - insetX, photo.bottom() - insetY);
    // Ending a drag leaves its target set. After a window drag, synchronise() would otherwise put
    // the handles back around the old window.
    dragTarget_ = nullptr;
    synchronise();
}

// Belongs after start(), while no drag target is set: with the window as target, synchronise()
// would restore the handles from window_ and lose these moves.
void CropLayer::keepHandlesClearOf(const QRectF& area) {
    for (int corner = TopLeft; corner <= BottomRight; ++corner)
        clearHandle(static_cast<Corner>(corner), area);
    synchronise();
}

void CropLayer::clearHandle(Corner corner, const QRectF& area) {
    const double r = handles_[corner]->width() / 2;
    const QPointF at = handle(corner);
    // Rectangles that only touch do not intersect, so a handle moved to exactly r past the area
    // counts as clear.
    if (!QRectF(at.x() - r, at.y() - r, 2 * r, 2 * r).intersects(area))
        return;
    const bool left = corner == TopLeft || corner == BottomLeft;
    const bool top = corner == TopLeft || corner == TopRight;
    // Relies on the corners being numbered so that opposite ones add up to BottomRight, as 1 and 2
    // do when it is 3.
    const QPointF opposite = handle(static_cast<Corner>(BottomRight - corner));
    // The edge moved to just past the area, horizontally or vertically, if the window keeps room.
    const double x = left ? area.right() + r : area.left() - r;
    const double y = top ? area.bottom() + r : area.top() - r;
    // Only inward, and never closer to the opposite handle than the padding.
    const bool xFits =
        left ? x > at.x() && x <= opposite.x() - padding_ : x < at.x() && x >= opposite.x() + padding_;
    const bool yFits =
        top ? y > at.y() && y <= opposite.y() - padding_ : y < at.y() && y >= opposite.y() + padding_;
    // The shorter move wins when both fit. With r 10, TopLeft at (40, 40) and an area from (0, 0)
    // to (60, 45), x would be 70 and y 55, so the top edge moves down by 15. If neither fits, the
    // handle stays.
    const bool moveX = xFits && (!yFits || std::abs(x - at.x()) <= std::abs(y - at.y()));
    if (!moveX && !yFits)
        return;
    // The neighbour on the moved edge has to go along: synchronise() lets the handles align each
    // other in turn, and one left behind could pull the edge back.
    const Corner sameX = left ? (top ? BottomLeft : TopLeft) : (top ? BottomRight : TopRight);
    const Corner sameY = top ? (left ? TopRight : TopLeft) : (left ? BottomRight : BottomLeft);
    if (moveX) {
        handles_[corner]->setX(x);
        handles_[sameX]->setX(x);
    } else {
        handles_[corner]->setY(y);
        handles_[sameY]->setY(y);
    }
}

void CropLayer::startDragging(DisplayObject& target) {
    platform::display::Stage* onStage = stage();
    if (!onStage)
        return;
    // The members below hold one drag's registrations, so an open drag is ended before they are
    // overwritten.
    cancelDrag();
    dragTarget_ = &target;
    target.startDrag(false, dragBounds(target));
    dragging_ = true;
    clock_ = &onStage->clock();
    // startDrag() is given the target alone; this handler brings the other handles, the window and
    // the readout along.
    frameHandler_ = clock_->addFrameHandler([this] { synchronise(); });
    releaseSource_ = onStage->weak_from_this();
    // Listening on the stage ends the drag even when the button is released away from the handle.
    releaseListener_ = onStage->addEventListener(MouseEvent::MOUSE_UP, [this](Event&) { stopDragging(); });
}

// The ranges keep every corner on the photo and each handle at least the padding from its
// neighbours; on a photo too small for that a range shrinks to where the handle is.
QRectF CropLayer::dragBounds(const DisplayObject& target) const {
    const double p = padding_;
    if (&target == windowShape_.get()) {
        // The range is for the window's top left corner: a window 100 wide on a photo 300 wide can
        // move across 200.
        return {photo_.left(), photo_.top(), std::max(0.0, photo_.width() - window_.width()),
                std::max(0.0, photo_.height() - window_.height())};
    }
    const QPointF tl = handle(TopLeft);
    const QPointF tr = handle(TopRight);
    const QPointF bl = handle(BottomLeft);
    const bool left = &target == handles_[TopLeft].get() || &target == handles_[BottomLeft].get();
    const bool top = &target == handles_[TopLeft].get() || &target == handles_[TopRight].get();
    // Handles on one edge share its coordinate, so three corners serve for all four. With a photo
    // from 0 to 300, tl.x 40, tr.x 260 and padding 40, a left handle ranges from 0 to 220 and a
    // right one from 80 to 300.
    const double x0 = left ? photo_.left() : std::min(tl.x() + p, photo_.right());
    const double x1 = left ? std::max(photo_.left(), tr.x() - p) : photo_.right();
    const double y0 = top ? photo_.top() : std::min(tr.y() + p, photo_.bottom());
    const double y1 = top ? std::max(photo_.top(), bl.y() - p) : photo_.bottom();
    return QRectF(QPointF(x0, y0), QPointF(x1, y1));
}

void CropLayer::stopDragging() {
    if (!dragging_)
        return;
    endDrag();
    // Takes in any movement since the last frame; cancelDrag() leaves this out.
    synchronise();
}

void CropLayer::cancelDrag() {
    if (dragging_)
        endDrag();
}

void CropLayer::endDrag() {
    // dragTarget_ is kept, because stopDragging() still needs it for its closing synchronise().
    dragging_ = false;
    if (dragTarget_)
        dragTarget_->stopDrag();
    if (clock_)
        clock_->removeFrameHandler(frameHandler_);
    clock_ = nullptr;
    if (auto source = releaseSource_.lock())
        source->removeEventListener(releaseListener_);
    releaseSource_.reset();
}

void CropLayer::synchronise() {
    if (dragTarget_ == windowShape_.get()) {
        // Only the place changes here; the size is kept and the handles are set around it.
        window_.moveTo(windowShape_->position());
        handles_[TopLeft]->setPosition(window_.left(), window_.top());
        handles_[TopRight]->setPosition(window_.right(), window_.top());
        handles_[BottomLeft]->setPosition(window_.left(), window_.bottom());
        handles_[BottomRight]->setPosition(window_.right(), window_.bottom());
    } else {
        for (int corner = TopLeft; corner <= BottomRight; ++corner) {
            // During a handle drag only that handle leads. If all four did, TopLeft would set a
            // dragged BottomLeft back to its old x. Without a target they already agree.
            if (!dragTarget_ || dragTarget_ == handles_[corner].get())
                followHandle(static_cast<Corner>(corner));
        }
        const QPointF tl = handle(TopLeft);
        window_ = QRectF(tl.x(), tl.y(), handle(TopRight).x() - tl.x(), handle(BottomLeft).y() - tl.y());
    }
    drawWindow();
    const int width = roundHalfUp(handle(TopRight).x() - handle(TopLeft).x());
    const int height = roundHalfUp(handle(BottomRight).y() - handle(TopRight).y());
    label_->setText(labelText(width, height));
    label_->setPosition(handle(TopLeft).x() + LABEL_OFFSET, handle(TopLeft).y() + LABEL_OFFSET);
    // Follows the label's new text and position, since the panel copies both its size and its
    // place.
    drawLabelPanel();
}

void CropLayer::drawLabelPanel() {
    platform::display::Graphics& panel = labelPanel_->graphics();
    panel.clear();
    panel.beginFill(PANEL_COLOR, PANEL_ALPHA);
    // Panel and label share one position, so the panel starts a margin before it: a label of 100
    // by 36 gets a panel of 108 by 44.
    panel.drawRoundRect(-PANEL_MARGIN, -PANEL_MARGIN, label_->width() + 2 * PANEL_MARGIN,
                        label_->height() + 2 * PANEL_MARGIN, PANEL_CORNER);
    panel.endFill();
    labelPanel_->setPosition(label_->x(), label_->y());
}

// The two neighbours of a corner share one of its coordinates each; the opposite corner stays.
void CropLayer::followHandle(Corner corner) {
    const QPointF at = handle(corner);
    auto setX = [this](Corner c, double x) { handles_[c]->setX(x); };
    auto setY = [this](Corner c, double y) { handles_[c]->setY(y); };
    switch (corner) {
    case TopLeft:
        // TopLeft moved to (50, 30) gives BottomLeft the x 50 and TopRight the y 30.
        setX(BottomLeft, at.x());
        setY(TopRight, at.y());
        break;
    case TopRight:
        setX(BottomRight, at.x());
        setY(TopLeft, at.y());
        break;
    case BottomLeft:
        setX(TopLeft, at.x());
        setY(BottomRight, at.y());
        break;
    case BottomRight:
        setX(TopRight, at.x());
        setY(BottomLeft, at.y());
        break;
    }
}

void CropLayer::drawWindow() {
    // The rectangle is drawn from the shape's origin, so the shape's position is the window's top
    // left corner, as dragBounds() and synchronise() expect.
    windowShape_->setPosition(window_.x(), window_.y());
    windowShape_->graphics().clear();
    windowShape_->graphics().beginFill(0xFFFFFF);
    windowShape_->graphics().drawRect(0, 0, window_.width(), window_.height());
    windowShape_->graphics().endFill();
}

QString CropLayer::labelText(double width, double height) {
    const int w = roundHalfUp(width);
    const int h = roundHalfUp(height);
    // Taken from the rounded sizes, so it agrees with the numbers shown; a height of 0 gives a
    // ratio of 0.
    const double ratio = h != 0 ? static_cast<double>(w) / h : 0;
    // 1600 by 900 reads 1.78 at three digits and 900 by 1600 reads 0.56 at two; a square reads
    // 1.0.
    return QStringLiteral("size: %1w x %2h\naspect ratio: %3")
        .arg(w)
        .arg(h)
        .arg(significant(ratio, ratio > 1 ? 3 : 2));
}

} // namespace lumeno::view
