#include "picture/imageprocessing/filters/convolution/Convolution.h"

namespace imageprocessing::filters::convolution {

Convolution::Convolution() : NativeFilter(std::make_unique<raster::ConvolutionFilter>()) {}

// The pixel filter is made a ConvolutionFilter above and never replaced.
raster::ConvolutionFilter& Convolution::convolution() {
    return static_cast<raster::ConvolutionFilter&>(filter());
}

const raster::ConvolutionFilter& Convolution::convolution() const {
    return static_cast<const raster::ConvolutionFilter&>(filter());
}

} // namespace imageprocessing::filters::convolution
