#pragma once

#include "platform/display/DisplayObject.h"

#include <memory>

namespace platform::display {

// A button drawn by one of three state objects: over while the pointer is on it, down while a
// press that began on it is held over it, up otherwise. The hit object (the up object when
// there is none) is never drawn and decides where the button is hit. The state objects are
// drawn in the button's frame and are not children of any container.
class StateButton : public DisplayObject {
public:
    enum class State { Up, Over, Down };

    StateButton(std::shared_ptr<DisplayObject> up = nullptr, std::shared_ptr<DisplayObject> over = nullptr,
                std::shared_ptr<DisplayObject> down = nullptr, std::shared_ptr<DisplayObject> hit = nullptr);

    const std::shared_ptr<DisplayObject>& upState() const { return up_; }
    const std::shared_ptr<DisplayObject>& overState() const { return over_; }
    const std::shared_ptr<DisplayObject>& downState() const { return down_; }
    const std::shared_ptr<DisplayObject>& hitState() const { return hit_; }
    void setUpState(std::shared_ptr<DisplayObject> object);
    void setOverState(std::shared_ptr<DisplayObject> object);
    void setDownState(std::shared_ptr<DisplayObject> object);
    void setHitState(std::shared_ptr<DisplayObject> object);

    State state() const;
    // The object drawn now; a missing over or down object falls back to up.
    const std::shared_ptr<DisplayObject>& shownState() const;

    QRectF contentBounds() const override;
    bool hitsContent(QPointF local) const override;
    QPainterPath contentShape() const override;
    void paintContent(TreePainter& painter) const override;
    // Passes the scale on to each state object, drawn in the button's frame.
    void screenScaleChanged(double screenScale) override;

private:
    const DisplayObject* hitObject() const;
    void take(const std::shared_ptr<DisplayObject>& state) const;
    void setPointer(bool over, bool pressed);

    std::shared_ptr<DisplayObject> up_;
    std::shared_ptr<DisplayObject> over_;
    std::shared_ptr<DisplayObject> down_;
    std::shared_ptr<DisplayObject> hit_;
    bool pointerOver_ = false;
    bool pressed_ = false;
};

} // namespace platform::display
