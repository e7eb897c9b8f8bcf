/*
 * Fills table 0 with 255 − v, copies it to the other planes and leaves the pixel work to
 * LUTFilter::apply.
 */
#include "picture/imageprocessing/filters/color/Invert.h"

namespace imageprocessing::filters::color {

void Invert::apply(core::Image& image) {
    if (mutableTables().empty() || !cache()) {
        // Must come first: it sizes the list to at least one table, or throws, so index 0 exists
        // below.
        buildTables(image);
        for (int v = 0; v < 256; ++v)
            mutableTables()[0][static_cast<std::size_t>(v)] = static_cast<std::uint8_t>(255 - v);
        for (std::size_t c = 1; c < mutableTables().size(); ++c)
            mutableTables()[c] = mutableTables()[0];
    }
    LUTFilter::apply(image);
}

} // namespace imageprocessing::filters::color
