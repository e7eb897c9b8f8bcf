#pragma once

#include "raster/BitmapData.h"

#include <QByteArray>

namespace platform::services {

// A bitmap encoded as a baseline JPEG file image through libjpeg, laid on white where it is not
// opaque (JPEG has no transparency), with an EXIF APP1 segment when given.
class JpegEncoder {
public:
    enum class Chroma {
        // Colour at half the resolution each way: the usual camera file, a fifth or so smaller.
        Subsampled420,
        // Colour at full resolution.
        Full444,
    };
    struct Options {
        int quality = 92;
        Chroma chroma = Chroma::Full444;
        // The APP1 payload, "Exif\0\0" and the TIFF stream; none when empty.
        QByteArray exifApp1;
    };

    // The file image, or empty when encoding fails (out of memory).
    static QByteArray encode(const raster::BitmapData& bitmap, const Options& options);
};

} // namespace platform::services
