/*
 * Finding the object under the pointer depends on stacking order, input flags, visibility, clip
 * rectangles and masks. A parameterised test builds the same small tree for each case, lets the
 * case change one aspect of it, and compares the name of the object found at a point. A separate
 * test covers hitTestPoint, which asks a single object about its drawn content and disregards the
 * input flags.
 */
#include "StageFixture.h"

#include <functional>

namespace platform::display {
namespace {

// background covers the stage; panel at (10, 10) holds button (0..50) and, over it, label.
struct Tree {
    std::shared_ptr<Shape> background;
    std::shared_ptr<Container> panel;
    std::shared_ptr<Shape> button;
    std::shared_ptr<Shape> label;
};

struct HitCase {
    // Doubles as the test name suffix, so it must be unique in the list and use letters, digits or
    // underscores.
    const char* name;
    // Applied to the finished tree just before the lookup.
    std::function<void(Tree&)> setup;
    QPointF point;
    const char* expected;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in
// failure messages instead of its raw bytes.
void PrintTo(const HitCase& c, std::ostream* os) {
    *os << c.name;
}

class HitTestTest : public StageFixture, public testing::WithParamInterface<HitCase> {
protected:
    Tree build() {
        Tree tree{box("background", 0, 0, 400, 300), group("panel", 10, 10), box("button", 0, 0, 50, 50),
                  box("label", 5, 5, 40, 20)};
        // Order matters: later children lie on top, so the panel covers the background and the
        // label covers the button.
        stage->addChild(tree.background);
        stage->addChild(tree.panel);
        tree.panel->addChild(tree.button);
        tree.panel->addChild(tree.label);
        return tree;
    }
};

TEST_P(HitTestTest, PointerTargetIsTopmostObjectThatTakesInput) {
    Tree tree = build();
    GetParam().setup(tree);
    EXPECT_EQ(targetName(GetParam().point), GetParam().expected);
}

// The 20 × 20 square sits at (10, 10), the same place as the panel in the stage, and is not added
// to any container here. With it set, (25, 25) still reaches the label while (40, 40) falls
// through to the background.
std::shared_ptr<Shape> maskShape() {
    auto mask = std::make_shared<Shape>();
    mask->graphics().beginFill(0);
    mask->graphics().drawRect(0, 0, 20, 20);
    mask->setPosition(10, 10);
    return mask;
}

// In panel coordinates a stage point is 10 less on both axes. (20, 20) becomes (10, 10), inside
// both the button and the label (5..45 by 5..25); (55, 55) becomes (45, 45), which is on the
// button but below the label. The clip rectangle is in panel coordinates too: 0..20 there is
// 10..30 in the stage, so (25, 25) is inside and (40, 40) outside.
INSTANTIATE_TEST_SUITE_P(
    Flags, HitTestTest,
    testing::Values(
        HitCase{"Plain", [](Tree&) {}, {20, 20}, "label"},
        HitCase{"BesideTheLabel", [](Tree&) {}, {55, 55}, "button"},
        HitCase{"LabelTakesNoInput", [](Tree& t) { t.label->setTakesInput(false); }, {20, 20}, "button"},
        HitCase{"PanelTakesNoInputItsChildrenDo",
                [](Tree& t) { t.panel->setTakesInput(false); },
                {20, 20},
                "label"},
        HitCase{
            "ChildrenTakeNoInput", [](Tree& t) { t.panel->setChildrenTakeInput(false); }, {20, 20}, "panel"},
        HitCase{"NeitherPanelNorChildrenTakeInput",
                [](Tree& t) {
                    // Both flags are needed to reach the background: with the children alone
                    // switched off the panel itself is the target, and with the panel alone
                    // switched off the label still is.
                    t.panel->setChildrenTakeInput(false);
                    t.panel->setTakesInput(false);
                },
                {20, 20},
                "background"},
        HitCase{"PanelInvisible", [](Tree& t) { t.panel->setVisible(false); }, {20, 20}, "background"},
        HitCase{"OutsideThePanelsClipRectangle",
                [](Tree& t) { t.panel->setClipRect(QRectF(0, 0, 20, 20)); },
                {40, 40},
                "background"},
        HitCase{"InsideThePanelsClipRectangle",
                [](Tree& t) { t.panel->setClipRect(QRectF(0, 0, 20, 20)); },
                {25, 25},
                "label"},
        HitCase{
            "OutsideThePanelsMask", [](Tree& t) { t.panel->setMask(maskShape()); }, {40, 40}, "background"},
        HitCase{"InsideThePanelsMask", [](Tree& t) { t.panel->setMask(maskShape()); }, {25, 25}, "label"},
        HitCase{
            "NothingButTheStage", [](Tree& t) { t.background->setTakesInput(false); }, {300, 200}, "none"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StageFixture, HitTestPointSeesDrawnContentWhateverTheInputFlags) {
    auto panel = group("panel", 100, 100);
    auto ring = std::make_shared<Shape>();
    ring->graphics().beginFill(0xFFFFFF);
    ring->graphics().drawCircle(0, 0, 20);
    ring->graphics().drawCircle(0, 0, 10); // same fill: cuts a hole
    ring->setTakesInput(false);
    panel->addChild(ring);
    stage->addChild(panel);
    // The ring's centre is at (100, 100) in the stage. The three points lie 15, 5 and 25 from it:
    // on the band between radii 10 and 20, in the hole, and outside.
    EXPECT_TRUE(ring->hitTestPoint({115, 100}));
    EXPECT_FALSE(ring->hitTestPoint({105, 100}));
    EXPECT_FALSE(ring->hitTestPoint({125, 100}));
    panel->setVisible(false);
    // The ring's own visible flag is untouched; hiding its parent is enough.
    EXPECT_FALSE(ring->hitTestPoint({115, 100}));
}

} // namespace
} // namespace platform::display
