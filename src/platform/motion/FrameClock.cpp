/*
 * Runs timers, per-frame handlers and owned tweens from one tick. Timers and handlers run from a
 * copied list, so a callback may add or remove entries, and each entry is checked again just
 * before its turn. Ended tweens are dropped once the handlers of the tween phase have returned.
 */
#include "platform/motion/FrameClock.h"

#include "platform/motion/Tween.h"

#include <algorithm>

namespace platform::motion {

FrameClock::FrameClock() = default;

FrameClock::~FrameClock() {
    // Adopted tweens unregister themselves, so they must go while the lists still exist.
    adopted_.clear();
}

void FrameClock::tick(double nowMs) {
    // Time never runs back: after a tick at 100, tick(90) runs as a full tick at 100.
    now_ = std::max(now_, nowMs);
    ++ticks_;
    runTimers();
    runPhase(Phase::Frame);
    runPhase(Phase::Tweens);
    dropFinishedTweens();
    runPhase(Phase::Animations);
    if (paintHandler_)
        paintHandler_();
}

FrameClock::HandlerId FrameClock::addFrameHandler(Handler handler, Phase phase) {
    auto entry = std::make_shared<FrameEntry>(FrameEntry{++nextId_, phase, std::move(handler)});
    frameEntries_.push_back(std::move(entry));
    return nextId_;
}

// The erased entry may live on in a snapshot held by runPhase; the flag is what keeps it from
// running there.
void FrameClock::removeFrameHandler(HandlerId id) {
    auto found =
        std::find_if(frameEntries_.begin(), frameEntries_.end(), [id](auto& e) { return e->id == id; });
    if (found == frameEntries_.end())
        return;
    (*found)->removed = true;
    frameEntries_.erase(found);
}

FrameClock::HandlerId FrameClock::schedule(double delayMs, Handler handler) {
    // A negative delay counts as 0. The order number settles equal due times, because std::sort is
    // not stable.
    timers_.push_back(TimerEntry{++nextId_, now_ + std::max(0.0, delayMs), nextOrder_++, std::move(handler)});
    return nextId_;
}

void FrameClock::cancel(HandlerId id) {
    std::erase_if(timers_, [id](const TimerEntry& e) { return e.id == id; });
}

void FrameClock::adopt(std::unique_ptr<Tween> tween) {
    if (tween && tween->isRunning())
        adopted_.push_back(std::move(tween));
}

void FrameClock::runTimers() {
    // Only the timers due when the phase begins run now; whatever they schedule waits.
    std::vector<TimerEntry> due;
    for (const TimerEntry& entry : timers_) {
        if (entry.due <= now_)
            due.push_back(entry);
    }
    std::sort(due.begin(), due.end(), [](const TimerEntry& a, const TimerEntry& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (TimerEntry& entry : due) {
        auto pending = std::find_if(timers_.begin(), timers_.end(),
                                    [&](const TimerEntry& e) { return e.id == entry.id; });
        if (pending == timers_.end())
            continue; // cancelled by an earlier timer
        // Erased before the call, so the timer is already gone if its handler cancels its own id.
        timers_.erase(pending);
        entry.handler();
    }
}

void FrameClock::runPhase(Phase phase) {
    std::vector<std::shared_ptr<FrameEntry>> snapshot;
    for (auto& entry : frameEntries_) {
        if (entry->phase == phase)
            snapshot.push_back(entry);
    }
    // The shared pointers keep a handler alive while it removes itself.
    for (auto& entry : snapshot) {
        if (!entry->removed)
            entry->handler();
    }
}

void FrameClock::dropFinishedTweens() {
    // Moved out first: a finished tween's destructor may not touch adopted_ while it is edited.
    std::vector<std::unique_ptr<Tween>> finished;
    for (auto& tween : adopted_) {
        if (!tween->isRunning())
            finished.push_back(std::move(tween));
    }
    // The moved-from slots are null now; the tweens themselves are destroyed on return, when
    // adopted_ is whole again.
    std::erase(adopted_, nullptr);
}

} // namespace platform::motion
