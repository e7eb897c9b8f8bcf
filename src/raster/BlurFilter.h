#pragma once

#include "raster/BitmapFilter.h"

namespace raster {

// A box blur of blurX pixels across and blurY pixels down, repeated `passes` times (three passes
// come close to a Gaussian). It works on premultiplied values, so a colour keeps its hue as it
// fades into transparent pixels.
//
// The box is blur pixels wide and centred on the pixel: the pixel and its whole neighbours up to
// (blur − 1) / 2 on each side weigh 1, and a fractional remainder gives the next neighbour on
// each side that fraction of a weight; so 3 averages three pixels, 4 gives the outer two half
// weight, amounts of 1 or less leave that direction unchanged and amounts above 32767 count as
// 32767 (a wider box changes nothing on a smaller picture). Positions beyond the picture
// take the nearest edge pixel, so an opaque photo stays opaque up to its border. All passes
// across run before all passes down; intermediate values are kept at 16 bits.
class BlurFilter final : public BitmapFilter {
public:
    explicit BlurFilter(double blurX = 4, double blurY = 4, int passes = 1);

    double blurX() const { return blurX_; }
    double blurY() const { return blurY_; }
    int passes() const { return passes_; }

    std::unique_ptr<BitmapFilter> clone() const override;

protected:
    void run(BitmapData& target, const BitmapData& source, int width, int height) const override;

private:
    double blurX_;
    double blurY_;
    int passes_;
};

} // namespace raster
