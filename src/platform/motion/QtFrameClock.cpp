/*
 * Feeds tick() the milliseconds since the first start, from a single-shot timer armed again after
 * each tick.
 */
#include "platform/motion/QtFrameClock.h"

#include <algorithm>
#include <cmath>

namespace platform::motion {

QtFrameClock::QtFrameClock() {
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, [this] { fire(); });
}

void QtFrameClock::start() {
    if (!elapsed_.isValid())
        elapsed_.start();
    scheduleNext();
}

void QtFrameClock::stop() {
    timer_.stop();
}

void QtFrameClock::fire() {
    tick(static_cast<double>(elapsed_.nsecsElapsed()) / 1e6);
    scheduleNext();
}

void QtFrameClock::scheduleNext() {
    const double elapsedMs = static_cast<double>(elapsed_.nsecsElapsed()) / 1e6;
    // At 50 ms this gives 66.67, a wait of 17 ms after rounding up; multiples that pass during a
    // slow tick are skipped.
    const double next = (std::floor(elapsedMs / TICK_INTERVAL) + 1) * TICK_INTERVAL;
    timer_.start(std::max(0, static_cast<int>(std::ceil(next - elapsedMs))));
}

} // namespace platform::motion
