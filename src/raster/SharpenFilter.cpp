/*
 * Turns one strength value into a 3 × 3 convolution and runs it through BitmapFilter, with a plain
 * copy at strength 0.
 */
#include "raster/SharpenFilter.h"

#include <algorithm>

namespace raster {

SharpenFilter::SharpenFilter(double strength) : strength_(std::max(strength, 0.0)) {}

ConvolutionFilter SharpenFilter::convolution() const {
    const double k = strength_ / 20;
    // The weights sum to 1, so flat colour keeps its value: strength 10 gives k = 0.5, a centre of
    // 3 and four neighbours of −0.5.
    return ConvolutionFilter({0, -k, 0, -k, 1 + 4 * k, -k, 0, -k, 0}, 1);
}

std::unique_ptr<BitmapFilter> SharpenFilter::clone() const {
    return std::make_unique<SharpenFilter>(*this);
}

void SharpenFilter::run(BitmapData& target, const BitmapData& source, int width, int height) const {
    if (strength_ == 0) {
        if (&target != &source)
            target.copyPixels(source, {0, 0, width, height}, {0, 0});
        return;
    }
    BitmapFilter::run(convolution(), target, source, width, height);
}

} // namespace raster
