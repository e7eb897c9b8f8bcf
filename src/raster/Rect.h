#pragma once

#include <algorithm>
#include <limits>

namespace raster {

// A whole-pixel rectangle; right() and bottom() are one past the last column and row.
struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    // Held at the int range where the sum is beyond it: such an edge lies outside every bitmap
    // anyway, so clipping against one gives the same rectangle as the true edge would.
    int right() const { return saturated(static_cast<long long>(x) + width); }
    int bottom() const { return saturated(static_cast<long long>(y) + height); }
    bool isEmpty() const { return width <= 0 || height <= 0; }

    // Never wider than either rectangle, so the result's size always fits.
    Rect intersected(const Rect& other) const {
        const int left = std::max(x, other.x);
        const int top = std::max(y, other.y);
        const int r = std::min(right(), other.right());
        const int b = std::min(bottom(), other.bottom());
        if (r <= left || b <= top)
            return {left, top, 0, 0};
        return {left, top, r - left, b - top};
    }

    friend bool operator==(const Rect&, const Rect&) = default;

private:
    static int saturated(long long value) {
        return static_cast<int>(
            std::clamp<long long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    }
};

} // namespace raster
