#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace fixtures {

// A FIFO at path with a reader collecting what is written into it. The reader holds a write end
// of its own until finish(), so it can neither end before the writer comes nor wait forever for
// one that never opens the pipe (or that replaced it with a file).
class FifoReader {
public:
    explicit FifoReader(const QString& path) : path_(QFile::encodeName(path)) {
        if (::mkfifo(path_.constData(), 0600) != 0)
            return;
        readEnd_ = ::open(path_.constData(), O_RDONLY | O_NONBLOCK);
        holdEnd_ = ::open(path_.constData(), O_WRONLY | O_NONBLOCK);
        ::fcntl(readEnd_, F_SETFL, ::fcntl(readEnd_, F_GETFL) & ~O_NONBLOCK);
        reader_ = std::thread([this] {
            char chunk[65536];
            for (ssize_t n; (n = ::read(readEnd_, chunk, sizeof chunk)) > 0;)
                received_.append(chunk, n);
        });
    }
    ~FifoReader() { finish(); }

    bool ready() const { return readEnd_ >= 0 && holdEnd_ >= 0; }
    bool stillAFifo() const {
        struct stat status {};
        return ::stat(path_.constData(), &status) == 0 && S_ISFIFO(status.st_mode);
    }
    // Everything written so far; call once the writer is done.
    QByteArray finish() {
        if (holdEnd_ >= 0)
            ::close(holdEnd_);
        holdEnd_ = -1;
        if (reader_.joinable())
            reader_.join();
        if (readEnd_ >= 0)
            ::close(readEnd_);
        readEnd_ = -1;
        return received_;
    }

private:
    QByteArray path_;
    int readEnd_ = -1;
    int holdEnd_ = -1;
    QByteArray received_;
    std::thread reader_;
};

} // namespace fixtures
