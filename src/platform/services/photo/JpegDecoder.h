#pragma once

#include "raster/BitmapData.h"

#include <QByteArray>
#include <QString>

#include <memory>

namespace platform::services {

// Decodes a JPEG with libjpeg at the smallest DCT scale (1/8, 2/8 … 8/8) that still covers a
// wanted size, so a camera-size photo is never held at full size when a screen-size copy is
// all that is needed. Greyscale, YCbCr, RGB, CMYK and YCCK files all give RGB pixels.
// Truncated, damaged or hostile files end in an error, never in a crash or an endless decode:
// the work of all scans together and libjpeg's own memory are bounded.
class JpegDecoder {
public:
    // What the scans of a file may cost together, as a multiple of a sequential decode of the
    // same picture, which reads each coefficient of every block once. libjpeg's usual ten-scan
    // progression costs about 3, and scripts that refine the brightness in three steps nearly 4;
    // repeated scans, or coefficients spread over very many scans, cost more and are refused.
    // Refused or not, no file takes more than about three times as long as a usual progressive
    // one.
    static constexpr int WORK_MULTIPLE = 5;

    // Decodes the bytes in place; they stay shared with the caller while the decoder lives.
    explicit JpegDecoder(const QByteArray& bytes);
    ~JpegDecoder();
    JpegDecoder(const JpegDecoder&) = delete;
    JpegDecoder& operator=(const JpegDecoder&) = delete;

    // Whether data starts with a JPEG's start-of-image marker. Qt's own JPEG reader takes all
    // such data too, so every one is decoded here, whatever follows the marker.
    static bool isJpeg(const QByteArray& head);

    // Reads the markers before the image data. False when the data is not a readable JPEG.
    bool readHeader();
    // The stored size, after readHeader().
    int width() const;
    int height() const;
    // The EXIF APP1 payload ("Exif\0\0" and the TIFF data), or empty.
    QByteArray exif() const;
    // The ICC profile its APP2 segments hold, joined in their order, or empty when they are
    // missing, numbered wrongly or incomplete.
    QByteArray iccProfile() const;

    // New: the picture at the smallest DCT scale whose size is at least minWidth × minHeight
    // (full size when no smaller one is), opaque pixels in a transparent-capable bitmap. Null on
    // a decoding error, a file that ends before its last row, scans beyond the work allowed, or
    // a failed allocation.
    raster::BitmapPtr read(int minWidth, int minHeight);
    // The eighths of full size read() decodes at for that size.
    int scaleEighths(int minWidth, int minHeight) const;

    QString errorString() const { return errorString_; }

private:
    struct State;

    bool decodeRows();

    std::unique_ptr<State> state_;
    QString errorString_;
};

} // namespace platform::services
