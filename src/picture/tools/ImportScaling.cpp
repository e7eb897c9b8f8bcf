#include "picture/tools/ImportScaling.h"

#include "picture/utils/ImageProcessing.h"
#include "raster/DrawBitmap.h"
#include "raster/SharpenFilter.h"

#include <algorithm>

namespace tools {

int ImportScaling::maxPx(int stageWidth, int stageHeight) {
    return static_cast<int>(std::max(double(MIN_PX), 0.85 * std::min(stageWidth, stageHeight)));
}

double ImportScaling::scaleFor(int width, int height, int maxPx) {
    return std::min(1.0, std::max(double(maxPx) / width, double(maxPx) / height));
}

raster::BitmapPtr ImportScaling::downscale(const raster::BitmapData& photo, double scale) {
    auto result = std::make_shared<raster::BitmapData>(static_cast<int>(photo.width() * scale),
                                                       static_cast<int>(photo.height() * scale));
    raster::DrawOptions options;
    options.transform = raster::AffineTransform::scaling(scale, scale);
    options.sampling = raster::Sampling::Bilinear;
    raster::drawBitmap(*result, photo, options);
    return result;
}

raster::BitmapPtr ImportScaling::upright(const raster::BitmapPtr& photo, int orientation) {
    if (orientation == 6)
        return utils::ImageProcessing::rotateBy90(1, *photo);
    if (orientation == 8)
        return utils::ImageProcessing::rotateBy90(3, *photo);
    return photo;
}

void ImportScaling::sharpen(raster::BitmapData& photo, double originalScale, double strengthScale) {
    sharpen(photo, photo, originalScale, strengthScale);
}

void ImportScaling::sharpen(raster::BitmapData& target, const raster::BitmapData& source,
                            double originalScale, double strengthScale) {
    raster::SharpenFilter(sharpenStrength(originalScale) * strengthScale).apply(target, source);
}

} // namespace tools
