/*
 * Works out an import's size limit and scale, and sharpens the photo by a strength derived from
 * that scale.
 */
#include "picture/tools/ImportScaling.h"

#include "raster/SharpenFilter.h"

#include <algorithm>

namespace tools {

int ImportScaling::maxPx(int stageWidth, int stageHeight) {
    return static_cast<int>(std::max(double(MIN_PX), 0.85 * std::min(stageWidth, stageHeight)));
}

double ImportScaling::scaleFor(int width, int height, int maxPx) {
    // The larger ratio fits the shorter side to maxPx, and the cap at 1 prevents enlarging: 4000 ×
    // 3000 with maxPx 900 gives 0.3.
    return std::min(1.0, std::max(double(maxPx) / width, double(maxPx) / height));
}

void ImportScaling::sharpen(raster::BitmapData& photo, double originalScale, double strengthScale) {
    sharpen(photo, photo, originalScale, strengthScale);
}

void ImportScaling::sharpen(raster::BitmapData& target, const raster::BitmapData& source,
                            double originalScale, double strengthScale) {
    raster::SharpenFilter(sharpenStrength(originalScale) * strengthScale).apply(target, source);
}

} // namespace tools
