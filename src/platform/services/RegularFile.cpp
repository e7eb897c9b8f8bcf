#include "platform/services/RegularFile.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <new>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::services {

namespace {

// The default argument is read before anything in the body can change errno.
QString systemError(const char* what, int error = errno) {
    return QStringLiteral("%1 (%2)").arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(error)));
}

const QString NOT_A_FILE = QStringLiteral("not a regular file");

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// Reads up to bytes.size() bytes; the array ends up as long as what was there.
bool readAll(int fd, QByteArray& bytes) {
    qsizetype filled = 0;
    while (filled < bytes.size()) {
        const ssize_t count =
            ::read(fd, bytes.data() + filled, static_cast<std::size_t>(bytes.size() - filled));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return false;
        if (count == 0)
            break;
        filled += count;
    }
    bytes.truncate(filled);
    return true;
}

} // namespace

RegularFile RegularFile::failure(Problem problem, const QString& errorString) {
    RegularFile file;
    file.problem_ = problem;
    file.errorString_ = errorString;
    return file;
}

RegularFile RegularFile::read(const QString& path, qint64 maxBytes) {
    const QByteArray name = QFile::encodeName(path);
    // Looked at before it is opened, so that opening a device never has an effect of its own.
    struct stat status {};
    if (::stat(name.constData(), &status) != 0)
        return failure(Problem::CannotOpen, systemError("cannot open the file"));
    if (!S_ISREG(status.st_mode))
        return failure(Problem::NotRegular, NOT_A_FILE);
    // Non-blocking, and looked at again once open: the name may have been given to a FIFO in
    // between, whose opening would otherwise wait for a writer.
    const Descriptor file(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0)
        return failure(Problem::CannotOpen, systemError("cannot open the file"));
    if (::fstat(file.get(), &status) != 0)
        return failure(Problem::CannotRead, systemError("cannot read the file"));
    if (!S_ISREG(status.st_mode))
        return failure(Problem::NotRegular, NOT_A_FILE);
    if (status.st_size > maxBytes)
        return failure(Problem::TooLarge, QStringLiteral("the file is larger than %1 bytes").arg(maxBytes));
    RegularFile result;
    try {
        result.bytes_ = QByteArray(static_cast<qsizetype>(status.st_size), Qt::Uninitialized);
    } catch (const std::bad_alloc&) {
        return failure(Problem::NoMemory, QStringLiteral("not enough memory for the file"));
    }
    if (!readAll(file.get(), result.bytes_))
        return failure(Problem::CannotRead, systemError("cannot read the file"));
    return result;
}

} // namespace platform::services
