/*
 * Cuts a range of rows into bands, which the calling thread and a kept set of workers draw from
 * one atomic counter until it runs out. forRows decides whether a job is worth splitting;
 * Workers::run posts it under mutex_ and raises generation_, which is what wakes the workers. The
 * caller then takes bands too and waits until the workers have checked in. Jobs from different
 * threads queue on jobMutex_.
 */
#include "raster/ThreadPool.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace raster {

namespace {

// About 256 KB of pixels per band: large enough to hide the hand-over, small enough to balance
// the load when bands differ in cost.
constexpr std::size_t BAND_PIXELS = std::size_t{1} << 16;

std::atomic<int> configuredThreads{0};
// True while this thread runs bands. forRows then runs a nested job inline; posting it would wait
// forever on jobMutex_, which the outer run holds until its bands are done.
thread_local bool insideTask = false;

// The worker threads behind forRows. One job at a time; the caller's thread takes part.
class Workers {
public:
    static Workers& instance() {
        static Workers workers;
        return workers;
    }

    ~Workers() { stop(); }

    void run(int threads, int bandCount, const std::function<void(int)>& band) {
        std::lock_guard jobLock(jobMutex_);
        resize(threads - 1);
        {
            std::lock_guard lock(mutex_);
            job_ = &band;
            bandCount_ = bandCount;
            nextBand_ = 0;
            // Counts workers, not bands: even one that finds no band left must check in, because
            // job_ points to the caller's function and must not be read once run returns.
            busy_ = static_cast<int>(threads_.size());
            ++generation_;
        }
        wake_.notify_all();
        work();
        std::unique_lock lock(mutex_);
        done_.wait(lock, [this] { return busy_ == 0; });
        job_ = nullptr;
    }

private:
    void resize(int workerCount) {
        if (static_cast<int>(threads_.size()) == workerCount)
            return;
        // run holds jobMutex_, so the old workers are idle and can be joined before the new set
        // starts.
        stop();
        stopping_ = false;
        // A new worker must wait for the next job even when it starts running after that job
        // was posted, so it takes the current generation from here, not from its own start.
        const std::uint64_t current = generation_;
        for (int i = 0; i < workerCount; ++i)
            threads_.emplace_back([this, current] { loop(current); });
    }

    void stop() {
        {
            std::lock_guard lock(mutex_);
            // Set under the mutex so that a worker between testing its condition and falling
            // asleep cannot miss the wake-up.
            stopping_ = true;
        }
        wake_.notify_all();
        for (auto& thread : threads_)
            thread.join();
        threads_.clear();
    }

    void loop(std::uint64_t seen) {
        insideTask = true;
        for (;;) {
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
                if (stopping_)
                    return;
                seen = generation_;
            }
            work();
            std::lock_guard lock(mutex_);
            if (--busy_ == 0)
                done_.notify_one();
        }
    }

    void work() {
        const bool outer = insideTask;
        insideTask = true;
        for (int band = nextBand_++; band < bandCount_; band = nextBand_++)
            (*job_)(band);
        // The caller's thread goes back to false, so its next job may be split again; a worker
        // stays true.
        insideTask = outer;
    }

    std::mutex jobMutex_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::vector<std::thread> threads_;
    const std::function<void(int)>* job_ = nullptr;
    int bandCount_ = 0;
    std::atomic<int> nextBand_{0};
    int busy_ = 0;
    std::uint64_t generation_ = 0;
    bool stopping_ = false;
};

} // namespace

int ThreadPool::defaultThreadCount() {
    const int hardware = static_cast<int>(std::thread::hardware_concurrency());
    // hardware_concurrency returns 0 when the count is unknown; the clamp turns that into 1.
    return std::clamp(hardware, 1, 8);
}

int ThreadPool::threadCount() {
    const int count = configuredThreads.load();
    return count > 0 ? count : defaultThreadCount();
}

void ThreadPool::setThreadCount(int count) {
    configuredThreads = std::max(count, 0);
}

void ThreadPool::forRows(int rowCount, std::size_t pixelsPerRow,
                         const std::function<void(int firstRow, int endRow)>& task) {
    if (rowCount <= 0)
        return;
    const std::size_t width = std::max<std::size_t>(pixelsPerRow, 1);
    const int threads = threadCount();
    if (threads == 1 || insideTask || width * static_cast<std::size_t>(rowCount) < BAND_PIXELS) {
        task(0, rowCount);
        return;
    }
    // For 1000 rows of 1000 pixels, 65536 / 1000 gives 65 rows a band and 1064 / 65 gives 16
    // bands, the last running from row 975 and cut short at 1000.
    const int bandRows = static_cast<int>(std::max<std::size_t>(BAND_PIXELS / width, 1));
    const int bandCount = (rowCount + bandRows - 1) / bandRows;
    const std::function<void(int)> band = [&](int index) {
        const int first = index * bandRows;
        task(first, std::min(first + bandRows, rowCount));
    };
    Workers::instance().run(threads, bandCount, band);
}

} // namespace raster
