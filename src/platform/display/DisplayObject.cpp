/*
 * Gives a display tree node its placement, geometry and hit testing. Setters store a value and ask
 * the stage, if there is one, to repaint; conversions, bounds and hit tests are computed on demand
 * by walking up the parent_ chain, so a moved ancestor leaves nothing stale here. The clip
 * rectangle and the mask narrow both bounds and hits. The content methods are empty defaults, so a
 * plain object has no size and is not hit until a subclass overrides them.
 */
#include "platform/display/DisplayObject.h"

#include "platform/display/Container.h"
#include "platform/display/Stage.h"

#include <cmath>

namespace platform::display {

DisplayObject::DisplayObject() = default;

// Gives back this object's claim on its mask, so that isMask() turns false there once no object
// uses it.
DisplayObject::~DisplayObject() {
    if (mask_)
        --mask_->maskUsers_;
}

events::EventDispatcher* DisplayObject::parentDispatcher() const {
    return parent_;
}

void DisplayObject::setX(double x) {
    if (x_ == x)
        return;
    x_ = x;
    invalidate();
}

void DisplayObject::setY(double y) {
    if (y_ == y)
        return;
    y_ = y;
    invalidate();
}

void DisplayObject::setPosition(double x, double y) {
    setX(x);
    setY(y);
}

void DisplayObject::setScaleX(double scale) {
    if (scaleX_ == scale)
        return;
    scaleX_ = scale;
    invalidate();
}

// Unlike setScaleX(), this also reports the new screen scale, which is built from vertical scales
// alone. scaleY_ must be stored first, because screenScale() reads it.
void DisplayObject::setScaleY(double scale) {
    if (scaleY_ == scale)
        return;
    scaleY_ = scale;
    invalidate();
    screenScaleChanged(screenScale());
}

void DisplayObject::setScale(double scale) {
    setScaleX(scale);
    setScaleY(scale);
}

// Signs are dropped, so flipping does not matter: scales of −0.5 and 2 give 1.
double DisplayObject::screenScale() const {
    double scale = std::abs(scaleY_);
    for (const DisplayObject* above = parent_; above; above = above->parent_)
        scale *= std::abs(above->scaleY_);
    return scale;
}

void DisplayObject::screenScaleChanged(double) {}

void DisplayObject::setAlpha(double alpha) {
    if (alpha_ == alpha)
        return;
    alpha_ = alpha;
    invalidate();
}

void DisplayObject::setVisible(bool visible) {
    if (visible_ == visible)
        return;
    visible_ = visible;
    invalidate();
}

double DisplayObject::width() const {
    return boundsInParent().width();
}

double DisplayObject::height() const {
    return boundsInParent().height();
}

// Divides by the unscaled width: content 50 wide set to 100 gets a scale of 2. The check on local
// avoids dividing by zero.
void DisplayObject::setWidth(double width) {
    const double local = clippedBounds().width();
    if (local > 0)
        setScaleX(width / local);
}

void DisplayObject::setHeight(double height) {
    const double local = clippedBounds().height();
    if (local > 0)
        setScaleY(height / local);
}

QTransform DisplayObject::transform() const {
    return QTransform(scaleX_, 0, 0, scaleY_, x_, y_);
}

QTransform DisplayObject::globalTransform() const {
    // Qt's product applies the left matrix first, so the object's own transform comes first and
    // the root's last. An object at x 10 under a parent at x 100 with scale 2 has its origin at
    // 120.
    QTransform result = transform();
    for (const DisplayObject* up = parent_; up; up = up->parent_)
        result *= up->transform();
    return result;
}

QPointF DisplayObject::localToGlobal(QPointF point) const {
    return globalTransform().map(point);
}

QPointF DisplayObject::globalToLocal(QPointF point) const {
    return globalTransform().inverted().map(point);
}

QRectF DisplayObject::bounds(const DisplayObject* frame) const {
    QTransform toFrame = globalTransform();
    if (frame)
        toFrame *= frame->globalTransform().inverted();
    return toFrame.mapRect(clippedBounds());
}

QRectF DisplayObject::boundsInParent() const {
    return transform().mapRect(clippedBounds());
}

// The mask counts by its bounding rectangle, taken through global coordinates into this frame, so
// the result can be larger than what shows. passesClip() tests the mask's actual content instead.
QRectF DisplayObject::clippedBounds() const {
    QRectF result = contentBounds();
    if (clipRect_)
        result = result.intersected(*clipRect_);
    if (mask_) {
        const QTransform maskToLocal = mask_->globalTransform() * globalTransform().inverted();
        result = result.intersected(maskToLocal.mapRect(mask_->clippedBounds()));
    }
    return result;
}

bool DisplayObject::passesClip(QPointF local) const {
    if (clipRect_ && !clipRect_->contains(local))
        return false;
    if (mask_) {
        const QPointF inMask = mask_->globalToLocal(localToGlobal(local));
        if (!mask_->passesClip(inMask) || !mask_->hitsContent(inMask))
            return false;
    }
    return true;
}

bool DisplayObject::hitTestPoint(QPointF global) const {
    if (!visible_)
        return false;
    // The global point is converted anew for each ancestor, since a clip rectangle lies in its
    // owner's frame.
    for (const DisplayObject* up = parent_; up; up = up->parent_) {
        if (!up->visible_ || !up->passesClip(up->globalToLocal(global)))
            return false;
    }
    const QPointF local = globalToLocal(global);
    return passesClip(local) && hitsContent(local);
}

// Refuses the object itself, since clippedBounds() would then recurse without end. The count lets
// one shape mask several objects and stay a mask until the last one drops it.
void DisplayObject::setMask(std::shared_ptr<DisplayObject> mask) {
    if (mask.get() == this || mask == mask_)
        return;
    if (mask_)
        --mask_->maskUsers_;
    mask_ = std::move(mask);
    if (mask_)
        ++mask_->maskUsers_;
    invalidate();
}

void DisplayObject::setClipRect(std::optional<QRectF> rect) {
    clipRect_ = rect;
    invalidate();
}

void DisplayObject::setBlendMode(BlendMode mode) {
    if (blendMode_ == mode)
        return;
    blendMode_ = mode;
    invalidate();
}

double DisplayObject::mouseX() const {
    return mousePosition().x();
}

double DisplayObject::mouseY() const {
    return mousePosition().y();
}

QPointF DisplayObject::mousePosition() const {
    return stage_ ? globalToLocal(stage_->pointerPosition()) : QPointF();
}

void DisplayObject::startDrag(bool lockCenter, std::optional<QRectF> bounds) {
    if (stage_)
        stage_->startDrag(*this, lockCenter, bounds);
}

void DisplayObject::stopDrag() {
    if (stage_ && stage_->draggedObject() == this)
        stage_->stopDrag();
}

void DisplayObject::invalidate() {
    if (stage_)
        stage_->invalidate(*this);
}

QRectF DisplayObject::contentBounds() const {
    return {};
}

bool DisplayObject::hitsContent(QPointF) const {
    return false;
}

QPainterPath DisplayObject::contentShape() const {
    return {};
}

void DisplayObject::paintContent(TreePainter&) const {}

DisplayObject* DisplayObject::findInputTarget(QPointF local) {
    return takesInput_ && hitsContent(local) ? this : nullptr;
}

} // namespace platform::display
