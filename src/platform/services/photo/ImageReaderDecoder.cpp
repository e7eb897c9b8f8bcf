#include "platform/services/photo/ImageReaderDecoder.h"

#include <QImage>

#include <cstring>
#include <new>

namespace platform::services {

ImageReaderDecoder::ImageReaderDecoder(const QByteArray& bytes) : bytes_(bytes), buffer_(&bytes_) {
    buffer_.open(QIODevice::ReadOnly);
    reader_.setDevice(&buffer_);
    reader_.setDecideFormatFromContent(true);
    reader_.setAutoTransform(false);
}

bool ImageReaderDecoder::readHeader() {
    if (!reader_.canRead()) {
        errorString_ = QStringLiteral("not a picture format that can be read");
        return false;
    }
    size_ = reader_.size().isValid() ? reader_.size() : QSize();
    return true;
}

raster::BitmapPtr ImageReaderDecoder::read() {
    QImageReader::setAllocationLimit(ALLOCATION_LIMIT_MB);
    QImage image = reader_.read();
    if (image.isNull()) {
        errorString_ = reader_.errorString();
        return nullptr;
    }
    // Format_ARGB32 is the bitmap's own layout, so the rows are copied as they are. Qt leaves
    // an image it cannot allocate the conversion for in its old format.
    image.convertTo(QImage::Format_ARGB32);
    if (image.format() != QImage::Format_ARGB32)
        return outOfMemory();
    try {
        auto bitmap = std::make_shared<raster::BitmapData>(image.width(), image.height());
        const auto rowBytes = static_cast<std::size_t>(image.width()) * sizeof(std::uint32_t);
        for (int y = 0; y < image.height(); ++y)
            std::memcpy(bitmap->row(y), image.constScanLine(y), rowBytes);
        bitmap->markChanged();
        return bitmap;
    } catch (const std::bad_alloc&) {
        return outOfMemory();
    }
}

raster::BitmapPtr ImageReaderDecoder::outOfMemory() {
    errorString_ = QStringLiteral("not enough memory for the picture");
    return nullptr;
}

} // namespace platform::services
