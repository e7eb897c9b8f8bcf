/*
 * Walks a display subtree depth first: paint() resets the state for the root, paintObject() sets
 * transform, opacity and clips, and the object's paintContent() gets this painter, through which
 * it can come back to paintChild(). Two transforms run side by side, current_ to the device being
 * drawn on and toRoot_ to the root's frame, which the recorded bounds use. A layer group is
 * diverted into an image by swapping painter_ and the device transforms, then drawn back as one
 * picture.
 */
#include "platform/display/TreePainter.h"

#include "platform/display/DisplayObject.h"
#include "platform/display/Stage.h"

#include <QImage>

namespace platform::display {

TreePainter::TreePainter(QPainter& painter, const DisplayObject& root, QTransform base)
    : painter_(&painter), root_(root), rootToDevice_(base), current_(base) {}

void TreePainter::paint() {
    if (!root_.isVisible() || root_.alpha() <= 0)
        return;
    painter_->save();
    painter_->setRenderHint(QPainter::Antialiasing);
    toRoot_ = QTransform();
    clipInRoot_ = QRectF(-1e9, -1e9, 2e9, 2e9);
    paintObject(root_);
    painter_->restore();
}

void TreePainter::paintChild(const DisplayObject& child) {
    if (!child.isVisible() || child.alpha() <= 0 || child.isMask())
        return;
    const QTransform saved = current_;
    const QTransform savedToRoot = toRoot_;
    // The left factor applies first: child to parent, then parent to device. A child at x 10 in a
    // parent scaled by 2 lands at 20.
    current_ = child.transform() * current_;
    toRoot_ = child.transform() * toRoot_;
    paintObject(child);
    current_ = saved;
    toRoot_ = savedToRoot;
}

void TreePainter::paintObject(const DisplayObject& object) {
    const double savedOpacity = opacity_;
    const QRectF savedClip = clipInRoot_;
    opacity_ *= object.alpha();
    painter_->save();
    painter_->setTransform(current_);
    painter_->setOpacity(opacity_);
    // Needs the transform set above, as the painter reads clips in its current frame, and must
    // precede record(), which cuts the bounds by clipInRoot_.
    applyClips(object);
    if (recording_)
        record(object, object.clippedBounds(), toRoot_);
    if (object.blendMode() == BlendMode::Layer) {
        paintLayer(object);
    } else {
        // Outside a layer an erase object is painted as ordinary content.
        if (object.blendMode() == BlendMode::Erase && insideLayer_)
            painter_->setCompositionMode(QPainter::CompositionMode_DestinationOut);
        object.paintContent(*this);
    }
    painter_->restore();
    opacity_ = savedOpacity;
    clipInRoot_ = savedClip;
}

void TreePainter::record(const DisplayObject& object, const QRectF& localBounds, const QTransform& toRoot) {
    const QRectF painted = toRoot.mapRect(localBounds).intersected(clipInRoot_);
    // A mask shared by several objects is met once for each.
    const bool metBefore = object.paintedOn_ == recording_->paintNumber_;
    // The first meeting in a paint replaces the bounds of an earlier paint; later ones widen them.
    object.paintedBounds_ = metBefore ? object.paintedBounds_ | painted : painted;
    object.paintedOn_ = recording_->paintNumber_;
}

void TreePainter::applyClips(const DisplayObject& object) {
    if (object.clipRect()) {
        painter_->setClipRect(*object.clipRect(), Qt::IntersectClip);
        clipInRoot_ &= toRoot_.mapRect(*object.clipRect());
    }
    const auto& mask = object.mask();
    if (!mask)
        return;
    // A mask is never painted, but where it lets its user show is painted: a change of it must
    // repaint there.
    const QTransform maskToRoot = mask->globalTransform() * root_.globalTransform().inverted();
    if (recording_)
        record(*mask, mask->clippedBounds(), maskToRoot);
    clipInRoot_ &= maskToRoot.mapRect(mask->clippedBounds());
    // The mask sits wherever it is in the tree; its shape is brought into the root's frame.
    const QTransform maskToDevice =
        mask->globalTransform() * root_.globalTransform().inverted() * rootToDevice_;
    QPainterPath shape = mask->contentShape();
    if (mask->clipRect()) {
        QPainterPath clip;
        clip.addRect(*mask->clipRect());
        shape = shape.intersected(clip);
    }
    // The painter reads the path in the frame set at this call; the clip stays put when the
    // transform goes back.
    painter_->setTransform(maskToDevice);
    painter_->setClipPath(shape, Qt::IntersectClip);
    painter_->setTransform(current_);
}

void TreePainter::paintLayer(const DisplayObject& object) {
    // The group is drawn on its own so that erase children cut only through it.
    const QRect device(QPoint(0, 0), QSize(painter_->device()->width(), painter_->device()->height()));
    const QRect area = current_.mapRect(object.clippedBounds()).toAlignedRect().intersected(device);
    if (area.isEmpty())
        return;
    // At the device's own resolution, so a layer on a high-density screen stays sharp.
    const qreal ratio = painter_->device()->devicePixelRatioF();
    QImage layer(area.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(ratio);
    layer.fill(Qt::transparent);
    // Moves the area's corner to the image's origin: with the area at (40, 30), device point (45,
    // 32) is drawn at (5, 2).
    const QTransform shift = QTransform::fromTranslate(-area.x(), -area.y());
    {
        QPainter layerPainter(&layer);
        layerPainter.setRenderHints(painter_->renderHints());
        QPainter* outer = painter_;
        const QTransform savedCurrent = current_;
        const QTransform savedRoot = rootToDevice_;
        const double savedOpacity = opacity_;
        const bool savedInside = insideLayer_;
        painter_ = &layerPainter;
        current_ = current_ * shift;
        // Masks inside the group are placed through this transform, so it shifts too.
        rootToDevice_ = rootToDevice_ * shift;
        // The group's opacity waits for drawImage() below, so overlapping children fade as one
        // picture.
        opacity_ = 1;
        insideLayer_ = true;
        painter_->setTransform(current_);
        object.paintContent(*this);
        painter_ = outer;
        current_ = savedCurrent;
        rootToDevice_ = savedRoot;
        opacity_ = savedOpacity;
        insideLayer_ = savedInside;
    }
    // area is already in device coordinates. The clips set by applyClips() still hold on this
    // painter and cut the image.
    painter_->setTransform(QTransform());
    painter_->setOpacity(opacity_);
    painter_->drawImage(area.topLeft(), layer);
}

} // namespace platform::display
