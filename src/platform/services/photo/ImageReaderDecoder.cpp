#include "platform/services/photo/ImageReaderDecoder.h"

#include "platform/services/photo/ImageBitmap.h"
#include "platform/services/photo/PngChunks.h"

#include <QImage>

#include <algorithm>

namespace platform::services {

namespace {

// Megabytes for maxPixels at the depth of the format Qt announces, and at least four bytes a
// pixel: the depth of formats that announce none (GIF), and room for the padding that rounds
// each row of a one-bit or eight-bit picture up to whole 32-bit words. A plugin that cannot read
// the header may announce any number, so the format comes as a plain int and is checked.
int allocationLimitMb(int format, long long maxPixels) {
    constexpr long long MIN_BITS = 32;
    const bool known = format > QImage::Format_Invalid && format < QImage::NImageFormats;
    const long long bits =
        known ? std::max<long long>(QImage::toPixelFormat(QImage::Format(format)).bitsPerPixel(), MIN_BITS)
              : MIN_BITS;
    constexpr long long MEGABYTE = 1024 * 1024;
    return static_cast<int>((maxPixels * bits / 8 + MEGABYTE - 1) / MEGABYTE);
}

// Formats whose pixels have the bitmap's layout: RGB32 is ARGB32 with every alpha at 255.
bool sharesBitmapLayout(QImage::Format format) {
    return format == QImage::Format_ARGB32 || format == QImage::Format_RGB32;
}

} // namespace

ImageReaderDecoder::ImageReaderDecoder(const QByteArray& bytes, long long maxPixels)
    : bytes_(bytes), buffer_(&bytes_), maxPixels_(maxPixels) {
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

// A plugin that decodes into an image of its announced size and format (Qt's PNG reader does)
// writes straight into the bitmap's pixels, so no second full-size copy is ever held; any other
// result is copied over as before.
raster::BitmapPtr ImageReaderDecoder::readInPlace() {
    const QImage::Format format = reader_.imageFormat();
    if (!sharesBitmapLayout(format) || !size_.isValid() || size_.isEmpty() ||
        static_cast<long long>(size_.width()) * size_.height() > maxPixels_)
        return nullptr;
    auto bitmap = raster::BitmapData::forOverwrite(size_.width(), size_.height(), true);
    QImage image(reinterpret_cast<uchar*>(bitmap->pixels()), bitmap->width(), bitmap->height(),
                 bitmap->width() * static_cast<int>(sizeof(std::uint32_t)), format);
    if (!reader_.read(&image)) {
        errorString_ = reader_.errorString();
        failed_ = true;
        return nullptr;
    }
    if (image.constBits() != reinterpret_cast<const uchar*>(bitmap->pixels())) {
        // The reader is spent either way: a failed copy is out of memory, not a second try.
        raster::BitmapPtr copied = ImageBitmap::fromImage(std::move(image));
        failed_ = !copied;
        return copied;
    }
    bitmap->markChanged();
    return bitmap;
}

raster::BitmapPtr ImageReaderDecoder::read() {
    QImageReader::setAllocationLimit(allocationLimitMb(static_cast<int>(reader_.imageFormat()), maxPixels_));
    if (raster::BitmapPtr bitmap = readInPlace(); bitmap || failed_) {
        if (!bitmap && errorString_.isEmpty())
            errorString_ = QStringLiteral("not enough memory for the picture");
        return bitmap;
    }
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
