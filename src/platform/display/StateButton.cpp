/*
 * Reduces pointer events to two flags, pointerOver_ and pressed_, from which state() derives what
 * to draw. Bounds, outline and painting follow the shown object, while hits are tested against the
 * hit object alone, so the clickable area does not change with the state. The setters and
 * screenScaleChanged() pass each state object the scale it is drawn at.
 */
#include "platform/display/StateButton.h"

#include "platform/display/TreePainter.h"
#include "platform/events/DisplayEvents.h"
#include "platform/events/MouseEvent.h"

#include <cmath>

namespace platform::display {

StateButton::StateButton(std::shared_ptr<DisplayObject> up, std::shared_ptr<DisplayObject> over,
                         std::shared_ptr<DisplayObject> down, std::shared_ptr<DisplayObject> hit)
    : up_(std::move(up)), over_(std::move(over)), down_(std::move(down)), hit_(std::move(hit)) {
    using events::MouseEvent;
    addEventListener(MouseEvent::MOUSE_OVER, [this](events::Event&) { setPointer(true, pressed_); });
    // The press is remembered while the pointer is away: the button shows up outside and down
    // again on return.
    addEventListener(MouseEvent::MOUSE_OUT, [this](events::Event&) { setPointer(false, pressed_); });
    addEventListener(MouseEvent::MOUSE_DOWN, [this](events::Event&) { setPointer(true, true); });
    addEventListener(MouseEvent::MOUSE_UP, [this](events::Event&) { setPointer(true, false); });
    addEventListener(MouseEvent::RELEASE_OUTSIDE,
                     [this](events::Event&) { setPointer(pointerOver_, false); });
    // Resets both flags, so a button removed in the middle of a press does not come back looking
    // pressed.
    addEventListener(events::DisplayEvents::REMOVED_FROM_STAGE,
                     [this](events::Event&) { setPointer(false, false); });
}

void StateButton::setUpState(std::shared_ptr<DisplayObject> object) {
    up_ = std::move(object);
    take(up_);
    invalidate();
}

void StateButton::setOverState(std::shared_ptr<DisplayObject> object) {
    over_ = std::move(object);
    take(over_);
    invalidate();
}

void StateButton::setDownState(std::shared_ptr<DisplayObject> object) {
    down_ = std::move(object);
    take(down_);
    invalidate();
}

void StateButton::setHitState(std::shared_ptr<DisplayObject> object) {
    hit_ = std::move(object);
    take(hit_);
    invalidate();
}

void StateButton::screenScaleChanged(double screenScale) {
    // Scales multiply down the tree, and the sign only mirrors: a screen scale of 0.5 with a state
    // scaleY of -2 gives 1.
    for (const std::shared_ptr<DisplayObject>& state : {up_, over_, down_, hit_})
        if (state)
            state->screenScaleChanged(screenScale * std::abs(state->scaleY()));
}

void StateButton::take(const std::shared_ptr<DisplayObject>& state) const {
    if (state)
        state->screenScaleChanged(screenScale() * std::abs(state->scaleY()));
}

StateButton::State StateButton::state() const {
    if (pointerOver_)
        return pressed_ ? State::Down : State::Over;
    return State::Up;
}

const std::shared_ptr<DisplayObject>& StateButton::shownState() const {
    switch (state()) {
    case State::Down:
        return down_ ? down_ : up_;
    case State::Over:
        return over_ ? over_ : up_;
    case State::Up:
        break;
    }
    return up_;
}

QRectF StateButton::contentBounds() const {
    const auto& shown = shownState();
    return shown ? shown->boundsInParent() : QRectF();
}

bool StateButton::hitsContent(QPointF local) const {
    const DisplayObject* hit = hitObject();
    // An object scaled to zero has no inverse transform, so no point can be mapped into it and the
    // button is not hit.
    if (!hit || !hit->transform().isInvertible())
        return false;
    // Moves the point from the button's frame into the hit object's: with that object placed at
    // (10, 0), (15, 5) becomes (5, 5).
    const QPointF point = hit->transform().inverted().map(local);
    return hit->passesClip(point) && hit->hitsContent(point);
}

QPainterPath StateButton::contentShape() const {
    const auto& shown = shownState();
    return shown ? shown->transform().map(shown->contentShape()) : QPainterPath();
}

void StateButton::paintContent(TreePainter& painter) const {
    if (const auto& shown = shownState())
        painter.paintChild(*shown);
}

const DisplayObject* StateButton::hitObject() const {
    return hit_ ? hit_.get() : up_.get();
}

void StateButton::setPointer(bool over, bool pressed) {
    const State before = state();
    pointerOver_ = over;
    pressed_ = pressed;
    // Flags can change without changing the picture: a release outside clears pressed_, but the
    // state was already Up, so no repaint is asked for.
    if (state() != before)
        invalidate();
}

} // namespace platform::display
