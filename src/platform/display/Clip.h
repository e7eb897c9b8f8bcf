#pragma once

#include "platform/display/Container.h"
#include "platform/motion/FrameClock.h"

#include <functional>
#include <memory>
#include <vector>

namespace platform::display {

// A container whose children follow numbered frames (from 1): each frame is a list of display
// objects, and showing a frame makes its objects the clip's frame children, in order, below any
// child added by code. A playing clip advances one frame per tick of its stage's clock, from the
// last frame back to the first; it waits while off stage. A new clip with frames shows frame 1
// and is stopped.
class Clip : public Container {
public:
    Clip();
    ~Clip() override;

    // Appends a frame; the first frame added is shown at once.
    void addFrame(std::vector<std::shared_ptr<DisplayObject>> objects);
    int totalFrames() const { return static_cast<int>(frames_.size()); }
    // 0 while the clip has no frames.
    int currentFrame() const { return current_; }
    // The objects of a frame (empty for a frame that does not exist).
    const std::vector<std::shared_ptr<DisplayObject>>& frameObjects(int frame) const;

    // Frame numbers outside 1 .. totalFrames() are clamped.
    void gotoAndStop(int frame);
    void gotoAndPlay(int frame);
    void play();
    void stop();
    bool isPlaying() const { return playing_; }
    void nextFrame();
    void prevFrame();

    // Called with the new frame number after each frame a playing clip advances to.
    void setFrameCallback(std::function<void(int frame)> callback) { frameCallback_ = std::move(callback); }

private:
    void show(int frame);
    void advance();
    void updateClockHandler();

    std::vector<std::vector<std::shared_ptr<DisplayObject>>> frames_;
    int current_ = 0;
    bool playing_ = false;
    std::function<void(int)> frameCallback_;
    motion::FrameClock* clock_ = nullptr;
    motion::FrameClock::HandlerId handler_ = 0;
};

} // namespace platform::display
