#include "platform/motion/Timer.h"

#include <algorithm>

namespace platform::motion {

Timer::Timer(FrameClock& clock, double intervalMs, int repeatCount)
    : clock_(clock), interval_(intervalMs), repeatCount_(std::max(0, repeatCount)) {}

Timer::~Timer() {
    stop();
}

void Timer::start() {
    if (running_)
        return;
    if (repeatCount_ > 0 && count_ >= repeatCount_)
        count_ = 0;
    running_ = true;
    due_ = clock_.now() + std::max(0.0, interval_);
    scheduled_ = clock_.schedule(due_ - clock_.now(), [this] { fire(); });
}

void Timer::stop() {
    if (!running_)
        return;
    running_ = false;
    clock_.cancel(scheduled_);
}

void Timer::reset() {
    stop();
    count_ = 0;
}

void Timer::fire() {
    ++count_;
    if (repeatCount_ > 0 && count_ >= repeatCount_) {
        running_ = false;
    } else {
        // Counted from the due time, not the tick, so a repeating timer keeps its rhythm.
        due_ += std::max(0.0, interval_);
        scheduled_ = clock_.schedule(due_ - clock_.now(), [this] { fire(); });
    }
    // Last: the callback may destroy this timer.
    if (callback_) {
        auto callback = callback_;
        callback();
    }
}

} // namespace platform::motion
