#pragma once

#include "raster/BitmapData.h"

#include <string>

namespace batch {

// INPUT as the application shows it: decoded as ImageFile does, then stood upright from the
// EXIF orientation in the file, so that positions recorded on the application's upright photo
// land on the same place.
class UprightImageFile {
public:
    // libexif looks for the EXIF segment among the first segments of a JPEG, each at most 64 KiB;
    // more than this of the file's start is never needed.
    static constexpr long long EXIF_SEARCH_BYTES = 4 * 1024 * 1024;

    // New. Throws FileError naming the file, as ImageFile::read.
    static raster::BitmapPtr read(const std::string& path);
};

} // namespace batch
