#pragma once

#include <QImage>
#include <QRegion>

namespace platform::display {
class DisplayObject;
class Stage;
} // namespace platform::display

namespace platform::host {

// Paints display trees into images with the window's painter code, for tests and screenshots
// (works under QT_QPA_PLATFORM=offscreen). Images are Format_ARGB32_Premultiplied.
class OffscreenRenderer {
public:
    // The stage at its size, over its background colour.
    static QImage render(const display::Stage& stage);
    // An object and its subtree in the object's own frame, magnified by scale, on a transparent
    // image that covers the object's bounds (an empty image when nothing is drawn).
    static QImage render(const display::DisplayObject& object, double scale = 1.0);
    // Paints onto screen, kept from call to call like a window's backing store, only what
    // changed on the stage since its last paint for a screen, as the window does; a screen of
    // another size than the stage is made afresh and painted whole. The region painted. One
    // stage is painted for one screen: the window's paints and these take the same damage.
    static QRegion repaint(QImage& screen, display::Stage& stage);
};

} // namespace platform::host
