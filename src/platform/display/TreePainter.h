#pragma once

#include <QPainter>
#include <QTransform>

namespace platform::display {

class DisplayObject;
class Stage;

// Paints a display subtree with QPainter: transforms, alpha multiplied down the tree, clipping
// rectangles, masks and layer groups with erase children. Objects used as masks and invisible
// objects are skipped. The host window and the offscreen renderer share it.
class TreePainter {
public:
    // base maps the root's frame to the painter's device (e.g. a device-pixel-ratio scale).
    TreePainter(QPainter& painter, const DisplayObject& root, QTransform base = {});

    // Notes on the stage where each object is painted, for the next paint's damage(); only for
    // a paint of that stage, as the root, that shows on the screen.
    void recordOn(Stage& stage) { recording_ = &stage; }

    // Paints the root and everything below it.
    void paint();
    // Paints a child of the object being painted, in that object's frame; for paintContent().
    void paintChild(const DisplayObject& child);

    QPainter& painter() { return *painter_; }
    // The alpha of the object being painted, multiplied down from the root.
    double opacity() const { return opacity_; }

private:
    void paintObject(const DisplayObject& object);
    void paintLayer(const DisplayObject& object);
    void applyClips(const DisplayObject& object);
    void record(const DisplayObject& object, const QRectF& localBounds, const QTransform& toRoot);

    QPainter* painter_;
    const DisplayObject& root_;
    QTransform rootToDevice_;
    QTransform current_;
    // From the object being painted to the root's frame, and the clip there so far.
    QTransform toRoot_;
    QRectF clipInRoot_;
    Stage* recording_ = nullptr;
    double opacity_ = 1;
    bool insideLayer_ = false;
};

} // namespace platform::display
