#pragma once

#include "platform/motion/FrameClock.h"
#include "platform/services/BackgroundWork.h"

#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace platform::services {

// Runs each job on a thread of its own and hands its end back at the next tick of the frame
// clock, so finished handlers run between frames like every other handler. Jobs are few and
// long (a decode, a save), so a thread each costs nothing next to them.
class ThreadedWork : public BackgroundWork {
public:
    explicit ThreadedWork(motion::FrameClock& clock);
    // Waits for the jobs still running; their finished handlers do not run.
    ~ThreadedWork() override;

    void run(Job work, Job finished) override;
    // Jobs started and not yet handed back.
    int pending() const;

private:
    struct Running {
        std::thread thread;
        Job finished;
        bool done = false;
    };

    void deliverFinished();

    motion::FrameClock& clock_;
    motion::FrameClock::HandlerId frameHandler_;
    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<Running>> running_;
};

} // namespace platform::services
