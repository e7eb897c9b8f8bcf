#pragma once

#include "platform/display/BlendMode.h"
#include "platform/events/EventDispatcher.h"

#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QTransform>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace platform::display {

class Container;
class Stage;
class TreePainter;

// A node of the display tree. Position and scale place it in its parent's frame; alpha
// multiplies down the tree when painting. Display objects are owned through std::shared_ptr.
// Events bubble from an object to its parent.
class DisplayObject : public events::EventDispatcher, public std::enable_shared_from_this<DisplayObject> {
public:
    DisplayObject();
    ~DisplayObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    Container* parent() const { return parent_; }
    // The stage whose tree holds this object, or nullptr.
    Stage* stage() const { return stage_; }
    events::EventDispatcher* parentDispatcher() const override;

    double x() const { return x_; }
    double y() const { return y_; }
    void setX(double x);
    void setY(double y);
    void setPosition(double x, double y);
    QPointF position() const { return {x_, y_}; }
    double scaleX() const { return scaleX_; }
    double scaleY() const { return scaleY_; }
    void setScaleX(double scale);
    void setScaleY(double scale);
    void setScale(double scale);
    // How many stage pixels one unit of this object's frame is high: its own vertical scale
    // times each ancestor's (off any tree, its own and its ancestors' so far).
    double screenScale() const;
    // Tells the object, and whatever it draws, that its screen scale is now screenScale. It is
    // called when its own or an ancestor's vertical scale changes and when it gains a parent,
    // so text can keep a readable size however small its view is drawn.
    virtual void screenScaleChanged(double screenScale);
    double alpha() const { return alpha_; }
    void setAlpha(double alpha);
    bool isVisible() const { return visible_; }
    void setVisible(bool visible);
    // Whether the object itself can be the target of pointer events. An object that takes no
    // input lets the pointer through to whatever lies below it.
    bool takesInput() const { return takesInput_; }
    void setTakesInput(bool takesInput) { takesInput_ = takesInput; }

    // The displayed size: the bounds in the parent's frame, scale and children included.
    // Writing one changes the scale on that axis (text fields resize their box instead); an
    // object with nothing drawn keeps its scale.
    virtual double width() const;
    virtual double height() const;
    virtual void setWidth(double width);
    virtual void setHeight(double height);

    // From this object's frame to the stage's (the root's, off stage) and back.
    QPointF localToGlobal(QPointF point) const;
    QPointF globalToLocal(QPointF point) const;
    // To the parent's frame.
    QTransform transform() const;
    QTransform globalTransform() const;
    // The bounds in frame's coordinates; nullptr means global (stage) coordinates.
    QRectF bounds(const DisplayObject* frame) const;
    QRectF boundsInParent() const;

    // Whether drawn content of this object covers the global point, taking visibility, masks
    // and clipping rectangles into account but not the input flags.
    bool hitTestPoint(QPointF global) const;

    // The shape whose painted area shows the object; the mask itself is not drawn. It may sit
    // anywhere in the tree (usually beside the object) or nowhere.
    const std::shared_ptr<DisplayObject>& mask() const { return mask_; }
    void setMask(std::shared_ptr<DisplayObject> mask);
    bool isMask() const { return maskUsers_ > 0; }
    // A rectangle in the object's own frame outside which nothing of it is shown or hit.
    const std::optional<QRectF>& clipRect() const { return clipRect_; }
    void setClipRect(std::optional<QRectF> rect);
    BlendMode blendMode() const { return blendMode_; }
    void setBlendMode(BlendMode mode);

    // The pointer position in this object's frame (0, 0 off stage).
    double mouseX() const;
    double mouseY() const;
    QPointF mousePosition() const;

    // Moves the object with the pointer until stopDrag(), keeping the offset it had from the
    // pointer (or centred on it with lockCenter), with its position clamped to bounds (in the
    // parent's frame). One object drags at a time; does nothing off stage.
    void startDrag(bool lockCenter = false, std::optional<QRectF> bounds = std::nullopt);
    void stopDrag();

    // Asks the stage to repaint; every visible change calls it.
    void invalidate();

    // For the painter and the stage: the content bounds in the object's own frame (children
    // included, invisible children not), whether drawn content covers a local point, the
    // painted area as a path, and drawing. Subclasses that draw override them.
    virtual QRectF contentBounds() const;
    virtual bool hitsContent(QPointF local) const;
    virtual QPainterPath contentShape() const;
    virtual void paintContent(TreePainter& painter) const;
    // The object that receives pointer input at a local point, or nullptr to let it through.
    virtual DisplayObject* findInputTarget(QPointF local);
    // Whether a local point lies inside this object's clipping rectangle and mask.
    bool passesClip(QPointF local) const;
    // Bounds after the clipping rectangle and the mask, in the object's frame.
    QRectF clippedBounds() const;
    // Whether something changed since the last paint that did not say so (a bitmap's pixels).
    virtual bool hasPendingChange() const { return false; }

private:
    friend class Container;
    friend class Stage;
    friend class TreePainter;

    std::string name_;
    Container* parent_ = nullptr;
    Stage* stage_ = nullptr;
    double x_ = 0;
    double y_ = 0;
    double scaleX_ = 1;
    double scaleY_ = 1;
    double alpha_ = 1;
    bool visible_ = true;
    bool takesInput_ = true;
    std::shared_ptr<DisplayObject> mask_;
    int maskUsers_ = 0;
    std::optional<QRectF> clipRect_;
    BlendMode blendMode_ = BlendMode::Normal;
    // Where the stage last painted the object (in stage units), valid while paintedOn_ is the
    // number of the stage's last paint; and whether it changed since.
    mutable QRectF paintedBounds_;
    mutable std::uint64_t paintedOn_ = 0;
    bool damaged_ = false;
};

} // namespace platform::display
