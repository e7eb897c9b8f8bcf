/*
 * A press arms a one-shot timer that travel or release drops; if it fires first, the press becomes
 * a hold.
 */
#include "lumeno/view/HoldGesture.h"

#include <QLineF>
#include <utility>

namespace lumeno::view {

HoldGesture::HoldGesture(std::function<void()> onHold, std::function<void()> onLetGo)
    : onHold_(std::move(onHold)), onLetGo_(std::move(onLetGo)) {}

void HoldGesture::press(platform::motion::FrameClock& clock, QPointF at, double tolerance) {
    if (holding_)
        return;
    start_ = at;
    tolerance_ = tolerance;
    timer_ = std::make_unique<platform::motion::Timer>(clock, HOLD_MS, 1);
    timer_->setCallback([this] { hold(); });
    timer_->start();
}

void HoldGesture::move(QPointF to) {
    if (timer_ && QLineF(start_, to).length() >= tolerance_)
        timer_.reset();
}

void HoldGesture::release() {
    timer_.reset();
    // Cleared before the callback, since ImageView's letGoOfCompare() stops comparing only once
    // isHolding() is false.
    if (std::exchange(holding_, false) && onLetGo_)
        onLetGo_();
}

void HoldGesture::cancel() {
    timer_.reset();
    holding_ = false;
}

void HoldGesture::hold() {
    timer_.reset();
    // Set before onHold_ runs, because ImageView::showCompared() refuses a picture while neither
    // key nor press holds.
    holding_ = true;
    if (onHold_)
        onHold_();
}

} // namespace lumeno::view
