/*
 * Drives timers, frame handlers and a tween from a ManualClock, whose time moves when a test
 * advances it. One second holds 45 ticks, about 22.2 ms apart. Callbacks run at ticks, so a due
 * time between two ticks is served at the later one. The callbacks write into locals captured by
 * reference, and the assertions read these after an advance.
 */
#include "platform/motion/ManualClock.h"
#include "platform/motion/Timer.h"
#include "platform/motion/Tween.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace platform::motion {
namespace {

TEST(ManualClockTest, OneSecondIsFortyFiveTicksEndingAtOneSecond) {
    ManualClock clock;
    clock.advance(1000);
    EXPECT_EQ(clock.tickCount(), 45u);
    EXPECT_DOUBLE_EQ(clock.now(), 1000);
    // 1010 ms is short of tick 46 at about 1022.2 ms; the next 20 ms reach 1030 and pass it, so
    // the remainder must carry over between calls.
    clock.advance(10); // less than a tick
    EXPECT_EQ(clock.tickCount(), 45u);
    clock.advance(20);
    EXPECT_EQ(clock.tickCount(), 46u);
}

TEST(FrameClockTest, TickRunsTimersThenFrameHandlersThenTweensThenAnimationsThenPaint) {
    ManualClock clock;
    std::vector<std::string> order;
    // Registration runs in the exact reverse of the expected order, so a clock that ran callbacks
    // as they were added would fail.
    clock.setPaintHandler([&] { order.push_back("paint"); });
    clock.addFrameHandler([&] { order.push_back("animation"); }, FrameClock::Phase::Animations);
    double value = 0;
    Tween tween(
        clock, [&] { return value; },
        [&](double v) {
            value = v;
            order.push_back("tween");
        },
        1000);
    tween.start(1);
    clock.addFrameHandler([&] { order.push_back("frame"); });
    clock.schedule(0, [&] { order.push_back("timer"); });
    clock.advanceTicks(1);
    EXPECT_EQ(order, (std::vector<std::string>{"timer", "frame", "tween", "animation", "paint"}));
}

TEST(FrameClockTest, DueTimersRunInOrderOfDueTimeThenOfScheduling) {
    ManualClock clock;
    std::vector<int> fired;
    clock.schedule(15, [&] { fired.push_back(3); });
    clock.schedule(5, [&] { fired.push_back(1); });
    clock.schedule(15, [&] { fired.push_back(4); });
    clock.schedule(10, [&] { fired.push_back(2); });
    clock.schedule(500, [&] { fired.push_back(5); });
    clock.advanceTicks(1); // all but the last are due by the first tick, at 22.2 ms
    EXPECT_EQ(fired, (std::vector<int>{1, 2, 3, 4}));
    clock.advance(500);
    EXPECT_EQ(fired, (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST(FrameClockTest, CancelledTimerAndRemovedHandlerDoNotRun) {
    ManualClock clock;
    int runs = 0;
    // Captured by reference, since the first handler is added before this id exists. That handler
    // runs again at later ticks, so removing an id already removed must do no harm.
    FrameClock::HandlerId second = 0;
    // The first handler removes the second during the same tick.
    clock.addFrameHandler([&] { clock.removeFrameHandler(second); });
    second = clock.addFrameHandler([&] { ++runs; });
    const auto timer = clock.schedule(10, [&] { ++runs; });
    clock.cancel(timer);
    clock.advance(200);
    EXPECT_EQ(runs, 0);
}

TEST(TimerTest, OneShotFiresOnceAtItsInterval) {
    ManualClock clock;
    Timer timer(clock, 1000, 1);
    int fired = 0;
    timer.setCallback([&] { ++fired; });
    timer.start();
    clock.advance(990);
    EXPECT_EQ(fired, 0);
    EXPECT_TRUE(timer.isRunning());
    clock.advance(10);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(timer.isRunning());
    clock.advance(2000);
    EXPECT_EQ(fired, 1);
    timer.start(); // a finished one-shot starts over
    clock.advance(1000);
    EXPECT_EQ(fired, 2);
}

TEST(TimerTest, RepeatingTimerKeepsItsRhythmUntilStopped) {
    ManualClock clock;
    Timer timer(clock, 150);
    timer.setCallback([] {});
    timer.start();
    clock.advance(1000);
    EXPECT_EQ(timer.currentCount(), 6); // 150, 300, ... 900
    timer.stop();
    clock.advance(1000);
    EXPECT_EQ(timer.currentCount(), 6);
    timer.reset();
    EXPECT_EQ(timer.currentCount(), 0);
    timer.start();
    // Counted from this start, the second interval is due at 300 ms and runs at the tick about
    // 311.1 ms in.
    clock.advance(320);
    EXPECT_EQ(timer.currentCount(), 2);
}

TEST(TimerTest, CallbackMayDestroyItsTimer) {
    ManualClock clock;
    auto timer = std::make_unique<Timer>(clock, 100);
    // This is unique_ptr's reset, not Timer's: the repeating timer is deleted inside its own
    // callback, so nothing may use it once the callback returns.
    timer->setCallback([&] { timer.reset(); });
    timer->start();
    clock.advance(500);
    EXPECT_EQ(timer, nullptr);
}

} // namespace
} // namespace platform::motion
