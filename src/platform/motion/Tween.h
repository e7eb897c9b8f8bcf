#pragma once

#include "platform/motion/Easing.h"
#include "platform/motion/FrameClock.h"

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

namespace platform::motion {

// Animates one numeric property from its value at the first step to an end value, over a
// duration, after an optional delay, with an easing and a completion callback. start(end) on a
// running tween restarts it from the property's current value over the full duration, which
// redirects a slide in progress.
//
// A tween made with a shared_ptr target holds it weakly and stops, without completing, once the
// target is gone; a tween made from a getter and setter must not outlive what they touch.
// Destroying a tween stops it; the completion callback may destroy its own tween.
class Tween {
public:
    using Getter = std::function<double()>;
    using Setter = std::function<void(double)>;

    Tween(FrameClock& clock, Getter getter, Setter setter, double durationMs,
          EasingFunction easing = easing::linear);

    // A tween of target->*getter / target->*setter, e.g. Tween(clock, view, &DisplayObject::x,
    // &DisplayObject::setX, 600, easing::quadraticOut).
    template <class T, class Owner>
    Tween(FrameClock& clock, const std::shared_ptr<T>& target, double (Owner::*getter)() const,
          void (Owner::*setter)(double), double durationMs, EasingFunction easing = easing::linear);

    ~Tween();
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    void setDuration(double ms) { duration_ = ms; }
    double duration() const { return duration_; }
    void setDelay(double ms) { delay_ = ms; }
    double delay() const { return delay_; }
    void setEasing(EasingFunction easing) { easing_ = easing; }
    void setOnComplete(std::function<void()> callback) { onComplete_ = std::move(callback); }

    // Starts (or restarts) towards endValue; the start value is read at the first step, after
    // the delay.
    void start(double endValue);
    void stop();
    bool isRunning() const { return running_; }
    std::optional<double> endValue() const { return end_; }

private:
    void step();
    bool targetAlive() const;

    FrameClock& clock_;
    Getter getter_;
    Setter setter_;
    std::optional<std::weak_ptr<const void>> guard_;
    double duration_;
    EasingFunction easing_;
    double delay_ = 0;
    std::function<void()> onComplete_;
    std::optional<double> end_;
    std::optional<double> from_;
    double startTime_ = 0;
    bool running_ = false;
    FrameClock::HandlerId handler_ = 0;
};

template <class T, class Owner>
Tween::Tween(FrameClock& clock, const std::shared_ptr<T>& target, double (Owner::*getter)() const,
             void (Owner::*setter)(double), double durationMs, EasingFunction easing)
    : Tween(
          clock,
          [weak = std::weak_ptr<T>(target), getter]() {
              auto locked = weak.lock();
              return locked ? (static_cast<const Owner&>(*locked).*getter)() : 0.0;
          },
          [weak = std::weak_ptr<T>(target), setter](double value) {
              if (auto locked = weak.lock())
                  (static_cast<Owner&>(*locked).*setter)(value);
          },
          durationMs, easing) {
    static_assert(std::is_base_of_v<Owner, T>, "the getter and setter must belong to the target's class");
    guard_ = std::weak_ptr<const void>(target);
}

} // namespace platform::motion
