/*
 * Keeps an ordered list of shared children and, in step with it, each child's raw parent and stage
 * pointers. Insertion links the child before the stage announces it; removal announces first and
 * unlinks afterwards. Index 0 is the bottom: painting runs upwards from the container's own
 * graphics, and the search for an input target runs downwards and ends at them.
 */
#include "platform/display/Container.h"

#include "platform/display/Stage.h"
#include "platform/display/TreePainter.h"

#include <algorithm>
#include <utility>

namespace platform::display {

namespace {

// The point in the child's frame, or none when the child is scaled to nothing.
std::optional<QPointF> toChild(const DisplayObject& child, QPointF local) {
    const QTransform transform = child.transform();
    if (!transform.isInvertible())
        return std::nullopt;
    return transform.inverted().map(local);
}

bool drawn(const DisplayObject& child) {
    return child.isVisible() && !child.isMask();
}

} // namespace

Container::Container() : graphics_(*this) {}

// Children are shared and may outlive the container, so their raw back pointers are cleared here.
Container::~Container() {
    for (auto& child : children_) {
        child->parent_ = nullptr;
        if (child->stage_)
            assignStage(*child, nullptr);
    }
}

void Container::addChild(std::shared_ptr<DisplayObject> child) {
    addChildAt(std::move(child), numChildren());
}

void Container::addChildAt(std::shared_ptr<DisplayObject> child, int index) {
    if (!child || child.get() == this)
        return;
    // A child that already holds this container would close a loop in the tree, and walks along
    // parents or children would not end.
    if (auto* asContainer = dynamic_cast<Container*>(child.get());
        asContainer && asContainer->contains(*this))
        return;
    // A child already here is only restacked, without leaving or entering the stage. The highest
    // index is numChildren() - 1, as the count includes the child itself.
    if (child->parent_ == this) {
        setChildIndex(*child, std::min(index, numChildren() - 1));
        return;
    }
    if (child->parent_)
        child->parent_->removeChild(*child);
    // Clamped only after the old parent let go, since listeners told of that removal may have
    // changed this list. With 3 children, 9 becomes 3 (on top) and -2 becomes 0.
    index = std::clamp(index, 0, numChildren());
    DisplayObject& added = *child;
    children_.insert(children_.begin() + index, std::move(child));
    added.parent_ = this;
    added.screenScaleChanged(added.screenScale());
    if (stage_)
        stage_->enterTree(added);
    // Only where the child shows is new; the rest of the container (the whole stage, for one of
    // its children) stays as painted.
    added.invalidate();
}

void Container::screenScaleChanged(double screenScale) {
    // The sign is dropped because a mirrored child is no smaller: a scale of 2 and a scaleY of
    // -0.5 give 1.
    for (const auto& child : children_)
        child->screenScaleChanged(screenScale * std::abs(child->scaleY()));
}

std::shared_ptr<DisplayObject> Container::removeChild(DisplayObject& child) {
    // An object that is not a child gives index -1, for which removeChildAt returns null.
    return removeChildAt(getChildIndex(child));
}

std::shared_ptr<DisplayObject> Container::removeChild(const std::shared_ptr<DisplayObject>& child) {
    return child ? removeChild(*child) : nullptr;
}

std::shared_ptr<DisplayObject> Container::removeChildAt(int index) {
    if (index < 0 || index >= numChildren())
        return nullptr;
    // This copy keeps the child alive while listeners run and after the list drops it.
    std::shared_ptr<DisplayObject> child = children_[index];
    // Objects hear that they leave while they are still on the stage.
    if (stage_)
        stage_->leaveTree(*child);
    // A listener may already have removed the child or moved it to another parent; then there is
    // nothing left to undo here.
    if (child->parent_ == this)
        detach(*child);
    return child;
}

// Searches by address, as an index taken before the listeners ran may be stale. The caller must
// hold a reference, because the child is still used after it is erased.
void Container::detach(DisplayObject& child) {
    std::erase_if(children_, [&](auto& c) { return c.get() == &child; });
    child.parent_ = nullptr;
    // Leaving the stage, the child hands it what it last painted, which is all that changes.
    assignStage(child, nullptr);
}

void Container::removeAllChildren() {
    while (!children_.empty())
        removeChildAt(numChildren() - 1);
}

int Container::getChildIndex(const DisplayObject& child) const {
    auto found = std::find_if(children_.begin(), children_.end(), [&](auto& c) { return c.get() == &child; });
    return found == children_.end() ? -1 : static_cast<int>(found - children_.begin());
}

// The index is the final position, counted without the moved child: in [A, B, C], moving A to 2
// gives [B, C, A].
void Container::setChildIndex(const DisplayObject& child, int index) {
    const int current = getChildIndex(child);
    if (current < 0 || index < 0 || index >= numChildren() || index == current)
        return;
    std::shared_ptr<DisplayObject> moved = children_[current];
    children_.erase(children_.begin() + current);
    DisplayObject& restacked = *moved;
    children_.insert(children_.begin() + index, std::move(moved));
    restacked.invalidate();
}

std::shared_ptr<DisplayObject> Container::childAt(int index) const {
    return index >= 0 && index < numChildren() ? children_[index] : nullptr;
}

std::shared_ptr<DisplayObject> Container::getChildByName(const std::string& name) const {
    auto found = std::find_if(children_.begin(), children_.end(), [&](auto& c) { return c->name() == name; });
    return found == children_.end() ? nullptr : *found;
}

bool Container::contains(const DisplayObject& object) const {
    // The walk starts at the object itself, so a container contains itself.
    for (const DisplayObject* up = &object; up; up = up->parent())
        if (up == this)
            return true;
    return false;
}

QRectF Container::contentBounds() const {
    QRectF result = graphics_.bounds();
    for (auto& child : children_) {
        if (drawn(*child))
            result |= child->boundsInParent();
    }
    return result;
}

bool Container::hitsContent(QPointF local) const {
    if (graphics_.contains(local))
        return true;
    for (auto& child : children_) {
        if (!drawn(*child))
            continue;
        auto point = toChild(*child, local);
        if (point && child->passesClip(*point) && child->hitsContent(*point))
            return true;
    }
    return false;
}

QPainterPath Container::contentShape() const {
    QPainterPath result = graphics_.shape();
    for (auto& child : children_) {
        if (drawn(*child))
            result = result.united(child->transform().map(child->contentShape()));
    }
    return result;
}

void Container::paintContent(TreePainter& painter) const {
    graphics_.paint(painter.painter());
    for (auto& child : children_)
        painter.paintChild(*child);
}

DisplayObject* Container::findInputTarget(QPointF local) {
    // With input switched off for its children, the container answers for their whole content as
    // well as its own graphics.
    if (!childrenTakeInput_)
        return takesInput() && hitsContent(local) ? this : nullptr;
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        DisplayObject& child = **it;
        if (!drawn(child))
            continue;
        auto point = toChild(child, local);
        if (!point || !child.passesClip(*point))
            continue;
        if (DisplayObject* target = child.findInputTarget(*point))
            return target;
    }
    // Only the container's own graphics count here: a point on a child that found no target falls
    // through to lower siblings, then to whatever is drawn beneath them.
    return takesInput() && graphics_.contains(local) ? this : nullptr;
}

void Container::assignStage(DisplayObject& object, Stage* stage) {
    // The old stage is told before the pointer changes, once for each object of the subtree. An
    // object that is its own stage is left out.
    if (object.stage_ && object.stage_ != stage && object.stage_ != &object)
        object.stage_->forget(object);
    object.stage_ = stage;
    if (auto* container = dynamic_cast<Container*>(&object)) {
        for (auto& child : container->children_)
            assignStage(*child, stage);
    }
}

} // namespace platform::display
