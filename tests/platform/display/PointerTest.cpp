/*
 * Raw pointer calls on the stage are turned into clicks, outside releases, drags, button states,
 * and wheel and pinch events, and the tests check the results. The fixture places two separate
 * boxes and logs their click and releaseOutside events with the box's name. Presses, moves and
 * releases are sent in the order a real gesture would have, since the stage carries the pressed
 * and dragged object from one call to the next.
 */
#include "StageFixture.h"

#include "platform/display/StateButton.h"
#include "platform/events/MouseEvent.h"
#include "platform/events/PinchEvent.h"

#include <vector>

namespace platform::display {
namespace {

using events::MouseEvent;

class PointerTest : public StageFixture {
protected:
    PointerTest() {
        stage->addChild(left);
        stage->addChild(right);
        for (auto* object : {left.get(), right.get()}) {
            for (const char* type : {MouseEvent::CLICK, MouseEvent::RELEASE_OUTSIDE})
                object->addEventListener(type, [this, object, type](events::Event&) {
                    heard.push_back(object->name() + " " + type);
                });
        }
    }

    std::shared_ptr<Shape> left = box("left", 0, 0, 100, 100);
    std::shared_ptr<Shape> right = box("right", 200, 0, 100, 100);
    std::vector<std::string> heard;
};

TEST_F(PointerTest, ClickNeedsPressAndReleaseOnTheSameObject) {
    tap({50, 50});
    EXPECT_EQ(heard, (std::vector<std::string>{"left click"}));
    heard.clear();

    stage->pressPointer({50, 50});
    stage->movePointer({250, 50});
    stage->releasePointer({250, 50});
    // The object that was pressed hears of the release, and right, where the pointer came up, gets
    // no click.
    EXPECT_EQ(heard, (std::vector<std::string>{"left releaseOutside"}));
}

TEST_F(PointerTest, CancelledPressEndsWithoutClick) {
    stage->pressPointer({50, 50});
    // Must come between press and release: it drops the pending click, and the release that
    // follows on the same box stays silent.
    stage->cancelClick();
    stage->releasePointer({50, 50});
    EXPECT_TRUE(heard.empty());
    tap({50, 50}); // the next press clicks again
    EXPECT_EQ(heard, (std::vector<std::string>{"left click"}));
}

TEST_F(PointerTest, DragKeepsThePressOffsetAndStaysInItsBounds) {
    auto holder = group("holder", 10, 10);
    auto handle = box("handle", 50, 50, 20, 20);
    holder->addChild(handle);
    stage->addChild(holder);

    stage->pressPointer({65, 65}); // 5 right of and below the handle's origin in the stage
    // The bounds limit the handle's position in its parent's coordinates, not the pointer's place
    // in the stage.
    handle->startDrag(false, QRectF(0, 0, 100, 60));
    stage->movePointer({70, 68});
    // Pointer (70, 68) is (60, 58) inside holder; less the press offset of 5 this gives (55, 53).
    EXPECT_EQ(handle->position(), QPointF(55, 53));
    stage->movePointer({300, 300});
    // Unbounded, the position would be 300 - 10 - 5 = 285 on both axes; it is held at the right
    // and bottom limits.
    EXPECT_EQ(handle->position(), QPointF(100, 60));
    stage->movePointer({-50, -50});
    EXPECT_EQ(handle->position(), QPointF(0, 0));

    handle->stopDrag();
    stage->movePointer({70, 68});
    EXPECT_EQ(handle->position(), QPointF(0, 0));
}

TEST_F(PointerTest, LockedCentreDragPutsTheOriginUnderThePointer) {
    stage->pressPointer({20, 30});
    // Passing true drops the press offset of (20, 30). The box's parent is the stage, so its
    // position equals the pointer's.
    left->startDrag(true);
    stage->movePointer({120, 130});
    EXPECT_EQ(left->position(), QPointF(120, 130));
    EXPECT_EQ(stage->draggedObject(), left.get());
    stage->removeChild(*left); // leaving the stage ends the drag
    EXPECT_EQ(stage->draggedObject(), nullptr);
}

TEST_F(StageFixture, StateButtonShowsOverOnHoverAndDownWhilePressedOverIt) {
    auto button = std::make_shared<StateButton>(box("up", 0, 0, 50, 50), box("over", 0, 0, 50, 50),
                                                box("down", 0, 0, 50, 50));
    stage->addChild(button);
    EXPECT_EQ(button->shownState()->name(), "up");
    stage->movePointer({10, 10});
    EXPECT_EQ(button->shownState()->name(), "over");
    stage->pressPointer({10, 10});
    EXPECT_EQ(button->shownState()->name(), "down");
    stage->movePointer({100, 100});
    // Leaving while pressed shows Up, yet the press is remembered: coming back shows Down without
    // a new press.
    EXPECT_EQ(button->state(), StateButton::State::Up);
    stage->movePointer({10, 10});
    EXPECT_EQ(button->state(), StateButton::State::Down);
    stage->releasePointer({10, 10});
    // The pointer is still above the button after the release, so it returns to Over and not to
    // Up.
    EXPECT_EQ(button->state(), StateButton::State::Over);
}

TEST_F(StageFixture, WheelAndPinchBubbleToTheStageWithTheirAmounts) {
    stage->addChild(box("thing", 0, 0, 100, 100));
    int wheelDelta = 0;
    double pinchScale = 0;
    // Listens on the stage although the events are aimed at the box, so a value arrives here only
    // if the event bubbles.
    stage->addEventListener<MouseEvent>(MouseEvent::MOUSE_WHEEL,
                                        [&](MouseEvent& e) { wheelDelta = e.delta(); });
    stage->addEventListener<events::PinchEvent>(
        events::PinchEvent::PINCH, [&](events::PinchEvent& e) { pinchScale = e.scaleX() * e.scaleY(); });
    stage->turnWheel({10, 10}, -120);
    stage->pinch({10, 10}, 1.2, 0.9);
    EXPECT_EQ(wheelDelta, -120);
    EXPECT_DOUBLE_EQ(pinchScale, 1.2 * 0.9);
    stage->turnWheel({10, 10}, 0); // no step at all
    // An event with delta 0 would have overwritten the value; the old -120 shows that none was
    // sent.
    EXPECT_EQ(wheelDelta, -120);
}

} // namespace
} // namespace platform::display
