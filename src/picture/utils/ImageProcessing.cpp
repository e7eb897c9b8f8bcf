#include "picture/utils/ImageProcessing.h"

#include <algorithm>
#include <utility>

namespace utils {

using raster::BitmapData;
using raster::BitmapPtr;

BitmapPtr ImageProcessing::rotateBy90(int quarterTurns, const BitmapData& bitmap) {
    const int turns = quarterTurns < 0 ? 0 : quarterTurns % 4;
    if (turns == 0)
        return bitmap.clone();
    const int width = bitmap.width();
    const int height = bitmap.height();
    const bool sideways = turns != 2;
    auto result = std::make_shared<BitmapData>(sideways ? height : width, sideways ? width : height);
    for (int y = 0; y < result->height(); ++y) {
        std::uint32_t* out = result->row(y);
        if (turns == 1) {
            // Result row y is source column y read from the bottom up.
            for (int x = 0; x < height; ++x)
                out[x] = bitmap.pixels()[static_cast<std::size_t>(height - 1 - x) * width + y];
        } else if (turns == 3) {
            // Result row y is source column W − 1 − y read from the top down.
            for (int x = 0; x < height; ++x)
                out[x] = bitmap.pixels()[static_cast<std::size_t>(x) * width + (width - 1 - y)];
        } else {
            const std::uint32_t* in = bitmap.row(height - 1 - y);
            std::reverse_copy(in, in + width, out);
        }
    }
    result->markChanged();
    return result;
}

void ImageProcessing::flipBitmap(BitmapData& bitmap, bool flip, bool mirror) {
    if (!flip && !mirror)
        return;
    const int width = bitmap.width();
    const int height = bitmap.height();
    if (flip) {
        for (int y = 0; y < height / 2; ++y)
            std::swap_ranges(bitmap.row(y), bitmap.row(y) + width, bitmap.row(height - 1 - y));
    }
    if (mirror) {
        for (int y = 0; y < height; ++y)
            std::reverse(bitmap.row(y), bitmap.row(y) + width);
    }
    bitmap.markChanged();
}

} // namespace utils
