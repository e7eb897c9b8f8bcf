#pragma once

#include "raster/BitmapData.h"

#include <QImage>

#include <string>

namespace batch {

// Decoding and PNG encoding through Qt's image I/O. Both throw FileError naming the file.
class ImageFile {
public:
    // Larger pictures are refused before they are decoded, so no input can exhaust memory.
    static constexpr long long MAX_PIXELS = 100'000'000;

    // New: the picture as stored (no orientation applied, no scaling), as an RGBA bitmap.
    static raster::BitmapPtr read(const std::string& path);
    // Writes an 8-bit RGBA PNG through FileWriter: a failed write is reported and leaves an
    // existing output (which may be the input itself) as it was.
    static void write(const raster::BitmapData& bitmap, const std::string& path);

private:
    static QImage decode(const std::string& path);
};

} // namespace batch
