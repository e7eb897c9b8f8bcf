#pragma once

#include "raster/BitmapData.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QString>

namespace platform::services {

// Decodes every format other than JPEG that Qt's image plugins read (PNG, BMP, GIF, SVG, the
// netpbm formats and whatever plugins are installed) at full size, as stored: no EXIF turn is
// applied here.
class ImageReaderDecoder {
public:
    // Qt refuses larger allocations by itself; room for 100 megapixels at 8 bytes a pixel.
    static constexpr int ALLOCATION_LIMIT_MB = 800;

    // The bytes stay shared with the caller while the decoder lives.
    explicit ImageReaderDecoder(const QByteArray& bytes);
    ImageReaderDecoder(const ImageReaderDecoder&) = delete;
    ImageReaderDecoder& operator=(const ImageReaderDecoder&) = delete;

    // Finds the format and, where the format states it before the pixels, the size. False when
    // no plugin reads the data, or for a PNG whose chunks claim more bytes than it has.
    bool readHeader();
    // The stored size, or 0 × 0 when the format tells it only by decoding.
    int width() const { return size_.width(); }
    int height() const { return size_.height(); }

    // New: the whole picture in a transparent-capable bitmap; null when it cannot be decoded.
    raster::BitmapPtr read();

    QString errorString() const { return errorString_; }

private:
    QByteArray bytes_;
    QBuffer buffer_;
    QImageReader reader_;
    QSize size_;
    QString errorString_;
};

} // namespace platform::services
