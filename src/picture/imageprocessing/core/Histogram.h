#pragma once

#include "raster/BitmapData.h"

#include <array>
#include <cstdint>
#include <vector>

namespace imageprocessing::core {

class Image;

// Level counts per plane, sampled on a grid of one pixel in DETAIL × DETAIL. A histogram binds
// itself to the format, plane count and size of the first image it analyses and keeps them.
class Histogram {
public:
    using Counts = std::array<std::int64_t, 256>;

    static constexpr int DETAIL = 4;

    const std::vector<Counts>& channels() const { return channels_; }
    // 255 until the first analysis.
    int format() const { return format_; }

    // Counts the pixels whose column and row are both multiples of DETAIL, per plane.
    void analyze(const Image& image);
    // The same counts as analyze() gives for an RGB image loaded from the bitmap, read from the
    // bitmap itself. Only for a histogram not yet bound.
    void analyzeColours(const raster::BitmapData& bitmap);
    // The samples of all planes together at levels start .. end − 1, both bounds first clamped
    // to 0..255. Throws std::invalid_argument when start > end.
    std::int64_t getCount(int start, int end) const;

private:
    std::vector<Counts> channels_;
    int format_ = 255;
    int planeCount_ = 0;
    int width_ = 0;
    int height_ = 0;
};

} // namespace imageprocessing::core
