/*
 * A mouse-down on a nested shape must travel from that shape up to the stage. The fixture builds
 * the chain stage, outer, inner, leaf and gives each of the four a logging listener, so `heard`
 * records the event's route. The tests press at one point, the second after adding listeners that
 * cut the route short.
 */
#include "StageFixture.h"

#include "platform/events/MouseEvent.h"

#include <vector>

namespace platform::display {
namespace {

using events::MouseEvent;

class BubblingTest : public StageFixture {
protected:
    BubblingTest() {
        stage->setName("stage");
        stage->addChild(outer);
        outer->addChild(inner);
        inner->addChild(leaf);
        for (DisplayObject* object :
             {static_cast<DisplayObject*>(leaf.get()), static_cast<DisplayObject*>(inner.get()),
              static_cast<DisplayObject*>(outer.get()), static_cast<DisplayObject*>(stage.get())}) {
            object->addEventListener(MouseEvent::MOUSE_DOWN, [this, object](events::Event& event) {
                auto& mouse = static_cast<MouseEvent&>(event);
                heard.push_back(object->name());
                EXPECT_EQ(mouse.target(), leaf.get());
                // The leaf's origin lies at 100 + 10 + 10 = 120 on both axes, so a press at (125,
                // 126) is (5, 6) inside it. Ancestors must see this same value, not one converted
                // to their own coordinates.
                EXPECT_EQ(mouse.localPosition(), QPointF(5, 6));
            });
        }
    }

    std::shared_ptr<Container> outer = group("outer", 100, 100);
    std::shared_ptr<Container> inner = group("inner", 10, 10);
    std::shared_ptr<Shape> leaf = box("leaf", 10, 10, 20, 20);
    std::vector<std::string> heard;
};

TEST_F(BubblingTest, PressGoesToTargetThenEachAncestorNearestFirst) {
    stage->pressPointer({125, 126});
    EXPECT_EQ(heard, (std::vector<std::string>{"leaf", "inner", "outer", "stage"}));
}

TEST_F(BubblingTest, StopPropagationEndsAfterTheCurrentObjectsListeners) {
    // Runs after the constructor's logging listener on inner, so "inner" is already in the log
    // when propagation stops.
    inner->addEventListener(MouseEvent::MOUSE_DOWN, [](events::Event& event) { event.stopPropagation(); });
    inner->addEventListener(MouseEvent::MOUSE_DOWN,
                            [this](events::Event&) { heard.push_back("inner again"); });
    stage->pressPointer({125, 126});
    EXPECT_EQ(heard, (std::vector<std::string>{"leaf", "inner", "inner again"}));
}

} // namespace
} // namespace platform::display
