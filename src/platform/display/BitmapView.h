#pragma once

#include "platform/display/DisplayObject.h"
#include "raster/BitmapData.h"

#include <QImage>
#include <QPainter>
#include <QRect>
#include <QTransform>

namespace platform::display {

// Shows a bitmap at its pixel size from (0, 0), with or without smoothing when scaled. The
// bitmap is shared with whoever else holds it; writes to it show at the next paint because the
// view watches its version().
//
// Scaled (without turning or mirroring), the view keeps the part of the bitmap the device shows
// as a copy scaled to its size there, made again only when the bitmap, its pixels, the scale,
// the position or the visible part change, and paints that copy pixel for pixel: a repaint of
// an unchanged picture costs a copy, not a resampling.
class BitmapView : public DisplayObject {
public:
    explicit BitmapView(raster::BitmapPtr bitmap = nullptr, bool smoothing = false);

    const raster::BitmapPtr& bitmapData() const { return bitmap_; }
    void setBitmapData(raster::BitmapPtr bitmap);
    bool smoothing() const { return smoothing_; }
    void setSmoothing(bool smoothing);

    QRectF contentBounds() const override;
    bool hitsContent(QPointF local) const override;
    QPainterPath contentShape() const override;
    void paintContent(TreePainter& painter) const override;
    bool hasPendingChange() const override;

private:
    // A copy of the visible part as the device shows it, and what it was made from.
    struct Scaled {
        QImage image;
        QRect area;
        QTransform toDevice;
        const raster::BitmapData* bitmap = nullptr;
        std::uint64_t version = 0;
        bool antialiased = false;
        double pixelRatio = 1;

        bool sameSource(const Scaled& other) const {
            return area == other.area && toDevice == other.toDevice && bitmap == other.bitmap &&
                   version == other.version && antialiased == other.antialiased &&
                   pixelRatio == other.pixelRatio;
        }
    };

    // A premultiplied copy for QPainter, made again only when the bitmap changed.
    const QImage& image() const;
    // Paints through the scaled copy; false where the view is drawn straight instead.
    bool paintScaled(QPainter& painter) const;
    void scaleVisiblePart(Scaled made) const;

    raster::BitmapPtr bitmap_;
    bool smoothing_;
    mutable QImage image_;
    mutable std::uint64_t imageVersion_ = 0;
    mutable Scaled scaled_;
    // Whether the bitmap was painted, and its version then.
    mutable bool shown_ = false;
    mutable std::uint64_t shownVersion_ = 0;
};

} // namespace platform::display
