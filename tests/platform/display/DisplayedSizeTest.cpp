#include "StageFixture.h"

namespace platform::display {
namespace {

TEST_F(StageFixture, DisplayedSizeIncludesScaledChildrenAndWritingItChangesTheScale) {
    auto outer = group("outer", 7, 0);
    outer->setScale(2);
    auto child = box("child", 5, 0, 10, 20);
    child->setScaleX(3);
    outer->addChild(child);
    outer->addChild(box("small", 0, 10, 4, 4));
    stage->addChild(outer);

    // Children span x 0..35 and y 0..20 inside outer, doubled in the stage.
    EXPECT_DOUBLE_EQ(outer->width(), 70);
    EXPECT_DOUBLE_EQ(outer->height(), 40);
    EXPECT_EQ(outer->bounds(nullptr), QRectF(7, 0, 70, 40));
    EXPECT_EQ(child->bounds(outer.get()), QRectF(5, 0, 30, 20));

    outer->setWidth(35);
    EXPECT_DOUBLE_EQ(outer->scaleX(), 1);
    EXPECT_DOUBLE_EQ(outer->scaleY(), 2);
    child->setHeight(5);
    EXPECT_DOUBLE_EQ(child->scaleY(), 0.25);
    EXPECT_DOUBLE_EQ(outer->height(), 28); // the small box now reaches lowest: 14 × 2

    // Invisible children do not count, and an empty container keeps its scale.
    child->setVisible(false);
    EXPECT_DOUBLE_EQ(outer->width(), 4);
    auto empty = group("empty");
    empty->setWidth(100);
    EXPECT_DOUBLE_EQ(empty->scaleX(), 1);
}

TEST_F(StageFixture, LocalAndGlobalPointsRoundTripThroughScaledParents) {
    auto outer = group("outer", 50, 20);
    outer->setScale(2);
    auto inner = group("inner", 10, 10);
    inner->setScaleY(0.5);
    outer->addChild(inner);
    stage->addChild(outer);
    EXPECT_EQ(inner->localToGlobal({4, 8}), QPointF(50 + (10 + 4) * 2, 20 + (10 + 4) * 2));
    EXPECT_EQ(inner->globalToLocal(QPointF(78, 48)), QPointF(4, 8));
}

} // namespace
} // namespace platform::display
