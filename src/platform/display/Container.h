#pragma once

#include "platform/display/DisplayObject.h"
#include "platform/display/Graphics.h"

#include <memory>
#include <vector>

namespace platform::display {

// A display object with children, painted in order (index 0 at the bottom), above its own
// graphics. Adding a child that has a parent moves it. Bad indices are clamped (when adding) or
// ignored (when reading, moving or removing).
class Container : public DisplayObject {
public:
    Container();
    ~Container() override;

    void addChild(std::shared_ptr<DisplayObject> child);
    void addChildAt(std::shared_ptr<DisplayObject> child, int index);
    // The removed child, or nullptr when it is not a child.
    std::shared_ptr<DisplayObject> removeChild(DisplayObject& child);
    std::shared_ptr<DisplayObject> removeChild(const std::shared_ptr<DisplayObject>& child);
    std::shared_ptr<DisplayObject> removeChildAt(int index);
    void removeAllChildren();
    // −1 when it is not a child.
    int getChildIndex(const DisplayObject& child) const;
    void setChildIndex(const DisplayObject& child, int index);
    std::shared_ptr<DisplayObject> childAt(int index) const;
    // The first child with that name, or nullptr.
    std::shared_ptr<DisplayObject> getChildByName(const std::string& name) const;
    int numChildren() const { return static_cast<int>(children_.size()); }
    const std::vector<std::shared_ptr<DisplayObject>>& children() const { return children_; }
    // Whether object is this container or one of its descendants.
    bool contains(const DisplayObject& object) const;

    // Whether children can be pointer targets. When not, a hit on any child targets the
    // container itself (if it takes input).
    bool childrenTakeInput() const { return childrenTakeInput_; }
    void setChildrenTakeInput(bool take) { childrenTakeInput_ = take; }

    // Drawn below the children.
    Graphics& graphics() { return graphics_; }
    const Graphics& graphics() const { return graphics_; }

    QRectF contentBounds() const override;
    bool hitsContent(QPointF local) const override;
    QPainterPath contentShape() const override;
    void paintContent(TreePainter& painter) const override;
    DisplayObject* findInputTarget(QPointF local) override;
    // Passes the scale on to every child, times the child's own.
    void screenScaleChanged(double screenScale) override;

private:
    friend class Stage;

    void detach(DisplayObject& child);
    static void assignStage(DisplayObject& object, Stage* stage);

    std::vector<std::shared_ptr<DisplayObject>> children_;
    bool childrenTakeInput_ = true;
    Graphics graphics_;
};

} // namespace platform::display
