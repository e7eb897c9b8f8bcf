/*
 * Keeps a parsed symbol together with its renderer and draws single graphics from it into new
 * images at a requested scale.
 */
#include "kit/assets/ArtSymbol.h"

#include <QPainter>
#include <QSvgRenderer>
#include <cmath>

namespace assets {

ArtSymbol::ArtSymbol(QString name, ArtPart root, std::unique_ptr<QSvgRenderer> renderer)
    : name_(std::move(name)), root_(std::move(root)), renderer_(std::move(renderer)) {}

// Defined here, where QSvgRenderer is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
ArtSymbol::~ArtSymbol() = default;

QImage ArtSymbol::render(const ArtPart& graphic, double scaleX, double scaleY) const {
    const QRectF bounds = graphic.bounds;
    // The renderer maps an element's bounds onto the target, so a flat element cannot be drawn.
    if (bounds.width() <= 0 || bounds.height() <= 0 || scaleX <= 0 || scaleY <= 0)
        return {};
    const QRectF area = bounds.adjusted(-RENDER_MARGIN, -RENDER_MARGIN, RENDER_MARGIN, RENDER_MARGIN);
    // Rounded up so a fractional size loses no edge. A 10 × 20 graphic at scale 2 has an area of
    // 18 × 28 and a 36 × 56 image, with its bounds drawn at (8, 8), 20 × 40 pixels.
    const int pixelWidth = static_cast<int>(std::ceil(area.width() * scaleX));
    const int pixelHeight = static_cast<int>(std::ceil(area.height() * scaleY));
    QImage image(pixelWidth, pixelHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform |
                           QPainter::TextAntialiasing);
    const QRectF target(RENDER_MARGIN * scaleX, RENDER_MARGIN * scaleY, bounds.width() * scaleX,
                        bounds.height() * scaleY);
    if (graphic.elementId.isEmpty())
        renderer_->render(&painter, target);
    else
        renderer_->render(&painter, graphic.elementId, target);
    return image;
}

} // namespace assets
