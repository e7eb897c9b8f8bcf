#include "platform/services/FileWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::services {

namespace {

constexpr int TEMPORARY_NAME_ATTEMPTS = 16;

FileWriter::Result failure(int error) {
    return {false, QString::fromLocal8Bit(std::strerror(error))};
}

// Every byte, across short writes and interrupted calls; false with errno set otherwise.
bool writeAll(int fd, QByteArrayView bytes) {
    const char* next = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, next, static_cast<std::size_t>(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            if (written == 0)
                errno = EIO;
            return false;
        }
        next += written;
        left -= written;
    }
    return true;
}

bool isStream(const struct stat& status) {
    return S_ISFIFO(status.st_mode) || S_ISCHR(status.st_mode);
}

// A pipe or a device takes the bytes as they come; there is no old content to keep.
FileWriter::Result writeStream(const QByteArray& path, QByteArrayView bytes) {
    const int fd = ::open(path.constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return failure(errno);
    const bool written = writeAll(fd, bytes);
    const int error = errno;
    if (::close(fd) != 0 && written)
        return failure(errno);
    return written ? FileWriter::Result{true, {}} : failure(error);
}

QByteArray temporaryPath(const QFileInfo& target) {
    const QString name = QStringLiteral(".%1.%2%3")
                             .arg(target.fileName())
                             .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'))
                             .arg(QLatin1String(FileWriter::TEMPORARY_SUFFIX));
    return QFile::encodeName(target.dir().filePath(name));
}

// Opened exclusively, so two writers never share a temporary file.
int createTemporary(const QFileInfo& target, QByteArray& path) {
    for (int attempt = 0; attempt < TEMPORARY_NAME_ATTEMPTS; ++attempt) {
        path = temporaryPath(target);
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// The renamed entry itself reaches the disk with its folder; a folder that cannot be synced
// (some network file systems) still holds the complete file.
void syncFolder(const QFileInfo& target) {
    const int fd = ::open(QFile::encodeName(target.absolutePath()).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

FileWriter::Result replaceFile(const QFileInfo& target, const struct stat* existing, QByteArrayView bytes) {
    QByteArray temporary;
    const int fd = createTemporary(target, temporary);
    if (fd < 0)
        return failure(errno);
    // A replaced file keeps its permissions, as an edit in place would.
    bool ok = !existing || ::fchmod(fd, existing->st_mode & 07777) == 0;
    ok = ok && writeAll(fd, bytes) && ::fsync(fd) == 0;
    int error = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok &&
        ::rename(temporary.constData(), QFile::encodeName(target.absoluteFilePath()).constData()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlink(temporary.constData());
        return failure(error);
    }
    syncFolder(target);
    return {true, {}};
}

} // namespace

FileWriter::Result FileWriter::write(const QString& path, QByteArrayView bytes) {
    QFileInfo target(path);
    if (target.isSymLink() && target.exists())
        target = QFileInfo(target.canonicalFilePath());
    const QByteArray native = QFile::encodeName(target.absoluteFilePath());
    struct stat status {};
    const bool exists = ::stat(native.constData(), &status) == 0;
    if (exists && isStream(status))
        return writeStream(native, bytes);
    if (exists && S_ISDIR(status.st_mode))
        return failure(EISDIR);
    return replaceFile(target, exists ? &status : nullptr, bytes);
}

void FileWriter::ignoreFileSizeSignal() {
    std::signal(SIGXFSZ, SIG_IGN);
}

} // namespace platform::services
