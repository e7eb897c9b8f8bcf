#pragma once

#include "raster/ThreadPool.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <thread>

#include <csignal>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fixtures {

// Work done in a child process, for tests of what a process that dies halfway leaves behind. The
// child tells the parent through a pipe when the work begins and, if it gets that far, how long it
// took; it leaves with _exit, so nothing of the test program (its output, a leak check) runs twice.
class KilledChild {
public:
    using Clock = std::chrono::steady_clock;
    // How long the parent waits for a child to start its work, or to report it done, before it
    // gives up on it.
    static constexpr std::chrono::seconds START_TIMEOUT{10};

    // How long work takes in a child, left to finish; none when it died or never started.
    static std::optional<std::chrono::microseconds> time(const std::function<void()>& work) {
        KilledChild child(work);
        std::optional<std::chrono::microseconds> taken;
        std::int64_t micros = 0;
        if (child.started() && child.read(&micros, sizeof micros, START_TIMEOUT))
            taken = std::chrono::microseconds(micros);
        return taken;
    }

    // Starts work in a child and kills it with SIGKILL `delay` after it has begun, or finds it
    // done by then; false when it never began.
    static bool killAfterStart(const std::function<void()>& work, std::chrono::microseconds delay) {
        KilledChild child(work);
        if (!child.started())
            return false;
        waitUntil(Clock::now() + delay);
        child.finish();
        return true;
    }

    ~KilledChild() { finish(); }
    KilledChild(const KilledChild&) = delete;
    KilledChild& operator=(const KilledChild&) = delete;

private:
    explicit KilledChild(const std::function<void()>& work) {
        int ends[2];
        if (::pipe(ends) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ends[0]);
            run(work, ends[1]);
        }
        ::close(ends[1]);
        readEnd_ = ends[0];
        if (pid_ < 0) {
            ::close(readEnd_);
            readEnd_ = -1;
        }
    }

    [[noreturn]] static void run(const std::function<void()>& work, int writeEnd) {
        // The parent's pixel workers are not in the child: its work runs on its one thread.
        raster::ThreadPool::setThreadCount(1);
        const char begun = 'b';
        if (::write(writeEnd, &begun, 1) != 1)
            ::_exit(1);
        const Clock::time_point start = Clock::now();
        work();
        const std::int64_t micros =
            std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
        ::_exit(::write(writeEnd, &micros, sizeof micros) == sizeof micros ? 0 : 1);
    }

    bool started() {
        char begun = 0;
        return read(&begun, 1, START_TIMEOUT) && begun == 'b';
    }

    bool read(void* into, std::size_t size, std::chrono::milliseconds timeout) {
        if (readEnd_ < 0)
            return false;
        pollfd ready{readEnd_, POLLIN, 0};
        if (::poll(&ready, 1, static_cast<int>(timeout.count())) != 1)
            return false;
        return ::read(readEnd_, into, size) == static_cast<ssize_t>(size);
    }

    // Kills the child if it still runs, and reaps it.
    void finish() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            int status = 0;
            while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
            }
        }
        pid_ = -1;
        if (readEnd_ >= 0)
            ::close(readEnd_);
        readEnd_ = -1;
    }

    // Sleeps through most of the wait and spins the last stretch, which a sleep overshoots.
    static void waitUntil(Clock::time_point deadline) {
        constexpr std::chrono::microseconds spin{200};
        if (deadline - Clock::now() > spin)
            std::this_thread::sleep_until(deadline - spin);
        while (Clock::now() < deadline) {
        }
    }

    pid_t pid_ = -1;
    int readEnd_ = -1;
};

} // namespace fixtures
