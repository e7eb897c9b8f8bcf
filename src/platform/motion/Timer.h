#pragma once

#include "platform/motion/FrameClock.h"

#include <functional>

namespace platform::motion {

// A one-shot or repeating timer on a frame clock. A repeatCount of 0 repeats until stopped;
// n stops after the n-th time. A timer fires at most once per tick. Destroying a timer stops it,
// and the callback may destroy its own timer.
class Timer {
public:
    Timer(FrameClock& clock, double intervalMs, int repeatCount = 0);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    void setCallback(std::function<void()> callback) { callback_ = std::move(callback); }

    double interval() const { return interval_; }
    // Takes effect at the next start().
    void setInterval(double intervalMs) { interval_ = intervalMs; }
    int repeatCount() const { return repeatCount_; }
    int currentCount() const { return count_; }
    bool isRunning() const { return running_; }

    // Starts counting an interval from now; does nothing while running. A timer that ran all its
    // repeats starts over from a count of 0.
    void start();
    void stop();
    // Stops and sets the count back to 0, so start() runs all repeats again.
    void reset();

private:
    void fire();

    FrameClock& clock_;
    double interval_;
    int repeatCount_;
    int count_ = 0;
    bool running_ = false;
    double due_ = 0;
    FrameClock::HandlerId scheduled_ = 0;
    std::function<void()> callback_;
};

} // namespace platform::motion
