#pragma once

#include "raster/BitmapData.h"

#include <QByteArray>

#include <vector>

namespace platform::services {

// A bitmap encoded as a PNG file image through libpng: 8-bit RGB when every pixel is opaque,
// 8-bit RGBA otherwise, tagged sRGB (with the gAMA and cHRM that stand for it in readers that do
// not know sRGB), and with an eXIf chunk and uncompressed iTXt chunks when given. Qt's PNG writer
// can write none of the three.
class PngEncoder {
public:
    struct Text {
        // 1 to 79 Latin-1 characters.
        QByteArray keyword;
        QByteArray utf8;
    };
    struct Options {
        // The zlib level.
        int compressionLevel = 6;
        // The bare TIFF stream of the eXIf chunk; none when empty.
        QByteArray exif;
        // Written before the image data, so readers that stop there still find them.
        std::vector<Text> texts;
    };

    // The file image, or empty when encoding fails (out of memory, a keyword libpng refuses).
    static QByteArray encode(const raster::BitmapData& bitmap, bool opaque, const Options& options);
};

} // namespace platform::services
