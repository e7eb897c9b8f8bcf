#pragma once

#include <QByteArray>
#include <QString>

namespace platform::services {

// A picture file's bytes, read once into memory so that every decoder works on what was there
// when the file was opened. RegularFile reads it, and the settings files too: only a
// regular file, and only up to the size it had then, so a FIFO, a device or a folder is refused
// at once, without waiting on it, and a file that grows while it is read cannot make the work
// grow with it.
class PhotoFile {
public:
    // Far beyond any photo of 100 megapixels in any format the decoders know.
    static constexpr qint64 MAX_BYTES = qint64(1) << 30;

    static PhotoFile read(const QString& path);

    bool isValid() const { return errorString_.isEmpty(); }
    QString errorString() const { return errorString_; }
    const QByteArray& bytes() const { return bytes_; }

private:
    PhotoFile() = default;
    static PhotoFile failure(const QString& errorString);

    QByteArray bytes_;
    QString errorString_;
};

} // namespace platform::services
