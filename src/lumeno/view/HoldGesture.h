#pragma once

#include "platform/motion/FrameClock.h"
#include "platform/motion/Timer.h"

#include <QPointF>
#include <functional>
#include <memory>

namespace lumeno::view {

// Tells a press held still from one that moves or ends: a press that stays within its tolerance
// of where it went down for HOLD_MS becomes a hold, and onHold runs; the hold's release runs
// onLetGo. A press that travels as far as the tolerance, or ends, sooner stays an ordinary press
// and runs neither. The gesture keeps no clock between presses, so it may outlive the one it
// timed a press on once that press is over.
class HoldGesture {
public:
    static constexpr double HOLD_MS = 400;

    HoldGesture(std::function<void()> onHold, std::function<void()> onLetGo);

    // A press at a point, in any frame the later moves share; one already held is kept.
    void press(platform::motion::FrameClock& clock, QPointF at, double tolerance);
    void move(QPointF to);
    void release();
    // Forgets the press, held or not, running neither callback.
    void cancel();

    bool isPending() const { return timer_ != nullptr; }
    bool isHolding() const { return holding_; }

private:
    void hold();

    std::function<void()> onHold_;
    std::function<void()> onLetGo_;
    std::unique_ptr<platform::motion::Timer> timer_;
    QPointF start_;
    double tolerance_ = 0;
    bool holding_ = false;
};

} // namespace lumeno::view
