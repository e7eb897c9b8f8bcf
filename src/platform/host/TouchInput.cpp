#include "platform/host/TouchInput.h"

#include "platform/display/Stage.h"

#include <algorithm>
#include <cmath>

namespace platform::host {

namespace {

QPointF centreOf(const std::vector<TouchInput::Finger>& fingers) {
    QPointF sum;
    for (const TouchInput::Finger& finger : fingers)
        sum += finger.position;
    return sum / static_cast<double>(fingers.size());
}

std::vector<int> idsOf(const std::vector<TouchInput::Finger>& fingers) {
    std::vector<int> ids;
    for (const TouchInput::Finger& finger : fingers)
        ids.push_back(finger.id);
    std::sort(ids.begin(), ids.end());
    return ids;
}

double distance(QPointF span) {
    return std::hypot(span.x(), span.y());
}

// The ratio along one axis, or the distance's where the fingers lie too close along it for
// a pixel of trembling not to count as a pinch.
double ratio(double from, double to, double distanceFrom, double distanceTo) {
    if (std::abs(from) * 2 < distanceFrom)
        return distanceTo / distanceFrom;
    return std::abs(to) / std::abs(from);
}

} // namespace

void TouchInput::touch(const std::vector<Finger>& fingers) {
    if (fingers.empty()) {
        release();
        return;
    }
    if (!pressed_)
        press(fingers);
    else
        follow(fingers);
    if (fingers.size() >= 2)
        pinch(fingers);
    else
        spread_ = {};
}

void TouchInput::cancel() {
    if (!pressed_)
        return;
    stage_.cancelClick();
    release();
}

void TouchInput::press(const std::vector<Finger>& fingers) {
    pressed_ = true;
    centre_ = pointer_ = centreOf(fingers);
    ids_ = idsOf(fingers);
    stage_.movePointer(pointer_);
    stage_.pressPointer(pointer_);
    if (fingers.size() >= 2)
        stage_.cancelClick();
}

void TouchInput::follow(const std::vector<Finger>& fingers) {
    const QPointF centre = centreOf(fingers);
    std::vector<int> ids = idsOf(fingers);
    if (ids != ids_) {
        // Another set of fingers: the centre moves by itself, the pointer must not.
        if (ids.size() > ids_.size())
            stage_.cancelClick();
        ids_ = std::move(ids);
        centre_ = centre;
        return;
    }
    if (centre == centre_)
        return;
    pointer_ += centre - centre_;
    centre_ = centre;
    stage_.movePointer(pointer_);
}

void TouchInput::release() {
    if (!pressed_)
        return;
    pressed_ = false;
    ids_.clear();
    spread_ = {};
    stage_.releasePointer(pointer_);
    // A finger lifted points at nothing; a button it tapped must not stay lit as if hovered.
    stage_.movePointer(QPointF(-1, -1));
}

void TouchInput::pinch(const std::vector<Finger>& fingers) {
    const Spread now = spreadOf(fingers);
    if (now.first != spread_.first || now.second != spread_.second || distance(spread_.span) < 1) {
        spread_ = now;
        return;
    }
    const double from = distance(spread_.span);
    const double to = distance(now.span);
    const double scaleX = ratio(spread_.span.x(), now.span.x(), from, to);
    const double scaleY = ratio(spread_.span.y(), now.span.y(), from, to);
    if (std::abs((scaleX + scaleY) / 2 - 1) < STEP)
        return;
    spread_ = now;
    stage_.pinch(now.centre, scaleX, scaleY);
}

// The first two fingers by id, which stay the pair measured while both are down.
TouchInput::Spread TouchInput::spreadOf(const std::vector<Finger>& fingers) {
    std::vector<Finger> sorted = fingers;
    std::sort(sorted.begin(), sorted.end(), [](const Finger& a, const Finger& b) { return a.id < b.id; });
    return {sorted[0].id, sorted[1].id, sorted[1].position - sorted[0].position,
            (sorted[0].position + sorted[1].position) / 2};
}

} // namespace platform::host
