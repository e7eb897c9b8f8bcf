#include "platform/host/OffscreenRenderer.h"

#include "platform/display/Stage.h"
#include "platform/display/TreePainter.h"

#include <cmath>

namespace platform::host {

QImage OffscreenRenderer::render(const display::Stage& stage) {
    QImage image(std::max(1, stage.stageWidth()), std::max(1, stage.stageHeight()),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor::fromRgb(stage.backgroundColor() & 0xFFFFFF));
    QPainter painter(&image);
    display::TreePainter(painter, stage).paint();
    return image;
}

QImage OffscreenRenderer::render(const display::DisplayObject& object, double scale) {
    const QRectF bounds = object.clippedBounds();
    const QRect area = QRectF(bounds.topLeft() * scale, bounds.size() * scale).toAlignedRect();
    if (area.isEmpty())
        return {};
    QImage image(area.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    const QTransform base =
        QTransform::fromScale(scale, scale) * QTransform::fromTranslate(-area.x(), -area.y());
    display::TreePainter(painter, object, base).paint();
    return image;
}

} // namespace platform::host
