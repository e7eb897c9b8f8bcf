#pragma once

namespace raster {
class BitmapData;
}
namespace imageprocessing::core {
class Image;
}

namespace imageprocessing::utils {

class DimensionTest {
public:
    // Throws errors::UnequalDimensionsError when the width or the height differs.
    static void isEqual(const raster::BitmapData& bitmap, const core::Image& image);
};

} // namespace imageprocessing::utils
