/*
 * Maps slider values to the shared sepia filter's arguments: colour 0.5 gives red offset 30,
 * offset 0.5 gives green offset 0.
 */
#include "picture/tools/SepiaTone.h"

#include "picture/utils/ImageProcessing.h"

namespace tools {

void SepiaTone::apply(raster::BitmapData& target, const raster::BitmapData& source, double color,
                      double contrast, double offset) {
    utils::ImageProcessing::sepia(target, source, static_cast<int>(color * 60), contrast, -50 + offset * 100);
}

} // namespace tools
