/*
 * Plays numbered frames by swapping the container's children. Every frame change goes through
 * show, whether a caller jumps or a clock tick arrives through advance. updateClockHandler joins
 * the playing state to the stage: clock_ is set exactly while a frame handler is registered, so
 * repeated play or stop calls neither register nor drop one twice.
 */
#include "platform/display/Clip.h"

#include "platform/display/Stage.h"
#include "platform/events/DisplayEvents.h"

#include <algorithm>

namespace platform::display {

Clip::Clip() {
    addEventListener(events::DisplayEvents::ADDED_TO_STAGE, [this](events::Event&) { updateClockHandler(); });
    // Sent while still on the stage, so the handler is dropped here rather than by the update.
    addEventListener(events::DisplayEvents::REMOVED_FROM_STAGE, [this](events::Event&) {
        if (clock_)
            clock_->removeFrameHandler(handler_);
        clock_ = nullptr;
    });
}

Clip::~Clip() {
    // The handler captures this, so it must not outlive the clip.
    if (clock_)
        clock_->removeFrameHandler(handler_);
}

void Clip::addFrame(std::vector<std::shared_ptr<DisplayObject>> objects) {
    frames_.push_back(std::move(objects));
    if (current_ == 0)
        show(1);
}

const std::vector<std::shared_ptr<DisplayObject>>& Clip::frameObjects(int frame) const {
    static const std::vector<std::shared_ptr<DisplayObject>> none;
    return frame >= 1 && frame <= totalFrames() ? frames_[frame - 1] : none;
}

void Clip::gotoAndStop(int frame) {
    show(frame);
    stop();
}

void Clip::gotoAndPlay(int frame) {
    show(frame);
    play();
}

void Clip::play() {
    playing_ = true;
    updateClockHandler();
}

void Clip::stop() {
    playing_ = false;
    updateClockHandler();
}

void Clip::nextFrame() {
    show(current_ + 1);
    stop();
}

void Clip::prevFrame() {
    show(current_ - 1);
    stop();
}

void Clip::show(int frame) {
    if (frames_.empty())
        return;
    frame = std::clamp(frame, 1, totalFrames());
    if (frame == current_)
        return;
    // Objects in both frames stay children throughout. Going from {A, B} to {B, C} with X added by
    // code, [A, B, X] loses A, keeps B at 0 and takes C at 1, giving [B, C, X].
    const auto& next = frames_[frame - 1];
    if (current_ > 0) {
        for (auto& object : frames_[current_ - 1]) {
            const bool stays = std::find(next.begin(), next.end(), object) != next.end();
            if (!stays && object->parent() == this)
                removeChild(*object);
        }
    }
    current_ = frame;
    // Objects that code took out of the clip stay where they were put.
    int index = 0;
    for (auto& object : next) {
        if (object->parent() == this)
            setChildIndex(*object, index++);
        else if (!object->parent())
            addChildAt(object, index++);
    }
    invalidate();
}

void Clip::advance() {
    if (frames_.empty())
        return;
    // With 3 frames, 2 leads to 3 and 3 to 1. A lone frame stays at 1, yet the callback still
    // runs.
    show(current_ % totalFrames() + 1);
    if (frameCallback_) {
        // A copy is called because the callback may itself call setFrameCallback, replacing the
        // stored function while it runs.
        auto callback = frameCallback_;
        callback(current_);
    }
}

void Clip::updateClockHandler() {
    const bool wanted = playing_ && stage();
    if (wanted && !clock_) {
        clock_ = &stage()->clock();
        handler_ = clock_->addFrameHandler([this] { advance(); }, motion::FrameClock::Phase::Animations);
    } else if (!wanted && clock_) {
        clock_->removeFrameHandler(handler_);
        clock_ = nullptr;
    }
}

} // namespace platform::display
