/*
 * Steps tweens with a ManualClock and checks the property they move, through a Shape's getter and
 * setter or through two lambdas. A run begins with start(), reads its start value once any delay
 * is over, writes a value at ticks, and ends by writing the end value and calling the completion
 * handler. Ownership is tested too: a target that goes away, a tween given to the clock, and one
 * deleted by its own handler.
 */
#include "platform/motion/Tween.h"
#include "platform/display/Shape.h"
#include "platform/motion/ManualClock.h"

#include <gtest/gtest.h>
#include <memory>

namespace platform::motion {
namespace {

using display::DisplayObject;
using display::Shape;

TEST(TweenTest, ReachesEndValueExactlyAfterItsDurationAndCompletesOnce) {
    ManualClock clock;
    auto shape = std::make_shared<Shape>();
    Tween tween(clock, shape, &DisplayObject::x, &DisplayObject::setX, 400, easing::quadraticOut);
    int completed = 0;
    tween.setOnComplete([&] { ++completed; });
    tween.start(100);
    clock.advance(200);
    // Half of the 400 ms gives 1 − 0.5² = 0.75 of the way from 0 to 100.
    EXPECT_NEAR(shape->x(), 75, 1e-9);
    clock.advance(200);
    EXPECT_EQ(shape->x(), 100);
    EXPECT_FALSE(tween.isRunning());
    clock.advance(500);
    EXPECT_EQ(completed, 1);
}

TEST(TweenTest, WaitsForItsDelayAndReadsTheStartValueAfterIt) {
    ManualClock clock;
    auto shape = std::make_shared<Shape>();
    Tween tween(clock, shape, &DisplayObject::alpha, &DisplayObject::setAlpha, 1000);
    tween.setDelay(300);
    tween.start(1);
    shape->setAlpha(0); // set after start, before the first step
    clock.advance(300);
    EXPECT_EQ(shape->alpha(), 0);
    clock.advance(500);
    // Progress counts from the end of the delay, (800 − 300) / 1000 = 0.5, and not from the first
    // tick after it at 311.1 ms, which would give about 0.489.
    EXPECT_NEAR(shape->alpha(), 0.5, 1e-9);
}

TEST(TweenTest, NewEndValueMidwayRestartsFromCurrentValueOverFullDuration) {
    ManualClock clock;
    auto shape = std::make_shared<Shape>();
    Tween tween(clock, shape, &DisplayObject::y, &DisplayObject::setY, 600);
    tween.start(-90);
    clock.advance(200);
    const double midway = shape->y();
    EXPECT_NEAR(midway, -30, 1e-9);

    tween.start(100);
    clock.advance(200);
    // From −30 to 100 is 130, and a third of that leads to about 13.3. This run ends at 800 ms,
    // though the first would have ended at 600.
    EXPECT_NEAR(shape->y(), midway + (100 - midway) / 3, 1e-9);
    EXPECT_TRUE(tween.isRunning());
    clock.advance(400);
    EXPECT_EQ(shape->y(), 100);
    EXPECT_FALSE(tween.isRunning());
}

TEST(TweenTest, StopsWithoutCompletingWhenItsTargetIsGone) {
    ManualClock clock;
    auto shape = std::make_shared<Shape>();
    Tween tween(clock, shape, &DisplayObject::x, &DisplayObject::setX, 500);
    bool completed = false;
    tween.setOnComplete([&] { completed = true; });
    tween.start(10);
    clock.advance(100);
    // Drops the last owner: a tween that kept its target alive would run on to its end and
    // complete.
    shape.reset();
    clock.advance(1000);
    EXPECT_FALSE(tween.isRunning());
    EXPECT_FALSE(completed);
}

TEST(TweenTest, AdoptedTweenRunsToTheEndAndIsDropped) {
    ManualClock clock;
    auto shape = std::make_shared<Shape>();
    auto tween = std::make_unique<Tween>(clock, shape, &DisplayObject::x, &DisplayObject::setX, 200);
    bool completed = false;
    tween->setOnComplete([&] { completed = true; });
    tween->start(50);
    clock.adopt(std::move(tween));
    clock.advance(1000);
    EXPECT_EQ(shape->x(), 50);
    EXPECT_TRUE(completed);
}

TEST(TweenTest, CompletionMayDestroyItsTween) {
    ManualClock clock;
    double value = 0;
    auto tween = std::make_unique<Tween>(
        clock, [&] { return value; }, [&](double v) { value = v; }, 100);
    // The handler deletes the tween that is calling it, so the end value must be written before
    // the call and no member used after it.
    tween->setOnComplete([&] { tween.reset(); });
    tween->start(1);
    clock.advance(500);
    EXPECT_EQ(tween, nullptr);
    EXPECT_EQ(value, 1);
}

} // namespace
} // namespace platform::motion
