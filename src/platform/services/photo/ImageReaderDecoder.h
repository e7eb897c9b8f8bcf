#pragma once

#include "raster/BitmapData.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QString>

namespace platform::services {

// Decodes every format that Qt's image plugins read (BMP, GIF, SVG, the netpbm formats, TIFF
// and WebP where qt6-image-formats-plugins is installed, and PNG, though the import streams
// those through PngRowDecoder) at full size, as stored: no EXIF turn is applied here.
class ImageReaderDecoder {
public:
    // The bytes stay shared with the caller while the decoder lives. Qt is told to allocate no
    // picture larger than maxPixels at the depth of the format it decodes to, so a small file
    // that turns out larger than its header said is refused before its pixels are made.
    ImageReaderDecoder(const QByteArray& bytes, long long maxPixels);
    ImageReaderDecoder(const ImageReaderDecoder&) = delete;
    ImageReaderDecoder& operator=(const ImageReaderDecoder&) = delete;

    // Finds the format and, where the format states it before the pixels, the size. False when
    // no plugin reads the data, or for a PNG whose chunks claim more bytes than it has.
    bool readHeader();
    // The stored size, or 0 × 0 when the format tells it only by decoding.
    int width() const { return size_.width(); }
    int height() const { return size_.height(); }

    // New: the whole picture in a transparent-capable bitmap; null when it cannot be decoded or
    // Qt would need more memory for it than maxPixels allow.
    raster::BitmapPtr read();

    QString errorString() const { return errorString_; }

private:
    // Null with failed_ unset when the plugin's format or size rules the direct decode out, so
    // the reader is still unread; failed_ set when the reader was spent and failed.
    raster::BitmapPtr readInPlace();

    QByteArray bytes_;
    QBuffer buffer_;
    QImageReader reader_;
    long long maxPixels_;
    QSize size_;
    QString errorString_;
    bool failed_ = false;
};

} // namespace platform::services
