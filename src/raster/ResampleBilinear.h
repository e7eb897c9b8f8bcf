#pragma once

#include "raster/BitmapData.h"

namespace raster {

// New: the source scaled to width × height (each raised to at least 1) with bilinear sampling,
// the same pixels that drawing it scaled by (width / source width, height / source height) into
// a transparent bitmap of that size gives: each target pixel centre (x + 0.5, y + 0.5) maps to
// the source point ((x + 0.5)·sw/width, (y + 0.5)·sh/height), the four pixel centres around it
// are weighted on premultiplied values, and positions beyond the edge clamp to the edge pixels.
// The result is transparent-capable when the source is.
BitmapPtr resampleBilinear(const BitmapData& source, int width, int height);

// resampleBilinear's shrink for a source that arrives one row at a time, top to bottom (a picture
// streamed from its decoder): the same pixels, while only the target and the one source row
// before the current are held. A target row reads the two source rows around its centre, which
// are always neighbours, so each is written as the second of them arrives.
class BilinearRowShrink {
public:
    // target: width × height no larger than the source's; its transparency is the source's.
    BilinearRowShrink(int sourceWidth, int sourceHeight, BitmapData& target);
    ~BilinearRowShrink();
    BilinearRowShrink(const BilinearRowShrink&) = delete;
    BilinearRowShrink& operator=(const BilinearRowShrink&) = delete;

    // Where the next source row, sourceWidth pixels, is to be written; the rows arrive top to
    // bottom.
    std::uint32_t* nextRow();
    // The row at nextRow() is written: the target rows it completes are made.
    void rowWritten();

private:
    struct Plan;

    std::unique_ptr<Plan> plan_;
    BitmapData& target_;
};

} // namespace raster
