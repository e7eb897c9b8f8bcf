#pragma once

#include "platform/motion/FrameClock.h"

#include <QElapsedTimer>
#include <QTimer>

namespace platform::motion {

// The application's clock: a precise Qt timer that aims every tick at the next multiple of
// 1000/45 ms since start, so the rate stays at 45 a second instead of drifting with rounding.
class QtFrameClock : public FrameClock {
public:
    QtFrameClock();

    void start();
    void stop();

private:
    void fire();
    void scheduleNext();

    QTimer timer_;
    QElapsedTimer elapsed_;
};

} // namespace platform::motion
