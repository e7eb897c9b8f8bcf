/*
 * Paints a stage or one object into a QImage through TreePainter. Both render calls start on a new
 * image and take their source const, noting nothing as painted. repaint goes through
 * paintStageForScreen instead, which marks the stage painted, so the damage has to be read before
 * it.
 */
#include "platform/host/OffscreenRenderer.h"

#include "platform/display/Stage.h"
#include "platform/display/TreePainter.h"
#include "platform/host/ScreenPainter.h"

#include <QPaintEngine>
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
    // Rounded outwards, so edge pixels covered only in part are kept: 0.5 to 10.2 becomes 0 to 11.
    const QRect area = QRectF(bounds.topLeft() * scale, bounds.size() * scale).toAlignedRect();
    if (area.isEmpty())
        return {};
    QImage image(area.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // Scale first, then shift: at scale 2, bounds starting at 10 give an area.x() of 20, and 10
    // lands on pixel 0.
    const QTransform base =
        QTransform::fromScale(scale, scale) * QTransform::fromTranslate(-area.x(), -area.y());
    display::TreePainter(painter, object, base).paint();
    return image;
}

QRegion OffscreenRenderer::repaint(QImage& screen, display::Stage& stage) {
    const QSize size(std::max(1, stage.stageWidth()), std::max(1, stage.stageHeight()));
    QRegion region = stage.damage();
    if (screen.size() != size || screen.format() != QImage::Format_ARGB32_Premultiplied) {
        screen = QImage(size, QImage::Format_ARGB32_Premultiplied);
        region = QRect(QPoint(0, 0), size);
    }
    if (region.isEmpty())
        return region;
    // As a window's paint event is cut: by the system clip, which painters' own clips (and what
    // the tree reads of them) leave out.
    screen.paintEngine()->setSystemClip(region);
    {
        QPainter painter(&screen);
        paintStageForScreen(painter, stage, region.boundingRect());
    }
    // The clip belongs to the image's paint engine, not to the painter, and would outlast it.
    screen.paintEngine()->setSystemClip(QRegion());
    return region;
}

} // namespace platform::host
