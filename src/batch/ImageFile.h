#pragma once

#include "platform/services/photo/PhotoDecoder.h"
#include "platform/services/photo/PhotoWriter.h"
#include "raster/BitmapData.h"

#include <string>

namespace batch {

// Decoding through the photo import's decoder, under its rules (regular files only, bounded
// work), and PNG encoding through the application's photo writer. Both throw FileError naming the file.
class ImageFile {
public:
    // Larger pictures are refused before they are decoded, so no input can exhaust memory.
    static constexpr long long MAX_PIXELS = platform::services::PhotoDecoder::MAX_PIXELS;

    // New: the picture as stored (no orientation applied, no scaling), as an RGBA bitmap.
    static raster::BitmapPtr read(const std::string& path);
    // New: the picture as the application shows it, stood upright from the file's EXIF
    // orientation, so that positions recorded on the application's upright photo land in place.
    static raster::BitmapPtr readUpright(const std::string& path);
    // Writes an 8-bit PNG (RGB when every pixel is opaque, RGBA otherwise) at the zlib level
    // given, through FileWriter: a failed write is reported and leaves an existing output (which
    // may be the input itself) as it was.
    static void write(const raster::BitmapData& bitmap, const std::string& path,
                      int compressionLevel = platform::services::PhotoWriter::COMPRESSION_LEVEL);
};

} // namespace batch
