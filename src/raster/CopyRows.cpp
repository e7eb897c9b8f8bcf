/*
 * Copies a bitmap's rows on the thread pool, setting alpha to 255 for an opaque target, and leaves
 * self-copies and size mismatches to copyPixels.
 */
#include "raster/CopyRows.h"

#include "raster/ThreadPool.h"

#include <algorithm>

namespace raster {

void copyRow(std::uint32_t* out, const std::uint32_t* in, int width, bool opaqueTarget) {
    std::copy_n(in, width, out);
    if (opaqueTarget)
        for (int x = 0; x < width; ++x)
            out[x] |= 0xFF000000u;
}

void copyRows(BitmapData& target, const BitmapData& source) {
    const int width = source.width();
    // The row loop below applies the source's width and height to both bitmaps, so any mismatch
    // has to leave here.
    if (&target == &source || target.width() != width || target.height() != source.height()) {
        target.copyPixels(source);
        return;
    }
    const bool opaque = !target.transparent();
    ThreadPool::forRows(source.height(), static_cast<std::size_t>(width), [&](int first, int end) {
        for (int y = first; y < end; ++y)
            copyRow(target.row(y), source.row(y), width, opaque);
    });
    target.markChanged();
}

} // namespace raster
