/*
 * Replaces the values of an image's planes through 256-entry tables, splitting the rows among
 * threads. A derived filter calls buildTables to get one identity table per plane, alters the
 * entries, then calls apply. Tables given through setTables go straight to apply.
 */
#include "picture/imageprocessing/filters/color/LUTFilter.h"

#include "picture/imageprocessing/core/Image.h"
#include "picture/imageprocessing/core/ImageFormat.h"
#include "picture/imageprocessing/errors/InvalidImageFormatError.h"
#include "raster/ThreadPool.h"

#include <algorithm>
#include <numeric>

namespace imageprocessing::filters::color {

void LUTFilter::apply(core::Image& image) {
    // The smaller count guards both lists: surplus tables are ignored, and planes without a table
    // stay untouched.
    const int planes = std::min(image.numChannels(), static_cast<int>(tables_.size()));
    const int width = image.width();
    raster::ThreadPool::forRows(
        image.height(), static_cast<std::size_t>(width) * planes, [&](int first, int end) {
            // A plane is one run of rows without padding: at width 100, rows 2 to 5 (end excluded)
            // start at value 200 and cover 300 values.
            const std::size_t begin = static_cast<std::size_t>(first) * width;
            const std::size_t count = static_cast<std::size_t>(end - first) * width;
            for (int c = 0; c < planes; ++c) {
                const Table& table = tables_[static_cast<std::size_t>(c)];
                std::uint8_t* values = image.channels()[static_cast<std::size_t>(c)].data() + begin;
                for (std::size_t i = 0; i < count; ++i)
                    values[i] = table[values[i]];
            }
        });
}

void LUTFilter::buildTables(const core::Image& image) {
    const int planes = core::ImageFormat::planeCount(image.format());
    if (planes == 0)
        throw errors::InvalidImageFormatError();
    Table identity;
    std::iota(identity.begin(), identity.end(), std::uint8_t{0});
    tables_.assign(static_cast<std::size_t>(planes), identity);
}

} // namespace imageprocessing::filters::color
