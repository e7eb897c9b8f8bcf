#pragma once

#include <QImage>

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
};

} // namespace platform::host
