/*
 * Scrolls one content object by placing it at the negated scroll position inside a clipped pane. A
 * press on the pane measures the content and, if there is room to scroll, listens on the stage for
 * moves and the release until endDrag(). Programmatic changes enter through setScrollPosition()
 * and drag moves through scrollTo(), which does the clamping, placing, bar drawing and event for
 * both. contentRect_ must be measured before the limits mean anything, so size and content changes
 * end in refresh().
 */
#include "platform/display/ScrollPane.h"

#include "platform/display/Stage.h"
#include "platform/events/DisplayEvents.h"
#include "platform/events/MouseEvent.h"

#include <algorithm>
#include <cmath>

namespace platform::display {

namespace {

constexpr double BAR_THICKNESS = 4;
constexpr double BAR_MARGIN = 2;
constexpr double BAR_ALPHA = 0.5;

} // namespace

ScrollPane::ScrollPane(Direction direction) : direction_(direction), bar_(std::make_shared<Shape>()) {
    // Lets a press on the bar through to what lies below it, so it can start a drag too.
    bar_->setTakesInput(false);
    addChild(bar_);
    addEventListener(events::MouseEvent::MOUSE_DOWN, [this](events::Event&) { beginDrag(); });
    addEventListener(events::DisplayEvents::REMOVED_FROM_STAGE, [this](events::Event&) { endDrag(); });
}

ScrollPane::~ScrollPane() {
    // The stage's listeners capture this, so they must be gone before the pane is.
    endDrag();
}

void ScrollPane::setContent(std::shared_ptr<DisplayObject> content) {
    if (content == content_)
        return;
    // The old content may have been moved to another parent meanwhile; it is then left there.
    if (content_ && content_->parent() == this)
        removeChild(*content_);
    content_ = std::move(content);
    // Index 0 keeps the content below the bar.
    if (content_)
        addChildAt(content_, 0);
    scroll_ = {};
    refresh();
}

void ScrollPane::setSize(double width, double height) {
    paneWidth_ = std::max(0.0, width);
    paneHeight_ = std::max(0.0, height);
    setClipRect(QRectF(0, 0, paneWidth_, paneHeight_));
    drawFrame();
    refresh();
}

// The width asked for is in the parent's frame, so the scale is divided out and left unchanged:
// 300 at scale 2 makes a pane 150 wide.
void ScrollPane::setWidth(double width) {
    setSize(scaleX() != 0 ? width / scaleX() : width, paneHeight_);
}

void ScrollPane::setHeight(double height) {
    setSize(paneWidth_, scaleY() != 0 ? height / scaleY() : height);
}

void ScrollPane::setScrollBarColor(std::uint32_t rgb) {
    barColor_ = rgb;
    setScrollPosition(scroll_);
}

void ScrollPane::setScrollBarShown(bool shown) {
    barShown_ = shown;
    drawBar();
}

QPointF ScrollPane::scrollPosition() const {
    return scroll_;
}

// Never negative, which scrollTo() relies on for a valid clamp range. Content 400 high in a pane
// 100 high gives 300.
QPointF ScrollPane::maxScroll() const {
    return {scrollsX() ? std::max(0.0, contentRect_.width() - paneWidth_) : 0.0,
            scrollsY() ? std::max(0.0, contentRect_.height() - paneHeight_) : 0.0};
}

void ScrollPane::setScrollPosition(QPointF position) {
    scrollTo(position);
    // Scrolled by someone else in the middle of a drag (a pinch recentring a zoom while the
    // fingers pan): the drag goes on from here, rather than jumping back to where it began.
    if (dragging_) {
        pressPoint_ = mousePosition();
        pressScroll_ = scroll_;
    }
}

void ScrollPane::scrollTo(QPointF position) {
    const QPointF limit = maxScroll();
    const QPointF clamped(std::clamp(position.x(), 0.0, limit.x()), std::clamp(position.y(), 0.0, limit.y()));
    const bool moved = clamped != scroll_;
    scroll_ = clamped;
    // The content is placed even when scroll_ did not change, which puts it back if something else
    // moved it along a scrolling axis.
    if (content_) {
        if (scrollsX())
            content_->setX(-scroll_.x());
        if (scrollsY())
            content_->setY(-scroll_.y());
    }
    // The bar is redrawn before the event goes out, so listeners find content and bar already in
    // step.
    drawBar();
    if (moved)
        dispatchEvent(events::Event(events::DisplayEvents::SCROLL));
}

void ScrollPane::refresh() {
    measure();
    // Sets the same position again to clamp it to the new limits: at 200 in a pane of 100, content
    // that shrank to 250 goes back to 150.
    setScrollPosition(scroll_);
}

bool ScrollPane::scrollsX() const {
    return direction_ != Direction::Vertical;
}

bool ScrollPane::scrollsY() const {
    return direction_ != Direction::Horizontal;
}

void ScrollPane::measure() {
    // The extent from the content's origin to its far edges, at its scale: what can be scrolled.
    if (!content_) {
        contentRect_ = {};
        return;
    }
    const QRectF local = content_->clippedBounds();
    contentRect_ = QRectF(0, 0, std::max(0.0, local.right()) * std::abs(content_->scaleX()),
                          std::max(0.0, local.bottom()) * std::abs(content_->scaleY()));
}

void ScrollPane::beginDrag() {
    Stage* stage = this->stage();
    if (!stage || dragging_)
        return;
    // Measured afresh: the content may have grown since the last refresh.
    refresh();
    if (maxScroll().isNull())
        return;
    dragging_ = true;
    scrolled_ = false;
    // Taken in the pane's own frame, which scrolling does not move, so the distances match the
    // units of scroll_.
    pressPoint_ = mousePosition();
    pressScroll_ = scroll_;
    dragStage_ = stage->weak_from_this();
    moveListener_ =
        stage->addEventListener(events::MouseEvent::MOUSE_MOVE, [this](events::Event&) { followDrag(); });
    upListener_ =
        stage->addEventListener(events::MouseEvent::MOUSE_UP, [this](events::Event&) { endDrag(); });
}

// Each move is counted from the press, not from the last move, so a pointer dragged past the end
// must come back by that much before the content follows. Pressed at y 50 with scroll 20, a
// pointer at 40 gives a delta of −10, which is over the threshold, and scrolls to 30.
void ScrollPane::followDrag() {
    QPointF delta = mousePosition() - pressPoint_;
    if (!scrollsX())
        delta.setX(0);
    if (!scrollsY())
        delta.setY(0);
    // Once passed, the threshold no longer applies, so the drag can return to its starting point.
    if (!scrolled_ && std::max(std::abs(delta.x()), std::abs(delta.y())) > DRAG_THRESHOLD) {
        scrolled_ = true;
        if (Stage* stage = this->stage())
            stage->cancelClick();
    }
    if (scrolled_)
        scrollTo(pressScroll_ - delta);
}

void ScrollPane::endDrag() {
    if (!dragging_)
        return;
    dragging_ = false;
    // Uses the stage remembered at the press, as that is where the listeners were added, and skips
    // the removal if that stage is gone.
    if (auto stage = dragStage_.lock()) {
        stage->removeEventListener(moveListener_);
        stage->removeEventListener(upListener_);
    }
    dragStage_.reset();
}

void ScrollPane::drawFrame() {
    // An invisible fill over the whole pane, so a drag can start where no content is.
    graphics().clear();
    graphics().beginFill(0x000000, 0);
    graphics().drawRect(0, 0, paneWidth_, paneHeight_);
    graphics().endFill();
}

void ScrollPane::drawBar() {
    Graphics& bar = bar_->graphics();
    bar.clear();
    if (!barShown_)
        return;
    bar.beginFill(barColor_, BAR_ALPHA);
    const QPointF limit = maxScroll();
    if (limit.x() > 0) {
        // The bar takes the same share of the pane as the pane does of the content. For a pane of
        // 100, content of 400 and scroll 150 of 300, the length is 25 and the offset 75 × 150 /
        // 300 = 37.5. A limit above 0 means the content is larger than the pane, so neither
        // divisor is zero.
        const double length = paneWidth_ * paneWidth_ / contentRect_.width();
        const double offset = (paneWidth_ - length) * scroll_.x() / limit.x();
        bar.drawRoundRect(offset, paneHeight_ - BAR_THICKNESS - BAR_MARGIN, length, BAR_THICKNESS,
                          BAR_THICKNESS, BAR_THICKNESS);
    }
    if (limit.y() > 0) {
        const double length = paneHeight_ * paneHeight_ / contentRect_.height();
        const double offset = (paneHeight_ - length) * scroll_.y() / limit.y();
        bar.drawRoundRect(paneWidth_ - BAR_THICKNESS - BAR_MARGIN, offset, BAR_THICKNESS, length,
                          BAR_THICKNESS, BAR_THICKNESS);
    }
    bar.endFill();
}

} // namespace platform::display
