#pragma once

#include <QPainter>
#include <QRect>
#include <QTransform>

namespace platform::display {
class Stage;
}

namespace platform::host {

// The one way the stage is painted for a screen, shared by the window and the offscreen
// renderer's repaint: the stage's background over area, then the tree, noting where every
// object lands so that the stage's next damage() knows what to paint over. The painter is
// already cut to the region being repainted; base maps stage units to the painter's.
void paintStageForScreen(QPainter& painter, display::Stage& stage, const QRect& area,
                         const QTransform& base = {});

} // namespace platform::host
