#include "platform/display/BitmapView.h"

#include "platform/display/TreePainter.h"

namespace platform::display {

BitmapView::BitmapView(raster::BitmapPtr bitmap, bool smoothing)
    : bitmap_(std::move(bitmap)), smoothing_(smoothing) {}

void BitmapView::setBitmapData(raster::BitmapPtr bitmap) {
    bitmap_ = std::move(bitmap);
    image_ = QImage();
    invalidate();
}

void BitmapView::setSmoothing(bool smoothing) {
    if (smoothing_ == smoothing)
        return;
    smoothing_ = smoothing;
    invalidate();
}

QRectF BitmapView::contentBounds() const {
    return bitmap_ ? QRectF(0, 0, bitmap_->width(), bitmap_->height()) : QRectF();
}

bool BitmapView::hitsContent(QPointF local) const {
    return bitmap_ && contentBounds().contains(local);
}

QPainterPath BitmapView::contentShape() const {
    QPainterPath path;
    if (bitmap_)
        path.addRect(contentBounds());
    return path;
}

void BitmapView::paintContent(TreePainter& painter) const {
    if (!bitmap_)
        return;
    painter.painter().setRenderHint(QPainter::SmoothPixmapTransform, smoothing_);
    painter.painter().drawImage(QPointF(0, 0), image());
}

bool BitmapView::hasPendingChange() const {
    return bitmap_ && (image_.isNull() || bitmap_->version() != imageVersion_);
}

const QImage& BitmapView::image() const {
    if (!hasPendingChange())
        return image_;
    // The pixels are already QImage::Format_ARGB32; the copy is premultiplied once here so
    // painting does not convert on every frame.
    const QImage wrapped(reinterpret_cast<const uchar*>(bitmap_->pixels()), bitmap_->width(),
                         bitmap_->height(), bitmap_->width() * 4,
                         bitmap_->transparent() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    image_ = wrapped.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    imageVersion_ = bitmap_->version();
    return image_;
}

} // namespace platform::display
