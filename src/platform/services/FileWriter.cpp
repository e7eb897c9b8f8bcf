#include "platform/services/FileWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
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

// Opened without waiting for a FIFO's reader, then made blocking again, so that a reader that is
// there takes every byte at its own pace.
int openStreamWithoutWaiting(const QByteArray& path) {
    const int fd = ::open(path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0 && ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

// A pipe or a device takes the bytes as they come; there is no old content to keep.
FileWriter::Result writeStream(const QByteArray& path, QByteArrayView bytes,
                               FileWriter::FifoReader fifoReader) {
    const int fd = fifoReader == FileWriter::FifoReader::WaitFor
                       ? ::open(path.constData(), O_WRONLY | O_CLOEXEC)
                       : openStreamWithoutWaiting(path);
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

// Whether the name still leads to the file open as fd.
bool namesFile(const QByteArray& path, int fd) {
    struct stat opened {};
    struct stat named {};
    return ::fstat(fd, &opened) == 0 && ::lstat(path.constData(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

int lock(int fd, int operation) {
    int result;
    do {
        result = ::flock(fd, operation);
    } while (result != 0 && errno == EINTR);
    return result;
}

// Opened exclusively, so two writers never share a temporary file, and locked until it is
// renamed: removeLeftovers() passes over locked files, and the lock ends with the process, so
// only a dead write's file is taken. A clean-up may take the new file before the lock holds it,
// which leaves the name leading nowhere; a fresh name is tried then. A file system without locks
// is written all the same.
int createTemporary(const QFileInfo& target, QByteArray& path) {
    for (int attempt = 0; attempt < TEMPORARY_NAME_ATTEMPTS; ++attempt) {
        path = temporaryPath(target);
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0 || lock(fd, LOCK_EX) != 0 || namesFile(path, fd))
            return fd;
        ::close(fd);
    }
    errno = EEXIST;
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

FileWriter::Result fillAndRename(const QFileInfo& target, const struct stat* existing, QByteArrayView bytes,
                                 int fd, const QByteArray& temporary) {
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

FileWriter::Result replaceFile(const QFileInfo& target, const struct stat* existing, QByteArrayView bytes) {
    QByteArray temporary;
    const int fd = createTemporary(target, temporary);
    if (fd < 0)
        return failure(errno);
    // The lock belongs to the open file, which this second descriptor keeps open past the
    // checked close until the rename.
    const int lockHolder = ::dup(fd);
    const FileWriter::Result result = fillAndRename(target, existing, bytes, fd, temporary);
    if (lockHolder >= 0)
        ::close(lockHolder);
    return result;
}

// Only a regular file that no write holds, and only while its name still leads to the file
// locked. Where the file system cannot lock, the file counts as free.
bool removeLeftover(const QByteArray& path) {
    struct stat named {};
    if (::lstat(path.constData(), &named) != 0 || !S_ISREG(named.st_mode))
        return false;
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool free = lock(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK;
    const bool removed = free && namesFile(path, fd) && ::unlink(path.constData()) == 0;
    ::close(fd);
    return removed;
}

} // namespace

bool FileWriter::isTemporaryName(const QString& fileName) {
    static const QRegularExpression pattern(
        QStringLiteral("^\\..+\\.[0-9a-f]{8}%1$").arg(QRegularExpression::escape(TEMPORARY_SUFFIX)));
    return pattern.match(fileName).hasMatch();
}

int FileWriter::removeLeftovers(const QString& folder) {
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        return 0;
    int removed = 0;
    const QString nameFilter = QStringLiteral(".*%1").arg(QLatin1String(TEMPORARY_SUFFIX));
    for (const QString& name : dir.entryList({nameFilter}, QDir::Files | QDir::Hidden)) {
        if (isTemporaryName(name) && removeLeftover(QFile::encodeName(dir.filePath(name))))
            ++removed;
    }
    return removed;
}

FileWriter::Result FileWriter::write(const QString& path, QByteArrayView bytes, FifoReader fifoReader) {
    QFileInfo target(path);
    if (target.isSymLink() && target.exists())
        target = QFileInfo(target.canonicalFilePath());
    const QByteArray native = QFile::encodeName(target.absoluteFilePath());
    struct stat status {};
    const bool exists = ::stat(native.constData(), &status) == 0;
    if (exists && isStream(status))
        return writeStream(native, bytes, fifoReader);
    if (exists && S_ISDIR(status.st_mode))
        return failure(EISDIR);
    return replaceFile(target, exists ? &status : nullptr, bytes);
}

void FileWriter::ignoreFileSizeSignal() {
    std::signal(SIGXFSZ, SIG_IGN);
}

} // namespace platform::services
