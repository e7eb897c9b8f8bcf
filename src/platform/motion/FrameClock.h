#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace platform::motion {

class Tween;

// The one source of time. Whoever drives it calls tick(now) 45 times a second; a tick runs, in
// this order: the timers that are due, in order of due time; the per-frame handlers; the tweens;
// the animations (playing clips); and last the paint handler, which lets the host repaint if
// anything changed. Within each phase handlers run in registration order; one added during a
// tick first runs at the next tick, one removed during a tick does not run again.
//
// The clock must outlive the stage and every timer, tween and clip that uses it.
class FrameClock {
public:
    static constexpr int TICKS_PER_SECOND = 45;
    static constexpr double TICK_INTERVAL = 1000.0 / TICKS_PER_SECOND;

    using Handler = std::function<void()>;
    using HandlerId = std::uint64_t;

    enum class Phase { Frame, Tweens, Animations };

    FrameClock();
    virtual ~FrameClock();
    FrameClock(const FrameClock&) = delete;
    FrameClock& operator=(const FrameClock&) = delete;

    // Milliseconds at the current or last tick.
    double now() const { return now_; }
    std::uint64_t tickCount() const { return ticks_; }

    // Runs one frame at time nowMs; a time before now() is taken as now().
    void tick(double nowMs);

    // Per-frame handlers; Phase::Tweens and Phase::Animations are used by tweens and clips.
    HandlerId addFrameHandler(Handler handler, Phase phase = Phase::Frame);
    void removeFrameHandler(HandlerId id);

    // Runs the handler once, at the first tick at or after now() + delayMs. Timers due at the
    // same time run in the order they were scheduled. A timer scheduled from a timer runs at the
    // next tick at the earliest.
    HandlerId schedule(double delayMs, Handler handler);
    void cancel(HandlerId id);

    // Keeps a started tween until it ends, or until the object it animates is gone.
    void adopt(std::unique_ptr<Tween> tween);

    // Called at the end of every tick.
    void setPaintHandler(Handler handler) { paintHandler_ = std::move(handler); }

private:
    struct FrameEntry {
        HandlerId id;
        Phase phase;
        Handler handler;
        bool removed = false;
    };
    struct TimerEntry {
        HandlerId id;
        double due;
        std::uint64_t order;
        Handler handler;
    };

    void runTimers();
    void runPhase(Phase phase);
    void dropFinishedTweens();

    double now_ = 0;
    std::uint64_t ticks_ = 0;
    HandlerId nextId_ = 0;
    std::uint64_t nextOrder_ = 0;
    std::vector<std::shared_ptr<FrameEntry>> frameEntries_;
    std::vector<TimerEntry> timers_;
    std::vector<std::unique_ptr<Tween>> adopted_;
    Handler paintHandler_;
};

} // namespace platform::motion
