#include "platform/host/HostWindow.h"

#include "platform/display/Shape.h"
#include "platform/events/MouseEvent.h"
#include "platform/events/PinchEvent.h"
#include "platform/motion/ManualClock.h"
#include "support/TouchScreen.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace platform::host {
namespace {

using events::MouseEvent;
using events::PinchEvent;

// A window with one pad in its middle that notes the mouse events it hears, fed by a touch
// screen; positions are the window's own (device-independent) pixels.
class HostWindowTouchTest : public testing::Test {
protected:
    HostWindowTouchTest() {
        window.resize(300, 200);
        window.show();
        QCoreApplication::processEvents();
        pad->graphics().beginFill(0xFFFFFF);
        pad->graphics().drawRect(0, 0, physical(200), physical(160));
        pad->setPosition(physical(50), physical(20));
        stage->addChild(pad);
        for (const char* type : {MouseEvent::MOUSE_DOWN, MouseEvent::MOUSE_UP, MouseEvent::CLICK})
            pad->addEventListener(type, [this, type](events::Event&) { heard.emplace_back(type); });
        stage->addEventListener<PinchEvent>(PinchEvent::PINCH, [this](PinchEvent& event) {
            pinches.push_back({event.scaleX(), event.scaleY()});
            pinchedAt = event.stagePosition();
        });
    }

    double physical(double logical) const { return logical * window.devicePixelRatioF(); }
    QPointF physical(QPoint logical) const { return QPointF(logical) * window.devicePixelRatioF(); }

    // QtTest gives a finger held still no position, so tests move it where it is instead.
    QTest::QTouchEventWidgetSequence touch() { return QTest::touchEvent(&window, touchScreen()); }

    motion::ManualClock clock;
    std::shared_ptr<display::Stage> stage = std::make_shared<display::Stage>(clock);
    HostWindow window{stage};
    std::shared_ptr<display::Shape> pad = std::make_shared<display::Shape>();
    std::vector<std::string> heard;
    std::vector<std::pair<double, double>> pinches;
    QPointF pinchedAt;
};

// Qt turns a touch nobody takes into mouse events; taken, it must reach the stage once.
TEST_F(HostWindowTouchTest, ATapIsOnePressReleaseAndClickAndLeavesNothingHovered) {
    touch().press(0, {150, 100});
    EXPECT_EQ(stage->pointerPosition(), physical(QPoint(150, 100)));
    EXPECT_TRUE(stage->isPointerDown());
    touch().release(0, {150, 100});
    EXPECT_EQ(heard, (std::vector<std::string>{"mouseDown", "mouseUp", "click"}));
    EXPECT_FALSE(stage->isPointerDown());
    EXPECT_EQ(stage->objectUnderPoint(stage->pointerPosition()), nullptr);
}

// Some window systems send a touch once more as mouse events of the touch screen.
TEST_F(HostWindowTouchTest, MouseEventsMadeFromATouchAreNoSecondTap) {
    touch().press(0, {150, 100});
    touch().release(0, {150, 100});
    const QPointF at(150, 100);
    for (auto [type, held] :
         {std::pair{QEvent::MouseButtonPress, Qt::LeftButton}, std::pair{QEvent::MouseMove, Qt::LeftButton},
          std::pair{QEvent::MouseButtonRelease, Qt::NoButton}}) {
        QMouseEvent event(type, at, window.mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier,
                          touchScreen());
        QCoreApplication::sendEvent(&window, &event);
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"mouseDown", "mouseUp", "click"}));
    EXPECT_EQ(stage->objectUnderPoint(stage->pointerPosition()), nullptr);
}

TEST_F(HostWindowTouchTest, AFingerDragsWhatItPressed) {
    pad->addEventListener(MouseEvent::MOUSE_DOWN, [this](events::Event&) { pad->startDrag(); });
    stage->addEventListener(MouseEvent::MOUSE_UP, [this](events::Event&) { stage->stopDrag(); });
    touch().press(0, {100, 100});
    touch().move(0, {130, 90});
    touch().move(0, {160, 80});
    touch().release(0, {160, 80});
    EXPECT_DOUBLE_EQ(pad->x(), physical(50 + 60));
    EXPECT_DOUBLE_EQ(pad->y(), physical(20 - 20));
    EXPECT_EQ(stage->draggedObject(), nullptr);
}

// Two fingers pan as one: the pointer follows their centre from where the first one pressed,
// without a jump when the second lands or lifts; the press ends without a click.
TEST_F(HostWindowTouchTest, TwoFingersMovedTogetherPanWithoutAPinchOrAClick) {
    touch().press(0, {100, 100});
    touch().move(0, {100, 100}).press(1, {200, 100});
    EXPECT_EQ(stage->pointerPosition(), physical(QPoint(100, 100)));
    touch().move(0, {120, 110}).move(1, {220, 110});
    EXPECT_EQ(stage->pointerPosition(), physical(QPoint(120, 110)));
    touch().release(0, {120, 110}).move(1, {220, 110});
    touch().move(1, {230, 120});
    EXPECT_EQ(stage->pointerPosition(), physical(QPoint(130, 120)));
    touch().release(1, {230, 120});
    EXPECT_EQ(heard, (std::vector<std::string>{"mouseDown", "mouseUp"}));
    EXPECT_TRUE(pinches.empty());
}

TEST_F(HostWindowTouchTest, TheFingersSpreadGivesPinchStepsAtTheirCentre) {
    const struct {
        const char* what;
        std::vector<std::pair<QPoint, QPoint>> moves; // the two fingers after each move
        std::vector<std::pair<double, double>> steps;
    } cases[] = {
        {"wider and flatter: 1.1 across, 0.8 down", {{{95, 60}, {205, 140}}}, {{1.1, 0.8}}},
        {"a small spread waits until it is a step",
         {{{99, 49}, {201, 151}}, {{97, 47}, {203, 153}}},
         {{1.06, 1.06}}},
        {"closer by half, then apart again",
         {{{125, 75}, {175, 125}}, {{100, 50}, {200, 150}}},
         {{0.5, 0.5}, {2, 2}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        pinches.clear();
        touch().press(0, {100, 50}).press(1, {200, 150});
        for (const auto& [first, second] : c.moves)
            touch().move(0, first).move(1, second);
        const auto& [first, second] = c.moves.back();
        touch().release(0, first).release(1, second);
        ASSERT_EQ(pinches.size(), c.steps.size());
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            EXPECT_NEAR(pinches[i].first, c.steps[i].first, 1e-9) << "step " << i;
            EXPECT_NEAR(pinches[i].second, c.steps[i].second, 1e-9) << "step " << i;
        }
        EXPECT_EQ(pinchedAt, physical(QPoint(150, 100)));
    }
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "click"), 0);
}

// Fingers side by side have no height between them to measure: trembling up and down is no
// pinch, and the vertical scale is the distance's.
TEST_F(HostWindowTouchTest, FingersInALineMeasureAcrossItByTheirDistance) {
    touch().press(0, {100, 100}).press(1, {200, 100});
    touch().move(0, {100, 102}).move(1, {200, 98});
    EXPECT_TRUE(pinches.empty());
    touch().move(0, {90, 100}).move(1, {210, 100});
    ASSERT_EQ(pinches.size(), 1u);
    EXPECT_NEAR(pinches[0].first, 1.2, 1e-9);
    EXPECT_NEAR(pinches[0].second, 1.2, 1e-9);
}

TEST_F(HostWindowTouchTest, ATouchTheSystemTakesAwayEndsThePressWithoutAClick) {
    touch().press(0, {150, 100});
    QTouchEvent cancel(QEvent::TouchCancel, touchScreen());
    QCoreApplication::sendEvent(&window, &cancel);
    EXPECT_FALSE(stage->isPointerDown());
    EXPECT_EQ(heard, (std::vector<std::string>{"mouseDown", "mouseUp"}));
}

} // namespace
} // namespace platform::host
