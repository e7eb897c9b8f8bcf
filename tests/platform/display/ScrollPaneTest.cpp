/*
 * Dragging inside a scroll pane must move its content within range, and must not be mistaken for a
 * click. The fixture puts a row with two boxes in a horizontal pane and counts clicks on the
 * first. Scroll position and content position mirror each other: scrolling to 50 puts the row at
 * -50. A changed row counts for the range only after refresh().
 */
#include "StageFixture.h"

#include "platform/display/ScrollPane.h"
#include "platform/events/MouseEvent.h"

namespace platform::display {
namespace {

// A horizontal 100 × 50 pane at (0, 0) showing a 300 wide row.
class ScrollPaneTest : public StageFixture {
protected:
    ScrollPaneTest() {
        row->addChild(item);
        // Ends at 290 + 10 = 300, which makes the row 300 wide and the scroll range of the 100
        // wide pane 0..200.
        row->addChild(box("end", 290, 0, 10, 50));
        pane->setContent(row);
        pane->setSize(100, 50);
        stage->addChild(pane);
        item->addEventListener(events::MouseEvent::CLICK, [this](events::Event&) { ++clicks; });
    }

    void drag(QPointF from, QPointF to) {
        stage->pressPointer(from);
        stage->movePointer(to);
        stage->releasePointer(to);
    }

    std::shared_ptr<ScrollPane> pane = std::make_shared<ScrollPane>(ScrollPane::Direction::Horizontal);
    std::shared_ptr<Container> row = group("row");
    std::shared_ptr<Shape> item = box("item", 0, 0, 40, 50);
    int clicks = 0;
};

TEST_F(ScrollPaneTest, DragScrollsWithinRangeAndDoesNotClick) {
    drag({30, 20}, {-20, 40}); // 50 left; the vertical part is ignored
    EXPECT_EQ(pane->scrollPosition(), QPointF(50, 0));
    EXPECT_EQ(row->position(), QPointF(-50, 0));
    EXPECT_EQ(clicks, 0);

    drag({90, 20}, {-400, 20});
    // From 50, a drag of 490 to the left would give 540; it stops at the end of the range.
    EXPECT_EQ(pane->scrollPosition(), QPointF(200, 0));
    drag({10, 20}, {400, 20});
    EXPECT_EQ(pane->scrollPosition(), QPointF(0, 0));
}

// A zoom recentres the pane while the fingers that pinch it also drag it.
TEST_F(ScrollPaneTest, AScrollSetDuringADragIsWhereTheDragGoesOnFrom) {
    stage->pressPointer({60, 20});
    stage->movePointer({40, 20});
    EXPECT_EQ(pane->scrollPosition(), QPointF(20, 0));
    pane->setScrollPosition({100, 0});
    stage->movePointer({30, 20});
    // The last move went 10 to the left, so 100 becomes 110. Measuring from the press at 60
    // instead would give 30 and undo the scroll set in between.
    EXPECT_EQ(pane->scrollPosition(), QPointF(110, 0));
    stage->releasePointer({30, 20});
}

TEST_F(ScrollPaneTest, SmallMoveStillClicks) {
    // A distance of exactly the threshold still counts as a click and does not scroll.
    drag({20, 20}, {20 - ScrollPane::DRAG_THRESHOLD, 20});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(pane->scrollPosition(), QPointF(0, 0));
}

TEST_F(ScrollPaneTest, RefreshPullsBackIntoRangeAndToTheOriginWhenContentFits) {
    pane->setScrollPosition({180, 0});
    row->removeChildAt(1);                              // now 40 wide: fits
    EXPECT_EQ(pane->scrollPosition(), QPointF(180, 0)); // not measured yet
    pane->refresh();
    EXPECT_EQ(pane->scrollPosition(), QPointF(0, 0));
    EXPECT_EQ(row->position(), QPointF(0, 0));
    // With nothing to scroll, a drag long enough to scroll before leaves the row where it is.
    drag({30, 20}, {-20, 20});
    EXPECT_EQ(row->position(), QPointF(0, 0));
}

TEST_F(ScrollPaneTest, ContentIsClippedToThePane) {
    // The pane reports its own size, not the 300 of its content.
    EXPECT_EQ(pane->width(), 100);
    EXPECT_EQ(targetName({150, 20}), "none");
    // The end box does lie at this point, but beyond the pane's right edge at 100, and the
    // clipping applies to hitTestPoint as well.
    EXPECT_FALSE(row->hitTestPoint({295, 20}));
}

} // namespace
} // namespace platform::display
