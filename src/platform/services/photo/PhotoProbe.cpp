#include "platform/services/photo/PhotoProbe.h"

#include "platform/services/photo/HeifDecoder.h"
#include "platform/services/photo/JpegDecoder.h"
#include "platform/services/photo/PhotoDecoder.h"
#include "platform/services/photo/PhotoFile.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace platform::services {

namespace {

// Enough of a JPEG for its header, markers and EXIF blocks included, and of a HEIF for its file
// type box.
constexpr qint64 HEAD_LENGTH = 1024 * 1024;

bool withinLimit(long long width, long long height) {
    return width * height <= PhotoDecoder::MAX_PIXELS;
}

QByteArray headOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.read(HEAD_LENGTH);
}

bool canReadJpeg(const QByteArray& head) {
    JpegDecoder jpeg(head);
    return jpeg.readHeader() && withinLimit(jpeg.width(), jpeg.height());
}

// libheif checks that every box points within the file, so the whole file is read: a HEIF photo
// is a few megabytes, far less than its pixels.
bool canReadHeif(const QString& path) {
    const PhotoFile file = PhotoFile::read(path);
    if (!file.isValid())
        return false;
    HeifDecoder heif(file.bytes());
    return heif.readHeader() && withinLimit(heif.width(), heif.height());
}

} // namespace

bool PhotoProbe::canRead(const QString& path) {
    // The decoder reads regular files only; opening a FIFO would wait for a writer.
    if (!QFileInfo(path).isFile())
        return false;
    const QByteArray head = headOf(path);
    if (JpegDecoder::isJpeg(head))
        return canReadJpeg(head);
    if (HeifDecoder::isHeif(head))
        return canReadHeif(path);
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
