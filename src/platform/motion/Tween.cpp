/*
 * Drives a value from a frame handler that stays registered only while the tween runs. start()
 * records the goal and the clock time, step() turns elapsed time into an eased value for the
 * setter, and stop() unregisters the handler.
 */
#include "platform/motion/Tween.h"

#include <algorithm>

namespace platform::motion {

Tween::Tween(FrameClock& clock, Getter getter, Setter setter, double durationMs, EasingFunction easing)
    : clock_(clock), getter_(std::move(getter)), setter_(std::move(setter)), duration_(durationMs),
      easing_(easing ? easing : easing::linear) {}

Tween::~Tween() {
    stop();
}

void Tween::start(double endValue) {
    end_ = endValue;
    from_.reset();
    startTime_ = clock_.now();
    // A restart keeps the handler already registered, so step() still runs once per frame.
    if (!running_)
        handler_ = clock_.addFrameHandler([this] { step(); }, FrameClock::Phase::Tweens);
    running_ = true;
}

void Tween::stop() {
    if (!running_)
        return;
    running_ = false;
    clock_.removeFrameHandler(handler_);
}

bool Tween::targetAlive() const {
    return !guard_ || !guard_->expired();
}

void Tween::step() {
    if (!targetAlive()) {
        stop();
        return;
    }
    const double elapsed = clock_.now() - startTime_ - delay_;
    if (elapsed < 0)
        return;
    if (!from_)
        from_ = getter_();
    // With a delay of 200 and a duration of 400, a step 300 ms after start() gives elapsed 100 and
    // t 0.25.
    const double t = duration_ > 0 ? std::clamp(elapsed / duration_, 0.0, 1.0) : 1.0;
    const double value = t >= 1 ? *end_ : *from_ + (*end_ - *from_) * easing_(t);
    setter_(value);
    if (t < 1)
        return;
    stop();
    // Last: the callback may destroy this tween.
    if (onComplete_) {
        auto callback = onComplete_;
        callback();
    }
}

} // namespace platform::motion
