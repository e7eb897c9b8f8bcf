#pragma once

#include "platform/motion/FrameClock.h"

namespace platform::motion {

// A clock for tests: time moves only when told, in whole ticks at 1000/45 ms apart, through the
// same tick() as the application's clock. advance(1000) from time 0 runs 45 ticks, the last one
// at 1000 ms.
class ManualClock : public FrameClock {
public:
    // Runs every tick that falls within the next ms milliseconds.
    void advance(double ms);
    void advanceTicks(int count);

private:
    double target_ = 0;
};

} // namespace platform::motion
