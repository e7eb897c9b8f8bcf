/*
 * Runs jobs on threads and returns their ends through the frame clock. run() lists a job, its
 * thread marks it done, and a later tick unlists it, joins it and calls its handler. The mutex
 * guards the list and the done flags.
 */
#include "platform/services/ThreadedWork.h"

namespace platform::services {

ThreadedWork::ThreadedWork(motion::FrameClock& clock)
    : clock_(clock), frameHandler_(clock.addFrameHandler([this] { deliverFinished(); })) {}

ThreadedWork::~ThreadedWork() {
    clock_.removeFrameHandler(frameHandler_);
    std::vector<std::shared_ptr<Running>> running;
    {
        // Only the swap is locked: a thread needs the mutex to mark its job done, so joining under
        // the lock would deadlock.
        const std::lock_guard lock(mutex_);
        running.swap(running_);
    }
    for (const auto& job : running)
        job->thread.join();
}

void ThreadedWork::run(Job work, Job finished) {
    auto job = std::make_shared<Running>();
    job->finished = std::move(finished);
    // Held until the job is listed, so no tick can find it before its thread member is set.
    const std::lock_guard lock(mutex_);
    job->thread = std::thread([this, job, work = std::move(work)] {
        work();
        const std::lock_guard lock(mutex_);
        job->done = true;
    });
    running_.push_back(std::move(job));
}

int ThreadedWork::pending() const {
    const std::lock_guard lock(mutex_);
    return static_cast<int>(running_.size());
}

void ThreadedWork::deliverFinished() {
    std::vector<std::shared_ptr<Running>> done;
    {
        const std::lock_guard lock(mutex_);
        std::erase_if(running_, [&](const std::shared_ptr<Running>& job) {
            if (job->done)
                done.push_back(job);
            return job->done;
        });
    }
    // In the order they were started, outside the lock: a handler may start the next job.
    for (const auto& job : done) {
        job->thread.join();
        job->finished();
    }
}

} // namespace platform::services
