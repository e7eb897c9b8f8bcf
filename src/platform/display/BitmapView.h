#pragma once

#include "platform/display/DisplayObject.h"
#include "raster/BitmapData.h"

#include <QImage>

namespace platform::display {

// Shows a bitmap at its pixel size from (0, 0), with or without smoothing when scaled. The
// bitmap is shared with whoever else holds it; writes to it show at the next paint because the
// view watches its version().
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
    // A premultiplied copy for QPainter, made again only when the bitmap changed.
    const QImage& image() const;

    raster::BitmapPtr bitmap_;
    bool smoothing_;
    mutable QImage image_;
    mutable std::uint64_t imageVersion_ = 0;
};

} // namespace platform::display
