#pragma once

#include "platform/display/Container.h"
#include "platform/display/DragHelper.h"
#include "platform/motion/FrameClock.h"

#include <QPointF>
#include <QRegion>
#include <QString>
#include <Qt>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace platform::display {

// The root of a display tree, owned through std::shared_ptr like every display object. Its
// frame is the screen's: one unit is one physical pixel, origin top-left. The host feeds it
// input and its size; it routes the input to objects, keeps the keyboard focus and the drag,
// tells objects entering and leaving its tree, and tracks whether anything needs repainting.
class Stage : public Container {
public:
    explicit Stage(motion::FrameClock& clock);
    ~Stage() override;

    motion::FrameClock& clock() const { return clock_; }

    int stageWidth() const { return width_; }
    int stageHeight() const { return height_; }
    // Takes the new size and, when it changed, sends "resize" to the stage. The content is
    // never scaled.
    void resize(int width, int height);
    double dotsPerInch() const { return dotsPerInch_; }
    void setDotsPerInch(double dpi) { dotsPerInch_ = dpi; }
    std::uint32_t backgroundColor() const { return background_; }
    void setBackgroundColor(std::uint32_t rgb);

    // The keyboard focus; nullptr means the stage itself. Moving it sends "focusOut" to the old
    // holder and then "focusIn" to the new one.
    DisplayObject* focus() const;
    void setFocus(DisplayObject* object);

    // Input from the host, in stage coordinates. A press goes to the topmost object under the
    // pointer that takes input (the stage when there is none) and gives an editable text field
    // the focus, or takes the focus away; a release there after a press there is a click.
    void pressPointer(QPointF position, Qt::KeyboardModifiers modifiers = {});
    void movePointer(QPointF position, Qt::KeyboardModifiers modifiers = {});
    void releasePointer(QPointF position, Qt::KeyboardModifiers modifiers = {});
    // delta as Qt's angle delta; 0 is ignored.
    void turnWheel(QPointF position, int delta, Qt::KeyboardModifiers modifiers = {});
    void pinch(QPointF position, double scaleX, double scaleY);
    // Sends "keyDown" to the focus (or the stage), then lets a focused editable field type it.
    // A key held down presses again with autoRepeat.
    void pressKey(int key, const QString& text = {}, Qt::KeyboardModifiers modifiers = {},
                  bool autoRepeat = false);
    // Sends "keyUp" to the focus (or the stage); the host sends it once, when the key is let go.
    void releaseKey(int key, Qt::KeyboardModifiers modifiers = {});
    // The press being held ends without a click.
    void cancelClick() { clickCancelled_ = true; }
    bool isPointerDown() const { return pointerDown_; }

    // The pointer position; mouseX() and mouseY() read it too.
    QPointF pointerPosition() const { return pointer_; }
    // The pointer target at a stage point: the topmost object that takes input, or nullptr.
    DisplayObject* objectUnderPoint(QPointF position);

    // The drag helper behind DisplayObject::startDrag.
    void startDrag(DisplayObject& object, bool lockCenter = false,
                   std::optional<QRectF> bounds = std::nullopt);
    void stopDrag() { drag_.stop(); }
    DisplayObject* draggedObject() const { return drag_.object(); }

    // Called for every object entering or leaving the tree, in the order of "addedToStage" and
    // "removedFromStage" (each right after the object's own event).
    using TreeCallback = std::function<void(DisplayObject&)>;
    std::uint64_t addTreeObserver(TreeCallback added, TreeCallback removed);
    void removeTreeObserver(std::uint64_t id);

    // Repaint tracking. invalidate() marks the whole stage changed, invalidate(object) one
    // object (DisplayObject::invalidate calls it); needsPaint() also notices bitmaps written
    // since the last paint. damage() is what a painter must paint again, in stage units: the
    // whole stage, or where each changed object was last painted and where it is now. A painter
    // that paints the stage for the screen calls beginPaint(), paints with a TreePainter that
    // records (which notes where each object lands), then markPainted().
    void invalidate() { whole_ = true; }
    void invalidate(DisplayObject& object);
    bool needsPaint() const;
    QRegion damage() const;
    void beginPaint() { ++paintNumber_; }
    void markPainted();

private:
    friend class Container;

    struct TreeObserver {
        std::uint64_t id;
        TreeCallback added;
        TreeCallback removed;
    };

    friend class TreePainter;

    // An object leaving the tree: what it last painted must be painted over.
    void forget(DisplayObject& object);
    QRectF paintedBounds(const DisplayObject& object) const;
    void enterTree(DisplayObject& root);
    void leaveTree(DisplayObject& root);
    void notifyObservers(DisplayObject& object, bool added);
    void updateHover(Qt::KeyboardModifiers modifiers);
    void sendMouse(DisplayObject& target, const char* type, Qt::KeyboardModifiers modifiers, int delta = 0);
    std::shared_ptr<DisplayObject> targetAt(QPointF position);
    std::shared_ptr<DisplayObject> keyTarget();

    motion::FrameClock& clock_;
    int width_ = 0;
    int height_ = 0;
    double dotsPerInch_ = 96;
    std::uint32_t background_ = 0x000000;
    QPointF pointer_;
    bool pointerDown_ = false;
    bool clickCancelled_ = false;
    std::weak_ptr<DisplayObject> pressed_;
    std::weak_ptr<DisplayObject> hovered_;
    std::weak_ptr<DisplayObject> focus_;
    DragHelper drag_;
    std::vector<TreeObserver> observers_;
    std::uint64_t nextObserverId_ = 0;
    bool whole_ = true;
    std::vector<DisplayObject*> damaged_;
    QRegion forgotten_;
    std::uint64_t paintNumber_ = 0;
};

} // namespace platform::display
