/*
 * Counts levels on a sparse grid, from an image's planes or straight from packed pixels. Both ways
 * split the sampled rows into bands, count each band into local tables and add these to channels_
 * under a lock. The first analysis fixes the plane count and size that later analyze calls work
 * within, while getCount sums over whatever was counted last.
 */
#include "picture/imageprocessing/core/Histogram.h"

#include "picture/imageprocessing/core/Image.h"
#include "picture/imageprocessing/core/ImageFormat.h"

#include "raster/ThreadPool.h"

#include <algorithm>
#include <mutex>
#include <stdexcept>

namespace imageprocessing::core {

void Histogram::analyze(const Image& image) {
    // The value 255 marks an unbound histogram; binding also allocates one table per plane, which
    // later calls reuse.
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
    // Tables outlive a call, so they are cleared here, including those of planes the current image
    // lacks; those then stay at 0.
    for (Counts& counts : channels_)
        counts.fill(0);
    // Bands of sampled rows count on their own and add up at the end; sums of whole numbers do
    // not depend on the order, so neither do the counts on the number of threads.
    std::mutex merge;
    // Rounds up so that a partial last step still gets its sample: height 10 gives (10 + 3) / 4 =
    // 3 rows, at 0, 4 and 8.
    const int sampledRows = (height + DETAIL - 1) / DETAIL;
    const std::size_t samplesPerRow = static_cast<std::size_t>((width + DETAIL - 1) / DETAIL) * planes;
    raster::ThreadPool::forRows(sampledRows, samplesPerRow, [&](int first, int end) {
        std::vector<Counts> local(static_cast<std::size_t>(planes), Counts{});
        for (int c = 0; c < planes; ++c) {
            Counts& counts = local[static_cast<std::size_t>(c)];
            const Image::Plane& plane = image.channels()[static_cast<std::size_t>(c)];
            // Counting is order-free, so the grid is walked row by row, which the cache prefers.
            for (int row = first; row < end; ++row) {
                // The stride is the image's own width, not the clamped one, which may be smaller
                // and would land in the wrong row.
                const std::uint8_t* values =
                    plane.data() + static_cast<std::size_t>(row) * DETAIL * image.width();
                for (int x = 0; x < width; x += DETAIL)
                    ++counts[values[x]];
            }
        }
        // Bands may finish at the same time and all add to the same tables, so merging takes
        // turns; counting itself needs no lock.
        std::lock_guard lock(merge);
        for (int c = 0; c < planes; ++c)
            for (int level = 0; level < 256; ++level)
                channels_[static_cast<std::size_t>(c)][static_cast<std::size_t>(level)] +=
                    local[static_cast<std::size_t>(c)][static_cast<std::size_t>(level)];
    });
}

void Histogram::analyzeColours(const raster::BitmapData& bitmap) {
    // Binds as RGB whatever was bound before, so a later analyze keeps to three planes and this
    // size.
    format_ = ImageFormat::RGB;
    planeCount_ = 3;
    width_ = bitmap.width();
    height_ = bitmap.height();
    channels_.assign(3, Counts{});
    std::mutex merge;
    const int sampledRows = (height_ + DETAIL - 1) / DETAIL;
    const std::size_t samplesPerRow = static_cast<std::size_t>((width_ + DETAIL - 1) / DETAIL) * 3;
    raster::ThreadPool::forRows(sampledRows, samplesPerRow, [&](int first, int end) {
        std::vector<Counts> local(3, Counts{});
        for (int row = first; row < end; ++row) {
            const std::uint32_t* pixels = bitmap.row(row * DETAIL);
            for (int x = 0; x < width_; x += DETAIL) {
                const std::uint32_t p = pixels[x];
                // Table order follows the plane order red, green, blue; the alpha byte is not
                // counted.
                ++local[0][(p >> 16) & 0xFFu];
                ++local[1][(p >> 8) & 0xFFu];
                ++local[2][p & 0xFFu];
            }
        }
        std::lock_guard lock(merge);
        for (std::size_t c = 0; c < 3; ++c)
            for (std::size_t level = 0; level < 256; ++level)
                channels_[c][level] += local[c][level];
    });
}

std::int64_t Histogram::getCount(int start, int end) const {
    // Clamping comes before the order check, so 300 and 260 both become 255 and give 0 instead of
    // throwing.
    start = std::clamp(start, 0, 255);
    end = std::clamp(end, 0, 255);
    if (start > end)
        throw std::invalid_argument("Start is higher than end value");
    // The end level is excluded: 10 and 12 add up levels 10 and 11 of every plane, and equal
    // bounds give 0.
    std::int64_t sum = 0;
    for (const Counts& counts : channels_)
        for (int level = start; level < end; ++level)
            sum += counts[static_cast<std::size_t>(level)];
    return sum;
}

} // namespace imageprocessing::core
