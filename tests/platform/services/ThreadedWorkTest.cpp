/*
 * Follows a piece of work from the caller to a worker thread and its finish callback back to the
 * caller at a clock tick. Promises fix the order of the two threads, so no test relies on
 * sleeping.
 */
#include "platform/services/ThreadedWork.h"

#include "platform/motion/ManualClock.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

namespace {

using platform::motion::ManualClock;
using platform::services::ThreadedWork;

TEST(ThreadedWork, RunsOffTheCallingThreadAndFinishesOnItAtATickAfterTheWork) {
    ManualClock clock;
    ThreadedWork work(clock);
    std::promise<void> release;
    std::promise<void> worked;
    std::thread::id workThread;
    std::thread::id finishThread;
    int finished = 0;
    work.run(
        [&, wait = release.get_future().share()] {
            wait.wait();
            workThread = std::this_thread::get_id();
            // Fulfilling the promise after storing the thread id lets the test read workThread
            // without a race once its wait returns.
            worked.set_value();
        },
        [&] {
            finishThread = std::this_thread::get_id();
            ++finished;
        });
    clock.advance(100);
    EXPECT_EQ(finished, 0) << "the work has not returned yet";
    EXPECT_EQ(work.pending(), 1);

    release.set_value();
    worked.get_future().wait();
    EXPECT_EQ(finished, 0) << "ends are handed back at a tick, not from the worker";
    // The worker marks itself done just after its work returns.
    for (int i = 0; i < 1'000'000 && finished == 0; ++i) {
        std::this_thread::yield();
        clock.advanceTicks(1);
    }
    EXPECT_EQ(finished, 1);
    EXPECT_NE(workThread, std::this_thread::get_id());
    EXPECT_EQ(finishThread, std::this_thread::get_id());
    EXPECT_EQ(work.pending(), 0);
}

TEST(ThreadedWork, GoingAwayWaitsForRunningWorkWithoutFinishingIt) {
    ManualClock clock;
    bool finished = false;
    bool worked = false;
    {
        ThreadedWork work(clock);
        work.run([&] { worked = true; }, [&] { finished = true; });
    }
    // Holds even if the thread had not begun when the scope closed. The ticks that follow must not
    // reach the destroyed object or its finish callback.
    EXPECT_TRUE(worked);
    EXPECT_FALSE(finished);
    clock.advance(100);
    EXPECT_FALSE(finished);
}

} // namespace
