/*
 * Routes host input to display objects as events and records what must be repainted. Press, move
 * and release store the pointer position, refresh the hover and dispatch to the object found by
 * hit test; keys go to the focus holder or the stage. Listeners can change the tree, so targets
 * are held by shared pointer during a dispatch, and stage membership or focus is checked again
 * afterwards where it matters. Changes gather in whole_, damaged_ and forgotten_, which damage()
 * turns into a region and markPainted() clears.
 */
#include "platform/display/Stage.h"

#include "platform/display/TextField.h"
#include "platform/events/DisplayEvents.h"
#include "platform/events/FocusEvent.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/events/MouseEvent.h"
#include "platform/events/PinchEvent.h"

#include <algorithm>

namespace platform::display {

namespace {

// Keeps an object alive through a dispatch when something owns it, and simply points at it
// otherwise (a stage made on the stack in a test).
std::shared_ptr<DisplayObject> hold(DisplayObject& object) {
    if (auto owned = object.weak_from_this().lock())
        return owned;
    // The aliasing constructor with an empty owner gives a pointer that is not null but owns
    // nothing. A weak_ptr made from it locks to null.
    return std::shared_ptr<DisplayObject>(std::shared_ptr<DisplayObject>(), &object);
}

// The subtree in display order, parent before children.
void collect(DisplayObject& object, std::vector<std::shared_ptr<DisplayObject>>& out) {
    // The list is a snapshot taken before events go out, so listeners can change the children
    // without disturbing the walk over it.
    out.push_back(hold(object));
    if (auto* container = dynamic_cast<Container*>(&object)) {
        for (auto& child : container->children())
            collect(*child, out);
    }
}

// Calls found for every drawn object below object, itself included, that changed without saying
// so; stops early when found returns true.
template <typename Found> bool findPendingChanges(const DisplayObject& object, const Found& found) {
    // A hidden, fully transparent or mask object ends the search for its whole subtree, not just
    // for itself.
    if (!object.isVisible() || object.alpha() <= 0 || object.isMask())
        return false;
    if (object.hasPendingChange() && found(object))
        return true;
    if (auto* container = dynamic_cast<const Container*>(&object)) {
        return std::any_of(container->children().begin(), container->children().end(),
                           [&](auto& child) { return findPendingChanges(*child, found); });
    }
    return false;
}

// Anti-aliased edges and strokes reach a little past the bounds their pixels are counted in.
QRect paintedPixels(const QRectF& bounds) {
    // Rounds outward to whole pixels, then adds two on each side: a span from 10.4 to 20.2 becomes
    // 10 to 21, then 8 to 23. Empty bounds stay empty, so the margin cannot create damage for
    // something that was not painted.
    return bounds.isEmpty() ? QRect() : bounds.toAlignedRect().adjusted(-2, -2, 2, 2);
}

} // namespace

Stage::Stage(motion::FrameClock& clock) : clock_(clock) {
    // The stage is assigned to itself as well, so the stage() == this checks below also accept the
    // stage as a target.
    assignStage(*this, this);
}

Stage::~Stage() {
    // The children leave while the stage can still hear it.
    for (auto& child : children())
        assignStage(*child, nullptr);
}

void Stage::resize(int width, int height) {
    if (width == width_ && height == height_)
        return;
    width_ = width;
    height_ = height;
    invalidate();
    dispatchEvent(events::Event(events::DisplayEvents::RESIZE));
}

void Stage::setBackgroundColor(std::uint32_t rgb) {
    background_ = rgb;
    invalidate();
}

DisplayObject* Stage::focus() const {
    return focus_.lock().get();
}

void Stage::setFocus(DisplayObject* object) {
    // An object outside this tree is treated as null, which clears the focus instead of leaving it
    // where it was.
    if (object && object->stage() != this)
        object = nullptr;
    std::shared_ptr<DisplayObject> old = focus_.lock();
    if (old.get() == object)
        return;
    // The focus moves before either event is sent, so a focusOut listener that reads focus()
    // already gets the new holder.
    focus_ = object ? hold(*object) : std::weak_ptr<DisplayObject>();
    invalidate();
    if (old && old->stage() == this)
        old->dispatchEvent(events::FocusEvent(events::FocusEvent::FOCUS_OUT));
    // A focusOut listener may have moved the focus again or destroyed the object. Comparing
    // addresses with the locked pointer detects both without touching the object, and focusIn is
    // then skipped.
    if (object && focus_.lock().get() == object)
        hold(*object)->dispatchEvent(events::FocusEvent(events::FocusEvent::FOCUS_IN));
}

void Stage::pressPointer(QPointF position, Qt::KeyboardModifiers modifiers) {
    pointer_ = position;
    pointerDown_ = true;
    clickCancelled_ = false;
    // Hover events come before the press, and the target is looked up after them because their
    // listeners may rearrange the tree.
    updateHover(modifiers);
    std::shared_ptr<DisplayObject> target = targetAt(position);
    // Kept weakly: an object destroyed during the press gets neither a click nor a release event.
    pressed_ = target;
    auto* field = dynamic_cast<TextField*>(target.get());
    // The focus changes before "mouse down" is sent, so listeners for the press find it already
    // settled.
    setFocus(field && field->isEditable() ? field : nullptr);
    sendMouse(*target, events::MouseEvent::MOUSE_DOWN, modifiers);
}

void Stage::movePointer(QPointF position, Qt::KeyboardModifiers modifiers) {
    pointer_ = position;
    // The drag is updated before the hit tests, so the hover and the move target reflect its
    // result.
    drag_.follow(position);
    updateHover(modifiers);
    sendMouse(*targetAt(position), events::MouseEvent::MOUSE_MOVE, modifiers);
}

void Stage::releasePointer(QPointF position, Qt::KeyboardModifiers modifiers) {
    pointer_ = position;
    drag_.follow(position);
    // Cleared before dispatching, because sendMouse() copies this flag into the event.
    pointerDown_ = false;
    std::shared_ptr<DisplayObject> target = targetAt(position);
    std::shared_ptr<DisplayObject> pressed = pressed_.lock();
    pressed_.reset();
    sendMouse(*target, events::MouseEvent::MOUSE_UP, modifiers);
    // The mouse-up listener may have removed the pressed object, and then nothing more is sent.
    // Pressing and releasing on A sends up and click to A; releasing on B sends up to B and
    // release-outside to A; a cancelled click over A sends only the up.
    if (pressed && pressed->stage() == this) {
        if (pressed == target && !clickCancelled_)
            sendMouse(*target, events::MouseEvent::CLICK, modifiers);
        else if (pressed != target)
            sendMouse(*pressed, events::MouseEvent::RELEASE_OUTSIDE, modifiers);
    }
    // Looked up again because the listeners just called may have moved, added or removed objects
    // under a pointer that stands still.
    updateHover(modifiers);
}

void Stage::turnWheel(QPointF position, int delta, Qt::KeyboardModifiers modifiers) {
    if (delta == 0)
        return;
    pointer_ = position;
    sendMouse(*targetAt(position), events::MouseEvent::MOUSE_WHEEL, modifiers, delta);
}

void Stage::pinch(QPointF position, double scaleX, double scaleY) {
    // A pinch leaves the stored pointer position and the hover as they were.
    std::shared_ptr<DisplayObject> target = targetAt(position);
    target->dispatchEvent(events::PinchEvent(position, target->globalToLocal(position), scaleX, scaleY));
}

void Stage::pressKey(int key, const QString& text, Qt::KeyboardModifiers modifiers, bool autoRepeat) {
    std::shared_ptr<DisplayObject> target = keyTarget();
    events::KeyboardEvent event(events::KeyboardEvent::KEY_DOWN, key, text, modifiers, autoRepeat);
    target->dispatchEvent(event);
    auto* field = dynamic_cast<TextField*>(target.get());
    // A keyDown listener may have moved the focus. The key is then typed nowhere, neither in the
    // old field nor in the new holder.
    if (field && focus() == field)
        field->typeKey(event);
}

void Stage::releaseKey(int key, Qt::KeyboardModifiers modifiers) {
    keyTarget()->dispatchEvent(
        events::KeyboardEvent(events::KeyboardEvent::KEY_UP, key, {}, modifiers, false));
}

std::shared_ptr<DisplayObject> Stage::keyTarget() {
    std::shared_ptr<DisplayObject> target = focus_.lock();
    // The weak pointer can still lock to an object that is no longer on this stage, so membership
    // is tested too.
    if (!target || target->stage() != this)
        target = hold(*this);
    return target;
}

DisplayObject* Stage::objectUnderPoint(QPointF position) {
    if (!isVisible() || !passesClip(position))
        return nullptr;
    return findInputTarget(globalToLocal(position));
}

std::shared_ptr<DisplayObject> Stage::targetAt(QPointF position) {
    DisplayObject* target = objectUnderPoint(position);
    // Falls back to the stage, so callers can dereference the result without a null check.
    return hold(target ? *target : *this);
}

void Stage::startDrag(DisplayObject& object, bool lockCenter, std::optional<QRectF> bounds) {
    if (object.stage() == this)
        drag_.start(object, pointer_, lockCenter, bounds);
}

std::uint64_t Stage::addTreeObserver(TreeCallback added, TreeCallback removed) {
    // Ids start at 1 and are not reused after removal, so 0 can serve callers as "no observer".
    observers_.push_back(TreeObserver{++nextObserverId_, std::move(added), std::move(removed)});
    return nextObserverId_;
}

void Stage::removeTreeObserver(std::uint64_t id) {
    std::erase_if(observers_, [id](const TreeObserver& o) { return o.id == id; });
}

void Stage::invalidate(DisplayObject& object) {
    if (&object == this) {
        whole_ = true;
        return;
    }
    // The flag keeps an object in damaged_ at most once. The list holds raw pointers, so forget()
    // must take an object out before it is destroyed.
    if (object.damaged_)
        return;
    object.damaged_ = true;
    damaged_.push_back(&object);
}

bool Stage::needsPaint() const {
    return whole_ || !damaged_.empty() || !forgotten_.isEmpty() ||
           findPendingChanges(*this, [](const DisplayObject&) { return true; });
}

QRectF Stage::paintedBounds(const DisplayObject& object) const {
    // The recorded bounds count only if the object was drawn in the current paint number;
    // otherwise they are stale and read as empty. beginPaint() raises that number, so damage()
    // must be read before it or the old positions are lost.
    return object.paintedOn_ == paintNumber_ ? object.paintedBounds_ : QRectF();
}

QRegion Stage::damage() const {
    const QRect all(0, 0, width_, height_);
    if (whole_)
        return all;
    QRegion result = forgotten_;
    // Adds both the old and the new place: an object moved from x 0-10 to x 50-60 damages both
    // spans. Returning false makes findPendingChanges() go on through the whole tree instead of
    // stopping at the first hit.
    const auto add = [&](const DisplayObject& object) {
        result += paintedPixels(paintedBounds(object));
        result += paintedPixels(object.bounds(nullptr));
        return false;
    };
    for (const DisplayObject* object : damaged_)
        add(*object);
    findPendingChanges(*this, add);
    // The added margin can reach past the stage edges, so the region is cut to the stage.
    return result.intersected(all);
}

void Stage::markPainted() {
    whole_ = false;
    // The flags must be cleared together with the list, or invalidate() would ignore these objects
    // from then on.
    for (DisplayObject* object : damaged_)
        object->damaged_ = false;
    damaged_.clear();
    forgotten_ = QRegion();
}

void Stage::forget(DisplayObject& object) {
    forgotten_ += paintedPixels(paintedBounds(object));
    if (object.damaged_) {
        object.damaged_ = false;
        std::erase(damaged_, &object);
    }
}

void Stage::enterTree(DisplayObject& root) {
    // The stage is assigned before the first event, so listeners can already use stage().
    assignStage(root, this);
    std::vector<std::shared_ptr<DisplayObject>> entering;
    collect(root, entering);
    for (auto& object : entering) {
        // A listener may have taken a later object away again.
        if (object->stage() != this)
            continue;
        object->dispatchEvent(events::Event(events::DisplayEvents::ADDED_TO_STAGE));
        notifyObservers(*object, true);
    }
}

void Stage::leaveTree(DisplayObject& root) {
    std::vector<std::shared_ptr<DisplayObject>> leaving;
    collect(root, leaving);
    for (auto& object : leaving) {
        // Focus and drag are dropped before the object's own removal event, and no focusOut is
        // sent. This comes ahead of the stage check so that it also covers an object a listener
        // has already taken away.
        if (focus_.lock() == object)
            focus_.reset();
        if (drag_.object() == object.get())
            drag_.stop();
        if (object->stage() != this)
            continue;
        object->dispatchEvent(events::Event(events::DisplayEvents::REMOVED_FROM_STAGE));
        notifyObservers(*object, false);
    }
}

void Stage::notifyObservers(DisplayObject& object, bool added) {
    // An observer may remove itself or another one while being told.
    const std::vector<TreeObserver> snapshot = observers_;
    for (const TreeObserver& observer : snapshot) {
        // Looking the id up in the live list skips observers removed during this round, while
        // those added during it are not told about this object. The callback is run from the
        // snapshot, so it survives its own removal.
        auto still = std::find_if(observers_.begin(), observers_.end(),
                                  [&](const TreeObserver& o) { return o.id == observer.id; });
        if (still == observers_.end())
            continue;
        const TreeCallback& callback = added ? observer.added : observer.removed;
        if (callback)
            callback(object);
    }
}

void Stage::updateHover(Qt::KeyboardModifiers modifiers) {
    std::shared_ptr<DisplayObject> target = targetAt(pointer_);
    std::shared_ptr<DisplayObject> old = hovered_.lock();
    if (old == target)
        return;
    // Stored before the events are sent, so a listener that leads back here compares against the
    // new target and does not repeat them.
    hovered_ = target;
    if (old && old->stage() == this)
        sendMouse(*old, events::MouseEvent::MOUSE_OUT, modifiers);
    sendMouse(*target, events::MouseEvent::MOUSE_OVER, modifiers);
}

void Stage::sendMouse(DisplayObject& target, const char* type, Qt::KeyboardModifiers modifiers, int delta) {
    std::shared_ptr<DisplayObject> held = hold(target);
    events::MouseEvent event(type, pointer_, target.globalToLocal(pointer_), pointerDown_, modifiers, delta);
    held->dispatchEvent(event);
}

} // namespace platform::display
