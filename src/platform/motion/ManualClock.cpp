#include "platform/motion/ManualClock.h"

namespace platform::motion {

void ManualClock::advance(double ms) {
    target_ += ms;
    // Tick times are computed from the tick number, so rounding never adds up.
    while (static_cast<double>(tickCount() + 1) * 1000.0 / TICKS_PER_SECOND <= target_ + 1e-9)
        tick(static_cast<double>(tickCount() + 1) * 1000.0 / TICKS_PER_SECOND);
}

void ManualClock::advanceTicks(int count) {
    for (int i = 0; i < count; ++i) {
        const double next = static_cast<double>(tickCount() + 1) * 1000.0 / TICKS_PER_SECOND;
        target_ = next;
        tick(next);
    }
}

} // namespace platform::motion
