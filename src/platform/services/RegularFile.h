#pragma once

#include <QByteArray>
#include <QString>

namespace platform::services {

// A file's bytes, read once into memory, and only from a regular file: a FIFO, a device or a
// folder is refused at once, without waiting on it (opening a FIFO would wait for a writer, and
// reading a device may never end), and a file that grows while it is read is read only up to the
// size it had when it was opened.
class RegularFile {
public:
    enum class Problem { None, CannotOpen, NotRegular, TooLarge, NoMemory, CannotRead };

    // Refuses a file larger than maxBytes before reading any of it.
    static RegularFile read(const QString& path, qint64 maxBytes);

    bool isValid() const { return problem_ == Problem::None; }
    Problem problem() const { return problem_; }
    // Empty when valid; otherwise the problem, with the system's reason where it gave one.
    QString errorString() const { return errorString_; }
    const QByteArray& bytes() const { return bytes_; }

private:
    RegularFile() = default;
    static RegularFile failure(Problem problem, const QString& errorString);

    Problem problem_ = Problem::None;
    QByteArray bytes_;
    QString errorString_;
};

} // namespace platform::services
