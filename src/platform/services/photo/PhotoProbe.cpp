#include "platform/services/photo/PhotoProbe.h"

#include "platform/services/photo/JpegDecoder.h"
#include "platform/services/photo/PhotoDecoder.h"

#include <QFile>
#include <QImageReader>

namespace platform::services {

namespace {

constexpr int JPEG_SIGNATURE_LENGTH = 3;

bool withinLimit(long long width, long long height) {
    return width * height <= PhotoDecoder::MAX_PIXELS;
}

bool isJpegFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && JpegDecoder::isJpeg(file.read(JPEG_SIGNATURE_LENGTH));
}

} // namespace

bool PhotoProbe::canRead(const QString& path) {
    if (isJpegFile(path)) {
        JpegDecoder jpeg(path);
        if (!jpeg.readHeader() || !withinLimit(jpeg.width(), jpeg.height()))
            return false;
        if (jpeg.hasRgbOutput())
            return true;
        // CMYK and YCCK files go to Qt's reader in the decoder, and so they do here.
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
