#include "raster/BitmapData.h"

#include <algorithm>

namespace raster {

BitmapData::BitmapData(int width, int height, bool transparent, std::uint32_t fillColor)
    : width_(std::max(width, 1)), height_(std::max(height, 1)), transparent_(transparent),
      pixels_(static_cast<std::size_t>(width_) * height_,
              transparent ? fillColor : (fillColor | 0xFF000000u)) {}

std::uint32_t BitmapData::getPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return 0;
    return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

void BitmapData::setPixel(int x, int y, std::uint32_t argb) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    pixels_[static_cast<std::size_t>(y) * width_ + x] = transparent_ ? argb : (argb | 0xFF000000u);
    markChanged();
}

std::shared_ptr<BitmapData> BitmapData::clone() const {
    return std::make_shared<BitmapData>(*this);
}

void BitmapData::markChanged() {
    if (lockDepth_ > 0) {
        changedWhileLocked_ = true;
        return;
    }
    ++version_;
}

void BitmapData::lock() {
    ++lockDepth_;
}

void BitmapData::unlock() {
    if (lockDepth_ == 0)
        return;
    if (--lockDepth_ == 0 && changedWhileLocked_) {
        changedWhileLocked_ = false;
        ++version_;
    }
}

} // namespace raster
