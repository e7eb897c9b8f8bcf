#pragma once

#include "raster/BitmapData.h"

#include <QByteArray>

namespace platform::services {

// The zlib stream of a PNG's IDAT chunks for a bitmap: its rows as 8-bit RGB or RGBA, each row
// filtered by the filter that leaves the smallest sum of magnitudes (the heuristic libpng's own
// writer uses), deflated in segments of rows on every core at once. Each segment is a deflate
// stream of its own ended on a byte boundary, so their concatenation under one zlib header, with
// the segments' Adler-32 sums combined, is one valid stream; the segments never depend on the
// thread count, so neither do the bytes.
class PngImageData {
public:
    // Rows in a segment: about this many pixels each, so a segment's lost dictionary costs
    // nothing that shows while a photo still splits into many segments.
    static constexpr long long SEGMENT_PIXELS = 256 * 1024;

    // Empty when memory runs out.
    static QByteArray compress(const raster::BitmapData& bitmap, bool opaque, int level);
};

} // namespace platform::services
