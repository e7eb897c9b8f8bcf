#include "platform/services/photo/PhotoProbe.h"

#include "platform/services/photo/JpegDecoder.h"
#include "platform/services/photo/PhotoDecoder.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace platform::services {

namespace {

// Enough of a JPEG for its header, markers and EXIF blocks included.
constexpr qint64 JPEG_HEAD_LENGTH = 1024 * 1024;

bool withinLimit(long long width, long long height) {
    return width * height <= PhotoDecoder::MAX_PIXELS;
}

// The first bytes of a JPEG file; empty for anything else.
QByteArray jpegHead(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray head = file.read(JPEG_HEAD_LENGTH);
    return JpegDecoder::isJpeg(head) ? head : QByteArray();
}

} // namespace

bool PhotoProbe::canRead(const QString& path) {
    // The decoder reads regular files only; opening a FIFO would wait for a writer.
    if (!QFileInfo(path).isFile())
        return false;
    if (const QByteArray head = jpegHead(path); !head.isEmpty()) {
        JpegDecoder jpeg(head);
        return jpeg.readHeader() && withinLimit(jpeg.width(), jpeg.height());
    }
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    if (!reader.canRead())
        return false;
    // Formats that tell their size only by decoding give an invalid size: the decoder judges them.
    const QSize size = reader.size();
    return !size.isValid() || withinLimit(size.width(), size.height());
}

QString PhotoProbe::firstReadable(const QStringList& paths) {
    for (const QString& path : paths) {
        if (canRead(path))
            return path;
    }
    return {};
}

} // namespace platform::services
