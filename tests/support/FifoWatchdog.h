#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace fixtures {

// Guards code that must never wait on the FIFOs at the given paths. Should it wait on one anyway,
// it is let go once the test has given up on it: a writer opens and closes each FIFO, which ends
// a reader's wait, and a reader drains each, which ends a writer's, until the guard is done. So
// a fault fails the test (released() is true) instead of stalling the suite.
class FifoWatchdog {
public:
    static constexpr std::chrono::seconds PATIENCE{30};

    explicit FifoWatchdog(const QStringList& fifos) {
        for (const QString& fifo : fifos)
            fifos_.push_back(QFile::encodeName(fifo));
        thread_ = std::thread([this] { watch(); });
    }
    ~FifoWatchdog() { finish(); }
    FifoWatchdog(const FifoWatchdog&) = delete;
    FifoWatchdog& operator=(const FifoWatchdog&) = delete;

    // Ends the guard; whether the code had to be let go.
    bool finish() {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        woken_.notify_all();
        if (thread_.joinable())
            thread_.join();
        return released_;
    }

private:
    void watch() {
        std::unique_lock<std::mutex> lock(mutex_);
        if (woken_.wait_for(lock, PATIENCE, [this] { return done_; }))
            return;
        released_ = true;
        std::vector<int> readers;
        for (const QByteArray& fifo : fifos_)
            readers.push_back(::open(fifo.constData(), O_RDONLY | O_NONBLOCK));
        do {
            for (std::size_t i = 0; i < fifos_.size(); ++i) {
                if (const int writer = ::open(fifos_[i].constData(), O_WRONLY | O_NONBLOCK); writer >= 0)
                    ::close(writer);
                char chunk[4096];
                while (readers[i] >= 0 && ::read(readers[i], chunk, sizeof chunk) > 0) {
                }
            }
        } while (!woken_.wait_for(lock, std::chrono::milliseconds(10), [this] { return done_; }));
        for (const int reader : readers)
            if (reader >= 0)
                ::close(reader);
    }

    std::vector<QByteArray> fifos_;
    std::mutex mutex_;
    std::condition_variable woken_;
    bool done_ = false;
    std::atomic<bool> released_{false};
    std::thread thread_;
};

} // namespace fixtures
