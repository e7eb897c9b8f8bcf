#include "platform/host/HostWindow.h"

#include "platform/display/Shape.h"
#include "platform/events/DisplayEvents.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/events/MouseEvent.h"
#include "platform/motion/ManualClock.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <cmath>
#include <gtest/gtest.h>

namespace platform::host {
namespace {

class HostWindowTest : public testing::Test {
protected:
    HostWindowTest() {
        window.resize(120, 80);
        window.show();
        QCoreApplication::processEvents();
    }

    int physical(double logical) const {
        return static_cast<int>(std::lround(logical * window.devicePixelRatioF()));
    }

    void sendMouse(QEvent::Type type, QPointF position) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, position, window.mapToGlobal(position), Qt::LeftButton, held, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &event);
    }

    motion::ManualClock clock;
    std::shared_ptr<display::Stage> stage = std::make_shared<display::Stage>(clock);
    HostWindow window{stage};
};

TEST_F(HostWindowTest, StageTakesTheWindowSizeInPhysicalPixelsAndHearsEachResize) {
    EXPECT_EQ(stage->stageWidth(), physical(120));
    EXPECT_EQ(stage->stageHeight(), physical(80));
    int resizes = 0;
    stage->addEventListener(events::DisplayEvents::RESIZE, [&](events::Event&) { ++resizes; });
    window.resize(200, 100);
    QCoreApplication::processEvents();
    EXPECT_EQ(stage->stageWidth(), physical(200));
    EXPECT_EQ(resizes, 1);
}

TEST_F(HostWindowTest, MouseInputReachesTheStageInStageUnits) {
    auto target = std::make_shared<display::Shape>();
    target->graphics().beginFill(0xFFFFFF);
    target->graphics().drawRect(0, 0, physical(20), physical(20));
    target->setPosition(physical(10), physical(10));
    stage->addChild(target);
    int clicks = 0;
    target->addEventListener(events::MouseEvent::CLICK, [&](events::Event&) { ++clicks; });
    sendMouse(QEvent::MouseButtonPress, {15, 15});
    sendMouse(QEvent::MouseButtonRelease, {15, 15});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(stage->pointerPosition(), QPointF(15, 15) * window.devicePixelRatioF());
}

// The view scale reads the density in stage units; Qt's own figure shrinks with the ratio.
TEST_F(HostWindowTest, StageDensityIsTheScreensInPhysicalPixels) {
    const QScreen& screen = *window.screen();
    const double pixelsAcross = screen.geometry().width() * screen.devicePixelRatio();
    const double inchesAcross = screen.physicalSize().width() / 25.4;
    EXPECT_NEAR(stage->dotsPerInch(), pixelsAcross / inchesAcross, 1);
}

TEST_F(HostWindowTest, KeysReachTheStageTabAndBacktabIncluded) {
    std::vector<int> keys;
    stage->addEventListener(events::KeyboardEvent::KEY_DOWN, [&](events::Event& event) {
        keys.push_back(static_cast<events::KeyboardEvent&>(event).key());
    });
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        const char* text;
    } presses[] = {
        {Qt::Key_7, Qt::NoModifier, "7"},
        {Qt::Key_Tab, Qt::NoModifier, "\t"},
        {Qt::Key_Backtab, Qt::ShiftModifier, ""},
    };
    for (const auto& press : presses) {
        QKeyEvent event(QEvent::KeyPress, press.key, press.modifiers, QString::fromLatin1(press.text));
        QCoreApplication::sendEvent(&window, &event);
    }
    EXPECT_EQ(keys, (std::vector<int>{Qt::Key_7, Qt::Key_Tab, Qt::Key_Backtab}));
}

TEST_F(HostWindowTest, PaintingClearsTheChangeAndIdleTicksAskForNoPaint) {
    auto shape = std::make_shared<display::Shape>();
    stage->addChild(shape);
    window.grab(); // paints
    EXPECT_FALSE(stage->needsPaint());
    clock.advanceTicks(10);
    EXPECT_FALSE(stage->needsPaint());
    shape->setX(3);
    EXPECT_TRUE(stage->needsPaint());
}

} // namespace
} // namespace platform::host
