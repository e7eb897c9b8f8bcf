#pragma once

#include <functional>

namespace platform::services {

// Heavy work (decoding a photo, rendering a photo for saving) away from the UI thread. The work
// may touch only what it was given; its end comes back on the UI thread, where the display tree
// and the model may be touched again.
class BackgroundWork {
public:
    using Job = std::function<void()>;

    virtual ~BackgroundWork() = default;

    // Runs work, then finished: finished always runs after work has returned, on the UI thread.
    virtual void run(Job work, Job finished) = 0;
};

// Runs both at once, inside run(): the same order of outcomes as threaded work that finishes
// before the next frame. Tests and a build without threads use it.
class InlineWork : public BackgroundWork {
public:
    void run(Job work, Job finished) override {
        work();
        finished();
    }
};

} // namespace platform::services
