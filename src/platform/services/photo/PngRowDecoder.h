#pragma once

#include "raster/BitmapData.h"

#include <QByteArray>
#include <QString>

#include <memory>

namespace platform::services {

// Decodes a PNG with libpng a row at a time, shrinking each row into the wanted size as it
// arrives, so a scan of 100 megapixels is never held at full size when a screen-size copy is all
// that is needed: the peak is the copy and two rows. The shrink is resampleBilinear's, pixel for
// pixel. An interlaced PNG delivers its rows only after its last pass, so it is decoded whole
// and handed over at full size. Every colour type and depth gives 8-bit unpremultiplied ARGB:
// palettes, grey and tRNS expanded, 16-bit samples scaled. Truncated or damaged files end in an
// error, never in a crash or an endless decode: libpng reads only the bytes given, inflates no
// more than the rows the header announced, and skips the text chunks unread.
class PngRowDecoder {
public:
    // Decodes the bytes in place; they stay shared with the caller while the decoder lives.
    explicit PngRowDecoder(const QByteArray& bytes);
    ~PngRowDecoder();
    PngRowDecoder(const PngRowDecoder&) = delete;
    PngRowDecoder& operator=(const PngRowDecoder&) = delete;

    // Reads the chunks before the image data. False when the data is not a readable PNG, or a
    // chunk claims more bytes than the file has.
    bool readHeader();
    // The stored size, after readHeader().
    int width() const;
    int height() const;
    bool interlaced() const;
    // The embedded ICC profile (the iCCP chunk, decompressed), or empty: the pixels are given
    // as stored, and whoever converts colours takes the profile from here.
    QByteArray iccProfile() const;

    // New: the picture shrunk to width × height (at most the stored size) in a transparent-capable
    // bitmap, or at full size when the file is interlaced. Null on a decoding error, a file that
    // ends before its IEND chunk, or a failed allocation.
    raster::BitmapPtr read(int width, int height);

    QString errorString() const { return errorString_; }

private:
    struct State;

    bool decodeRows(raster::BitmapData& target);

    std::unique_ptr<State> state_;
    QString errorString_;
};

} // namespace platform::services
