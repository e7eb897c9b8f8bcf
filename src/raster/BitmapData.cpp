/*
 * Stores a picture's pixels in one block and changes them under two rules: a write to an opaque
 * bitmap forces alpha to 255, and a call that writes reports it once through markChanged. That
 * either raises version_ at once or, under a lock, leaves a note for the last unlock. Areas are
 * clipped before row() is used, since row() checks no bounds, and a call clipped to nothing leaves
 * the version as it was.
 */
#include "raster/BitmapData.h"

#include <algorithm>
#include <cstring>

namespace raster {

// The size members are declared before pixels_, so the storage is sized from the raised values,
// not from the arguments.
BitmapData::BitmapData(int width, int height, bool transparent, std::uint32_t fillColor)
    : width_(std::max(width, 1)), height_(std::max(height, 1)), transparent_(transparent),
      pixels_(static_cast<std::size_t>(width_) * height_,
              transparent ? fillColor : (fillColor | 0xFF000000u)) {}

BitmapData::BitmapData(int width, int height, bool transparent, Unset)
    : width_(std::max(width, 1)), height_(std::max(height, 1)), transparent_(transparent),
      pixels_(static_cast<std::size_t>(width_) * height_) {}

std::shared_ptr<BitmapData> BitmapData::forOverwrite(int width, int height, bool transparent) {
    // The constructor is private, which std::make_shared could not reach, hence the plain new.
    return std::shared_ptr<BitmapData>(new BitmapData(width, height, transparent, Unset{}));
}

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

void BitmapData::fill(std::uint32_t argb) {
    fillRect(rect(), argb);
}

void BitmapData::fillRect(const Rect& area, std::uint32_t argb) {
    const Rect clipped = area.intersected(rect());
    if (clipped.isEmpty())
        return;
    const std::uint32_t value = transparent_ ? argb : (argb | 0xFF000000u);
    for (int y = clipped.y; y < clipped.bottom(); ++y)
        std::fill_n(row(y) + clipped.x, clipped.width, value);
    markChanged();
}

void BitmapData::copyPixels(const BitmapData& source, const Rect& sourceRect, Point destPoint) {
    // Clip the source rectangle by both bitmaps, moving the destination with it. The shift
    // between the two corners can be twice as wide as an int, so it is reckoned in long long
    // until the clipped corners, which lie inside the bitmaps, are known.
    Rect from = sourceRect.intersected(source.rect());
    if (from.isEmpty())
        return;
    // With a source area of width 5 at x = 0 and a destination x of -2, shiftX is -2, left is 0
    // and right is 3; three pixels are copied, starting at source column 2.
    const long long shiftX = static_cast<long long>(destPoint.x) - sourceRect.x;
    const long long shiftY = static_cast<long long>(destPoint.y) - sourceRect.y;
    const long long left = std::max(from.x + shiftX, 0LL);
    const long long top = std::max(from.y + shiftY, 0LL);
    const long long right = std::min(from.x + shiftX + from.width, static_cast<long long>(width_));
    const long long bottom = std::min(from.y + shiftY + from.height, static_cast<long long>(height_));
    if (right <= left || bottom <= top)
        return;
    const Rect to{static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                  static_cast<int>(bottom - top)};
    // Taking the shift off again gives the source corner that matches the clipped target, so both
    // rectangles have one size and stay inside their bitmaps.
    from = {static_cast<int>(left - shiftX), static_cast<int>(top - shiftY), to.width, to.height};
    const std::size_t bytes = static_cast<std::size_t>(to.width) * sizeof(std::uint32_t);
    // Within one bitmap, copy rows from the far side first so no row is overwritten before it
    // is read; memmove handles the overlap inside a row.
    const bool upwards = &source == this && shiftY > 0;
    for (int i = 0; i < to.height; ++i) {
        const int r = upwards ? to.height - 1 - i : i;
        std::memmove(row(to.y + r) + to.x, source.row(from.y + r) + from.x, bytes);
        // The source may be transparent, so its alpha is overwritten after the copy to keep this
        // bitmap opaque.
        if (!transparent_) {
            std::uint32_t* out = row(to.y + r) + to.x;
            for (int x = 0; x < to.width; ++x)
                out[x] |= 0xFF000000u;
        }
    }
    markChanged();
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

// Locks nest: only the unlock that brings the depth back to 0 publishes, and three writes under a
// lock raise the version by one. An unlock without a lock is ignored, so the depth never goes
// negative.
void BitmapData::unlock() {
    if (lockDepth_ == 0)
        return;
    if (--lockDepth_ == 0 && changedWhileLocked_) {
        changedWhileLocked_ = false;
        ++version_;
    }
}

} // namespace raster
