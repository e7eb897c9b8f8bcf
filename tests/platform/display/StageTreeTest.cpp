/*
 * Joining, leaving and moving within the stage must be announced to the objects concerned and to a
 * tree observer, in a fixed order. The fixture builds a small tree off the stage, where each
 * object logs its own events with + or -, and the observer adds "added" or "removed" lines to the
 * same log. Tests change the tree and compare the whole log, clearing it first when the setup
 * itself has written to it. A last test covers child indices and lookups.
 */
#include "StageFixture.h"

#include "platform/events/DisplayEvents.h"

#include <vector>

namespace platform::display {
namespace {

using events::DisplayEvents;

// a holds b (holding d) and c; every object logs its own events, the observer logs after them.
class StageTreeTest : public StageFixture {
protected:
    StageTreeTest() {
        a->addChild(b);
        b->addChild(d);
        a->addChild(c);
        for (DisplayObject* object :
             {static_cast<DisplayObject*>(a.get()), static_cast<DisplayObject*>(b.get()),
              static_cast<DisplayObject*>(c.get()), static_cast<DisplayObject*>(d.get())}) {
            object->addEventListener(DisplayEvents::ADDED_TO_STAGE, [this, object](events::Event& event) {
                // These events go to the object itself; if they bubbled, a parent would log again
                // for its children.
                EXPECT_FALSE(event.bubbles());
                // The stage must already be set when the object is told, so a listener can use it
                // at once.
                EXPECT_EQ(object->stage(), stage.get());
                log.push_back("+" + object->name());
            });
            object->addEventListener(DisplayEvents::REMOVED_FROM_STAGE, [this, object](events::Event&) {
                EXPECT_EQ(object->stage(), stage.get()); // still on stage while told
                log.push_back("-" + object->name());
            });
        }
        // Returns the id that removeTreeObserver needs to end both callbacks.
        observer = stage->addTreeObserver([this](DisplayObject& o) { log.push_back("added " + o.name()); },
                                          [this](DisplayObject& o) { log.push_back("removed " + o.name()); });
    }

    std::shared_ptr<Container> a = group("a");
    std::shared_ptr<Container> b = group("b");
    std::shared_ptr<Shape> c = box("c", 0, 0, 1, 1);
    std::shared_ptr<Shape> d = box("d", 0, 0, 1, 1);
    std::vector<std::string> log;
    std::uint64_t observer = 0;
};

TEST_F(StageTreeTest, EnteringSubtreeIsToldParentFirstInDisplayOrder) {
    stage->addChild(a);
    // Depth first: b's child d comes before b's sibling c. For each object its own listener logs
    // before the observer.
    EXPECT_EQ(log,
              (std::vector<std::string>{"+a", "added a", "+b", "added b", "+d", "added d", "+c", "added c"}));
    EXPECT_EQ(d->stage(), stage.get());
}

TEST_F(StageTreeTest, LeavingSubtreeIsToldTheSameWayAndLosesItsStage) {
    stage->addChild(a);
    log.clear();
    stage->removeChild(*a);
    EXPECT_EQ(log, (std::vector<std::string>{"-a", "removed a", "-b", "removed b", "-d", "removed d", "-c",
                                             "removed c"}));
    // During the event d still had its stage; it is cleared by the time removeChild returns, even
    // though d stays inside b.
    EXPECT_EQ(d->stage(), nullptr);
    EXPECT_EQ(a->parent(), nullptr);
}

TEST_F(StageTreeTest, MovingAChildOnStageLeavesThenEnters) {
    stage->addChild(a);
    auto other = group("other");
    stage->addChild(other);
    // Also drops "added other", which the observer logged although that group has no listeners of
    // its own.
    log.clear();
    // No removal from a beforehand: addChild takes b out of its old parent. The whole subtree, b
    // and d, leaves before any of it enters again, and a and c hear nothing.
    other->addChild(b);
    EXPECT_EQ(log, (std::vector<std::string>{"-b", "removed b", "-d", "removed d", "+b", "added b", "+d",
                                             "added d"}));
    EXPECT_EQ(b->parent(), other.get());
    EXPECT_EQ(a->numChildren(), 1);
}

TEST_F(StageTreeTest, NothingIsToldOffStageOrAfterTheObserverIsRemoved) {
    auto offStage = group("off");
    offStage->addChild(a);
    // Gaining a parent is not enough; events start when the topmost ancestor joins the stage.
    EXPECT_TRUE(log.empty());
    stage->removeTreeObserver(observer);
    stage->addChild(offStage);
    // The objects' own listeners go on working without the observer.
    EXPECT_EQ(log, (std::vector<std::string>{"+a", "+b", "+d", "+c"}));
}

TEST_F(StageFixture, ChildOrderOperationsIgnoreBadArguments) {
    auto parent = group("parent");
    auto first = box("first", 0, 0, 1, 1);
    auto second = box("second", 0, 0, 1, 1);
    parent->addChild(first);
    parent->addChildAt(second, 99); // clamped to the top
    EXPECT_EQ(parent->getChildIndex(*second), 1);
    parent->setChildIndex(*second, 0);
    EXPECT_EQ(parent->childAt(0), second);
    // Unlike addChildAt, which clamps, an index beyond the end is ignored here. Clamping would
    // have moved second back to 1.
    parent->setChildIndex(*second, 5);
    EXPECT_EQ(parent->childAt(0), second);
    EXPECT_EQ(parent->getChildByName("first"), first);
    EXPECT_EQ(parent->getChildByName("missing"), nullptr);
    // Failed removals and lookups report nullptr or -1 and leave the children as they were.
    EXPECT_EQ(parent->removeChildAt(7), nullptr);
    auto stranger = box("stranger", 0, 0, 1, 1);
    EXPECT_EQ(parent->removeChild(*stranger), nullptr);
    EXPECT_EQ(parent->getChildIndex(*stranger), -1);

    // A container cannot become its own descendant.
    auto child = group("child");
    parent->addChild(child);
    // The call has no effect: parent stays without a parent, and child stays below it.
    child->addChild(parent);
    EXPECT_EQ(parent->parent(), nullptr);
    EXPECT_TRUE(parent->contains(*child));
    EXPECT_FALSE(child->contains(*parent));
}

} // namespace
} // namespace platform::display
