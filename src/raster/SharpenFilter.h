#pragma once

#include "raster/ConvolutionFilter.h"

namespace raster {

// Sharpening with one strength value: a 3 × 3 Laplacian lift,
//    0  −k   0
//   −k 1+4k −k     with k = strength / 20,
//    0  −k   0
// on unpremultiplied colours, alpha kept, edges clamped. Strength 0 leaves every pixel as it
// was; 20 is the classic 0 −1 0 / −1 5 −1 / 0 −1 0 sharpen; larger values sharpen harder.
// Negative strengths count as 0.
class SharpenFilter final : public BitmapFilter {
public:
    explicit SharpenFilter(double strength);

    double strength() const { return strength_; }
    // The convolution it runs.
    ConvolutionFilter convolution() const;

    std::unique_ptr<BitmapFilter> clone() const override;

protected:
    void run(BitmapData& target, const BitmapData& source, int width, int height) const override;

private:
    double strength_;
};

} // namespace raster
