#include "platform/display/BitmapView.h"

#include "platform/display/TreePainter.h"

#include <QPaintDevice>

#include <cmath>

namespace platform::display {

namespace {

// Above this many device pixels the visible part is drawn straight from the picture instead of
// being kept scaled (a view blown up on a huge device).
constexpr qint64 MAXIMUM_SCALED_PIXELS = 64 << 20;

// The part of the device the painter can reach, in device pixels. For an image with a pixel
// ratio this is larger than the image, which only makes the cut looser.
QRectF deviceArea(const QPainter& painter, const QTransform& toDevice) {
    const QPaintDevice& device = *painter.device();
    QRectF area(QPointF(0, 0), QSizeF(device.width(), device.height()) * device.devicePixelRatioF());
    if (painter.hasClipping())
        area &= toDevice.mapRect(painter.clipBoundingRect());
    return area;
}

} // namespace

BitmapView::BitmapView(raster::BitmapPtr bitmap, bool smoothing)
    : bitmap_(std::move(bitmap)), smoothing_(smoothing) {}

void BitmapView::setBitmapData(raster::BitmapPtr bitmap) {
    bitmap_ = std::move(bitmap);
    image_ = QImage();
    shown_ = false;
    scaled_ = Scaled();
    invalidate();
}

void BitmapView::setSmoothing(bool smoothing) {
    if (smoothing_ == smoothing)
        return;
    smoothing_ = smoothing;
    scaled_ = Scaled();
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
    // Seen even where nothing of it lands on the device: it is not pending any more.
    shownVersion_ = bitmap_->version();
    shown_ = true;
    if (paintScaled(painter.painter()))
        return;
    painter.painter().setRenderHint(QPainter::SmoothPixmapTransform, smoothing_);
    painter.painter().drawImage(QPointF(0, 0), image());
}

bool BitmapView::hasPendingChange() const {
    return bitmap_ && (!shown_ || bitmap_->version() != shownVersion_);
}

const QImage& BitmapView::image() const {
    if (!image_.isNull() && bitmap_->version() == imageVersion_)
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

bool BitmapView::paintScaled(QPainter& painter) const {
    const QTransform toDevice = painter.deviceTransform();
    // A picture turned or mirrored is drawn as it is; so is one that lands on whole device
    // pixels unscaled, which Qt copies as fast as the kept copy would be.
    if (toDevice.type() > QTransform::TxScale || toDevice.m11() <= 0 || toDevice.m22() <= 0)
        return false;
    if (toDevice.type() <= QTransform::TxTranslate && toDevice.dx() == std::floor(toDevice.dx()) &&
        toDevice.dy() == std::floor(toDevice.dy()))
        return false;
    const QRect area = (toDevice.mapRect(contentBounds()) & deviceArea(painter, toDevice)).toAlignedRect();
    if (area.isEmpty())
        return true;
    if (static_cast<qint64>(area.width()) * area.height() > MAXIMUM_SCALED_PIXELS)
        return false;
    const double ratio = painter.device()->devicePixelRatioF();
    const Scaled wanted{{},
                        area,
                        toDevice,
                        bitmap_.get(),
                        bitmap_->version(),
                        painter.testRenderHint(QPainter::Antialiasing),
                        ratio};
    if (scaled_.image.isNull() || !scaled_.sameSource(wanted))
        scaleVisiblePart(wanted);
    painter.save();
    painter.resetTransform();
    painter.drawImage(QPointF(area.topLeft()) / ratio, scaled_.image);
    painter.restore();
    return true;
}

void BitmapView::scaleVisiblePart(Scaled made) const {
    const QImage& source = image();
    // Where the picture covers the whole copy and has no transparent pixels the copy is opaque,
    // which Qt paints as a plain copy of rows.
    const bool opaque =
        !bitmap_->transparent() && made.toDevice.mapRect(contentBounds()).contains(QRectF(made.area));
    made.image =
        QImage(made.area.size(), opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    made.image.fill(Qt::transparent);
    {
        // Drawn once as the device would draw it, so the copy holds the very pixels the
        // picture showed before it was kept.
        QPainter painter(&made.image);
        painter.setRenderHint(QPainter::Antialiasing, made.antialiased);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, smoothing_);
        painter.setTransform(made.toDevice * QTransform::fromTranslate(-made.area.x(), -made.area.y()));
        painter.drawImage(QPointF(0, 0), source);
    }
    made.image.setDevicePixelRatio(made.pixelRatio);
    scaled_ = std::move(made);
}

} // namespace platform::display
