#pragma once

#include "picture/imageprocessing/core/Histogram.h"
#include "raster/BitmapData.h"
#include "raster/PoolAllocator.h"
#include "raster/Rect.h"

#include <cstdint>
#include <vector>

namespace imageprocessing::core {

// A picture held as separate 8-bit planes, one per channel of its format, in ImageChannel
// order, each width × height values row by row. One-plane formats (BINARY, GRAYSCALE) load the
// bitmap's red and render as grey; RGB leaves alpha out; RGBA keeps it.
class Image {
public:
    // Planes come from the pixel pool: a filter's image is made and dropped on every call.
    using Plane = std::vector<std::uint8_t, raster::PoolAllocator<std::uint8_t>>;

    // All planes start at 0. Throws errors::InvalidImageFormatError for an unknown format.
    Image(int width, int height, int format);

    int width() const { return width_; }
    int height() const { return height_; }
    int format() const { return format_; }
    raster::Rect rect() const { return {0, 0, width_, height_}; }
    int numChannels() const { return static_cast<int>(channels_.size()); }

    std::vector<Plane>& channels() { return channels_; }
    const std::vector<Plane>& channels() const { return channels_; }
    Histogram& histogram() { return histogram_; }
    const Histogram& histogram() const { return histogram_; }

    // Takes the bitmap's unpremultiplied channels into the planes. Throws
    // errors::UnequalDimensionsError when the sizes differ.
    void loadBitmap(const raster::BitmapData& bitmap);
    // New: the planes as a bitmap, opaque with alpha 255 unless the format is RGBA.
    raster::BitmapPtr toBitmap() const;
    // Target from planes: the pixels of toBitmap written over the target, which must have the
    // image's size (else errors::UnequalDimensionsError); spares a picture-size allocation.
    void renderTo(raster::BitmapData& target) const;
    void updateHistogram() { histogram_.analyze(*this); }

private:
    int width_;
    int height_;
    int format_;
    std::vector<Plane> channels_;
    Histogram histogram_;
};

} // namespace imageprocessing::core
