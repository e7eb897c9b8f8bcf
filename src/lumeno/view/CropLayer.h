#pragma once

#include "platform/display/Container.h"
#include "platform/motion/FrameClock.h"

#include <QRectF>
#include <array>
#include <memory>

namespace platform::display {
class Shape;
class TextField;
} // namespace platform::display

namespace lumeno::view {

// The crop overlay of the image view, composited as one group: a dimming layer with the crop
// window cut out of it, four corner handles and a label with the window's size and ratio. The
// window and each handle can be dragged; the window, the handles' neighbours and the label follow
// once per frame while a drag lasts, and the handles always stay on the photo and at least the
// padding apart. Everything is in the image view's units.
class CropLayer : public platform::display::Container {
public:
    enum Corner { TopLeft, TopRight, BottomLeft, BottomRight };

    static constexpr double OVERLAY_ALPHA = 0.55;
    static constexpr double HANDLE_RADIUS = 32;
    static constexpr double HANDLE_DOT_RADIUS = 12;
    static constexpr double LABEL_OFFSET = 10;

    // The handles' radii are multiplied by handleScale once, here.
    explicit CropLayer(double handleScale);
    ~CropLayer() override;

    // Stretches the dimming layer over the view; handles take the scale.
    void setSize(double width, double height, double handleScale);
    // Starts afresh on the photo's displayed rectangle: the window inset by padding from its
    // edges (or spanning an axis on which the photo is shorter than twice the padding).
    void start(const QRectF& photo, double padding);
    // Moves the edges of the window inward, each by the least that works, until no handle
    // touches area; an edge that would bring its handles closer than the padding stays.
    void keepHandlesClearOf(const QRectF& area);
    // Ends a drag in progress without moving anything.
    void cancelDrag();

    const QRectF& window() const { return window_; }
    // The photo's rectangle the window was started on.
    const QRectF& photo() const { return photo_; }
    QPointF handle(Corner corner) const;
    const std::shared_ptr<platform::display::TextField>& label() const { return label_; }
    const std::shared_ptr<platform::display::Shape>& windowShape() const { return windowShape_; }
    const std::shared_ptr<platform::display::Shape>& handleShape(Corner corner) const {
        return handles_[corner];
    }
    // The element being dragged or dragged last, or nullptr.
    platform::display::DisplayObject* dragTarget() const { return dragTarget_; }
    bool dragging() const { return dragging_; }

    // "size: Ww x Hh" and "aspect ratio: R", the ratio of the rounded sizes with three significant
    // digits above 1 and two otherwise.
    static QString labelText(double width, double height);

private:
    void startDragging(platform::display::DisplayObject& target);
    QRectF dragBounds(const platform::display::DisplayObject& target) const;
    void stopDragging();
    void endDrag();
    void synchronise();
    void followHandle(Corner corner);
    void clearHandle(Corner corner, const QRectF& area);
    void drawWindow();
    void drawLabelPanel();

    std::shared_ptr<platform::display::Shape> overlay_;
    std::shared_ptr<platform::display::Shape> windowShape_;
    std::array<std::shared_ptr<platform::display::Shape>, 4> handles_;
    std::shared_ptr<platform::display::Shape> labelPanel_;
    std::shared_ptr<platform::display::TextField> label_;
    QRectF photo_;
    double padding_ = 0;
    QRectF window_{0, 0, 400, 300};
    platform::display::DisplayObject* dragTarget_ = nullptr;
    bool dragging_ = false;
    platform::motion::FrameClock* clock_ = nullptr;
    platform::motion::FrameClock::HandlerId frameHandler_ = 0;
    std::weak_ptr<platform::display::DisplayObject> releaseSource_;
    platform::events::ListenerId releaseListener_ = 0;
};

} // namespace lumeno::view
