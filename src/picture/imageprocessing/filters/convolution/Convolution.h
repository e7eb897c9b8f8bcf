#pragma once

#include "picture/imageprocessing/filters/NativeFilter.h"
#include "raster/ConvolutionFilter.h"

namespace imageprocessing::filters::convolution {

// A 3 × 3 convolution of channel images; starts with the convolution filter's defaults (the
// identity kernel, divisor 1, bias 0, alpha preserved, edges clamped).
class Convolution : public NativeFilter {
public:
    Convolution();

    raster::ConvolutionFilter& convolution();
    const raster::ConvolutionFilter& convolution() const;
};

} // namespace imageprocessing::filters::convolution
