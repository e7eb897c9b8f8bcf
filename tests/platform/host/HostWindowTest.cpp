/*
 * Checks how HostWindow passes size, screen density, mouse, keys and paint requests on to its
 * Stage. The fixture shows a small window, and the tests send it Qt events directly, then read the
 * stage's state or what stage listeners recorded. Qt gives sizes and positions in
 * device-independent pixels while the stage counts physical ones, so expected values go through
 * the device pixel ratio. HostWindowKeys extends the fixture with a log of key events for the
 * cases of repeat, changed symbols and lost focus.
 */
#include "platform/host/HostWindow.h"

#include "platform/display/Shape.h"
#include "platform/events/DisplayEvents.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/events/MouseEvent.h"
#include "platform/motion/ManualClock.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace platform::host {
namespace {

class HostWindowTest : public testing::Test {
protected:
    HostWindowTest() {
        window.resize(120, 80);
        window.show();
        // Lets the pending show and resize events run, so the stage has its size before a test
        // body starts.
        QCoreApplication::processEvents();
    }

    int physical(double logical) const {
        // Rounds to the nearest whole pixel, which matters at fractional ratios: 15 at a ratio of
        // 1.25 is 18.75 and becomes 19.
        return static_cast<int>(std::lround(logical * window.devicePixelRatioF()));
    }

    void sendMouse(QEvent::Type type, QPointF position) {
        // Qt reports the buttons still held after the event, so a release of the left button lists
        // none.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, position, window.mapToGlobal(position), Qt::LeftButton, held, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &event);
    }

    // The stage is built from the clock and the window from the stage, so the order of these
    // members matters.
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
    // Width and height both changed, yet one resize of the window must give one event.
    EXPECT_EQ(resizes, 1);
}

TEST_F(HostWindowTest, MouseInputReachesTheStageInStageUnits) {
    auto target = std::make_shared<display::Shape>();
    target->graphics().beginFill(0xFFFFFF);
    target->graphics().drawRect(0, 0, physical(20), physical(20));
    // The shape covers 10 to 30 in window units, and the click at 15 falls inside. At a ratio of 2
    // it covers 20 to 60 on the stage and the pointer must arrive at 30; an unconverted 15 would
    // miss it.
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
    // QScreen gives its geometry in device-independent pixels and its physical size in
    // millimetres. For example, 1920 wide at a ratio of 2 is 3840 pixels, and 508 mm is 20 inches,
    // which makes 192 per inch.
    const double pixelsAcross = screen.geometry().width() * screen.devicePixelRatio();
    const double inchesAcross = screen.physicalSize().width() / 25.4;
    EXPECT_NEAR(stage->dotsPerInch(), pixelsAcross / inchesAcross, 1);
}

TEST_F(HostWindowTest, KeysReachTheStageTabAndBacktabIncluded) {
    std::vector<int> keys;
    stage->addEventListener(events::KeyboardEvent::KEY_DOWN, [&](events::Event& event) {
        keys.push_back(static_cast<events::KeyboardEvent&>(event).key());
    });
    // A QWidget normally uses Tab and Backtab to move the focus, so these two would not reach the
    // stage without special handling by the window.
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

// What the stage hears of the keys, in order: "down" or "up", the key, and "repeat" for a
// repeated press.
class HostWindowKeys : public HostWindowTest {
protected:
    HostWindowKeys() {
        for (const char* type : {events::KeyboardEvent::KEY_DOWN, events::KeyboardEvent::KEY_UP}) {
            stage->addEventListener(type, [this](events::Event& event) {
                const auto& key = static_cast<events::KeyboardEvent&>(event);
                heard.push_back(std::string(key.type() == events::KeyboardEvent::KEY_DOWN ? "down " : "up ") +
                                std::to_string(key.key()) + (key.isAutoRepeat() ? " repeat" : ""));
            });
        }
    }

    void send(QEvent::Type type, int key, quint32 scanCode, bool autoRepeat = false,
              Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // The scan code stands for the physical key, whatever symbol the event names. The two
        // zeros after it are the native virtual key and native modifiers.
        QKeyEvent event(type, key, modifiers, scanCode, 0, 0, QString(), autoRepeat);
        QCoreApplication::sendEvent(&window, &event);
    }

    static std::string down(int key, bool repeat = false) {
        return "down " + std::to_string(key) + (repeat ? " repeat" : "");
    }
    static std::string up(int key) { return "up " + std::to_string(key); }

    std::vector<std::string> heard;
};

TEST_F(HostWindowKeys, AKeyHeldDownRepeatsItsPressButIsLetGoOnce) {
    send(QEvent::KeyPress, Qt::Key_Backslash, 51);
    // A held key arrives as pairs of release and press, both marked as auto-repeat. Of the six
    // events sent here four are heard: the first press, two repeated presses and the final
    // release.
    for (int i = 0; i < 2; ++i) {
        send(QEvent::KeyRelease, Qt::Key_Backslash, 51, true);
        send(QEvent::KeyPress, Qt::Key_Backslash, 51, true);
    }
    send(QEvent::KeyRelease, Qt::Key_Backslash, 51);
    EXPECT_EQ(heard, (std::vector<std::string>{down(Qt::Key_Backslash), down(Qt::Key_Backslash, true),
                                               down(Qt::Key_Backslash, true), up(Qt::Key_Backslash)}));
}

TEST_F(HostWindowKeys, AReleaseNamesTheKeyItsPressNamed) {
    // AltGr let go before the key under it: the release maps the same key to another symbol.
    send(QEvent::KeyPress, Qt::Key_Backslash, 20, false, Qt::GroupSwitchModifier);
    // The symbol differs, but scan code 20 is the one pressed before, so the stage must hear the
    // release under the name Key_Backslash.
    send(QEvent::KeyRelease, Qt::Key_ssharp, 20);
    // Keys without a scan code are taken as they come.
    send(QEvent::KeyPress, Qt::Key_A, 0);
    send(QEvent::KeyRelease, Qt::Key_A, 0);
    EXPECT_EQ(heard, (std::vector<std::string>{down(Qt::Key_Backslash), up(Qt::Key_Backslash),
                                               down(Qt::Key_A), up(Qt::Key_A)}));
}

TEST_F(HostWindowKeys, KeysHeldWhenTheWindowLosesTheFocusAreLetGo) {
    send(QEvent::KeyPress, Qt::Key_Backslash, 51);
    // No key release is sent in this test; the window has to produce the "up" itself from its
    // record of held keys, or the stage would go on believing the key is down.
    QFocusEvent focusOut(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QCoreApplication::sendEvent(&window, &focusOut);
    EXPECT_EQ(heard, (std::vector<std::string>{down(Qt::Key_Backslash), up(Qt::Key_Backslash)}));
}

TEST_F(HostWindowTest, PaintingClearsTheChangeAndIdleTicksAskForNoPaint) {
    auto shape = std::make_shared<display::Shape>();
    stage->addChild(shape);
    window.grab(); // paints
    EXPECT_FALSE(stage->needsPaint());
    // Passing time alone changes nothing visible, so it must not cause repaints.
    clock.advanceTicks(10);
    EXPECT_FALSE(stage->needsPaint());
    // The shape has no drawing, yet moving it from 0 to 3 already counts as a change.
    shape->setX(3);
    EXPECT_TRUE(stage->needsPaint());
}

} // namespace
} // namespace platform::host
