#pragma once

#include "raster/BitmapFilter.h"

#include <array>

namespace raster {

// A colour matrix of 4 × 5 values, row-major, rows red, green, blue, alpha; columns the weights of
// the input red, green, blue and alpha and an offset in levels. On unpremultiplied values:
// R' = m[0]·R + m[1]·G + m[2]·B + m[3]·A + m[4], and likewise for G', B', A'; each result is
// rounded to the nearest level (halves up) and clamped to 0..255.
//
// Pixels are computed in single precision with the matrix rounded to float: a result differs
// from the exact one only when that lies within about 1e-4 of a half level. Matrices so large
// that float results could lose whole levels go through a double-precision loop.
class ColorMatrixFilter final : public BitmapFilter {
public:
    using Matrix = std::array<double, 20>;

    explicit ColorMatrixFilter(const Matrix& matrix);

    const Matrix& matrix() const { return matrix_; }
    std::unique_ptr<BitmapFilter> clone() const override;

protected:
    void run(BitmapData& target, const BitmapData& source, int width, int height) const override;

private:
    Matrix matrix_;
};

} // namespace raster
