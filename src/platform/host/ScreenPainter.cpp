/*
 * Fills the area with the background colour and paints the stage's tree over it, between
 * beginPaint and markPainted.
 */
#include "platform/host/ScreenPainter.h"

#include "platform/display/Stage.h"
#include "platform/display/TreePainter.h"

namespace platform::host {

void paintStageForScreen(QPainter& painter, display::Stage& stage, const QRect& area,
                         const QTransform& base) {
    painter.fillRect(area, QColor::fromRgb(stage.backgroundColor() & 0xFFFFFF));
    display::TreePainter tree(painter, stage, base);
    stage.beginPaint();
    // Comes before paint(), which is when the objects' places are found.
    tree.recordOn(stage);
    tree.paint();
    stage.markPainted();
}

} // namespace platform::host
