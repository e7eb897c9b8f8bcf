#pragma once

#include "platform/display/Container.h"
#include "platform/display/Shape.h"
#include "platform/events/EventDispatcher.h"

#include <QPointF>
#include <cstdint>
#include <memory>

namespace platform::display {

// Shows one content object clipped to the pane's size. When the content is larger than the pane
// along a scrolling axis, dragging anywhere on the pane scrolls it, and a thin scroll bar shows
// where the view is; a press that moves more than DRAG_THRESHOLD before release scrolls and
// does not click. The content's position is kept within range, and at the origin while the
// content is no larger than the pane. The content should be placed at (0, 0).
class ScrollPane : public Container {
public:
    enum class Direction { Horizontal, Vertical, Both };
    static constexpr double DRAG_THRESHOLD = 8;

    explicit ScrollPane(Direction direction = Direction::Vertical);
    ~ScrollPane() override;

    Direction direction() const { return direction_; }
    const std::shared_ptr<DisplayObject>& content() const { return content_; }
    void setContent(std::shared_ptr<DisplayObject> content);

    double paneWidth() const { return paneWidth_; }
    double paneHeight() const { return paneHeight_; }
    void setSize(double width, double height);

    std::uint32_t scrollBarColor() const { return barColor_; }
    void setScrollBarColor(std::uint32_t rgb);
    // Whether the scroll bar is drawn; a pane whose bar would lie over other views hides it and
    // still scrolls.
    bool scrollBarShown() const { return barShown_; }
    void setScrollBarShown(bool shown);

    // How far the content is scrolled: 0 at the start, up to content size − pane size. A
    // drag under way goes on from the position set.
    QPointF scrollPosition() const;
    void setScrollPosition(QPointF position);
    void scrollToStart() { setScrollPosition({0, 0}); }
    QPointF maxScroll() const;

    // The press being held scrolls no further; the content stays where it is.
    void cancelDrag() { endDrag(); }

    // Measures the content again (after it changed size) and pulls it back into range.
    void refresh();

    // The pane's size, whatever the content; writing sets the size.
    double width() const override { return paneWidth_ * scaleX(); }
    double height() const override { return paneHeight_ * scaleY(); }
    void setWidth(double width) override;
    void setHeight(double height) override;

private:
    bool scrollsX() const;
    bool scrollsY() const;
    void measure();
    void scrollTo(QPointF position);
    void beginDrag();
    void followDrag();
    void endDrag();
    void drawFrame();
    void drawBar();

    Direction direction_;
    std::shared_ptr<DisplayObject> content_;
    std::shared_ptr<Shape> bar_;
    double paneWidth_ = 0;
    double paneHeight_ = 0;
    std::uint32_t barColor_ = 0x808080;
    bool barShown_ = true;
    QRectF contentRect_;
    QPointF scroll_;
    // While a press on the pane is held: where it began, and the listeners on the stage.
    bool dragging_ = false;
    bool scrolled_ = false;
    QPointF pressPoint_;
    QPointF pressScroll_;
    std::weak_ptr<DisplayObject> dragStage_;
    events::ListenerId moveListener_ = 0;
    events::ListenerId upListener_ = 0;
};

} // namespace platform::display
