#include "platform/services/photo/ImageReaderDecoder.h"

#include "platform/services/photo/ImageBitmap.h"
#include "platform/services/photo/PngChunks.h"

#include <QImage>

namespace platform::services {

ImageReaderDecoder::ImageReaderDecoder(const QByteArray& bytes) : bytes_(bytes), buffer_(&bytes_) {
    buffer_.open(QIODevice::ReadOnly);
    reader_.setDevice(&buffer_);
    reader_.setDecideFormatFromContent(true);
    reader_.setAutoTransform(false);
}

bool ImageReaderDecoder::readHeader() {
    if (PngChunks::isPng(bytes_) && !PngChunks::lengthsFit(bytes_)) {
        errorString_ = QStringLiteral("the file is damaged (a PNG chunk runs past its end)");
        return false;
    }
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
    raster::BitmapPtr bitmap = ImageBitmap::fromImage(std::move(image));
    if (!bitmap)
        errorString_ = QStringLiteral("not enough memory for the picture");
    return bitmap;
}

} // namespace platform::services
