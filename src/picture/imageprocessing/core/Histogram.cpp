#include "picture/imageprocessing/core/Histogram.h"

#include "picture/imageprocessing/core/Image.h"

#include <algorithm>
#include <stdexcept>

namespace imageprocessing::core {

void Histogram::analyze(const Image& image) {
    if (format_ == 255) {
        format_ = image.format();
        planeCount_ = image.numChannels();
        width_ = image.width();
        height_ = image.height();
        channels_.assign(static_cast<std::size_t>(planeCount_), Counts{});
    }
    // The binding is kept; an image of another shape is read only where the two overlap.
    const int planes = std::min(planeCount_, image.numChannels());
    const int width = std::min(width_, image.width());
    const int height = std::min(height_, image.height());
    for (int c = 0; c < planeCount_; ++c) {
        Counts& counts = channels_[static_cast<std::size_t>(c)];
        counts.fill(0);
        if (c >= planes)
            continue;
        const Image::Plane& plane = image.channels()[static_cast<std::size_t>(c)];
        // Counting is order-free, so the grid is walked row by row, which the cache prefers.
        for (int y = 0; y < height; y += DETAIL)
            for (int x = 0; x < width; x += DETAIL)
                ++counts[plane[static_cast<std::size_t>(y) * image.width() + x]];
    }
}

std::int64_t Histogram::getCount(int start, int end) const {
    start = std::clamp(start, 0, 255);
    end = std::clamp(end, 0, 255);
    if (start > end)
        throw std::invalid_argument("Start is higher than end value");
    std::int64_t sum = 0;
    for (const Counts& counts : channels_)
        for (int level = start; level < end; ++level)
            sum += counts[static_cast<std::size_t>(level)];
    return sum;
}

} // namespace imageprocessing::core
