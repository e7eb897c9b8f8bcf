#pragma once

#include "kit/assets/ArtPart.h"
#include "kit/assets/ArtSymbol.h"
#include "platform/display/DisplayObject.h"

#include <QImage>
#include <cstdint>
#include <memory>
#include <optional>

namespace assets {

// A drawn part of an art symbol. It is rendered from the symbol's vector art at the resolution
// it is shown at, so it stays sharp at any view scale and when stretched. With a slice, its
// edges keep their drawn size when it is stretched (rounded corners stay round) and only the
// middle grows; the scale that counts as stretch is the object's own, times that of its
// stretch owner (the state button whose look it is).
class ArtGraphic : public platform::display::DisplayObject {
public:
    ArtGraphic(std::shared_ptr<const ArtSymbol> symbol, const ArtPart& part);

    // The drawn area in the object's frame.
    const QRectF& artBounds() const { return part_.bounds; }
    const QMarginsF& slice() const { return part_.slice; }
    void setStretchOwner(std::weak_ptr<const platform::display::DisplayObject> owner);

    // Paints every drawn pixel in one colour (0xRRGGBB), keeping its opacity; none shows the
    // art's own colours.
    const std::optional<std::uint32_t>& tint() const { return tint_; }
    void setTint(std::optional<std::uint32_t> rgb);

    QRectF contentBounds() const override;
    bool hitsContent(QPointF local) const override;
    QPainterPath contentShape() const override;
    void paintContent(platform::display::TreePainter& painter) const override;

private:
    struct Stretch {
        double x;
        double y;
    };
    Stretch stretch() const;
    // The rendered picture at scaleX × scaleY device pixels per unit, reused while it is close.
    const QImage& picture(double scaleX, double scaleY) const;
    void paintSliced(QPainter& painter, const QImage& image, double scaleX, double scaleY,
                     Stretch stretch) const;

    std::shared_ptr<const ArtSymbol> symbol_;
    ArtPart part_;
    std::weak_ptr<const platform::display::DisplayObject> stretchOwner_;
    std::optional<std::uint32_t> tint_;

    mutable QImage picture_;
    mutable double pictureScaleX_ = 0;
    mutable double pictureScaleY_ = 0;
};

} // namespace assets
