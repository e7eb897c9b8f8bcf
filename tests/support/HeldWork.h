#pragma once

#include "platform/services/BackgroundWork.h"

#include <deque>
#include <memory>
#include <utility>

// Background work that waits for the test: run() only keeps the job; release() then does the
// oldest one's work and hands its end back, as a worker that just finished would at a frame.
class HeldWork : public platform::services::BackgroundWork {
public:
    void run(Job work, Job finished) override { held_.push_back({std::move(work), std::move(finished)}); }

    int held() const { return static_cast<int>(held_.size()); }
    // Does nothing when nothing is held.
    void release() {
        if (held_.empty())
            return;
        Held job = std::move(held_.front());
        held_.pop_front();
        job.work();
        job.finished();
    }

private:
    struct Held {
        Job work;
        Job finished;
    };
    std::deque<Held> held_;
};

// A base to list before the fixture that is given the work: it is made first, so the work exists
// when the application is built around it.
struct HeldWorkHolder {
    std::shared_ptr<HeldWork> work = std::make_shared<HeldWork>();
};
