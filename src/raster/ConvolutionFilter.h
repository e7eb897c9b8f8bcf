#pragma once

#include "raster/BitmapFilter.h"

#include <array>
#include <cstdint>

namespace raster {

// A convolution with a 3 × 3 matrix. For each pixel and channel:
// S = Σ matrix[3·j + i] × value(x + i − 1, y + j − 1) over rows j and columns i, then
// S / divisor + bias, rounded to the nearest level and clamped to 0..255.
//
// With preserveAlpha the colours are convolved as unpremultiplied values and alpha is copied.
// Without it all four channels are convolved as premultiplied values, so the colour of invisible
// pixels cannot bleed into their neighbours, and the colours are unpremultiplied afterwards.
// A divisor of 0 counts as 1.
class ConvolutionFilter final : public BitmapFilter {
public:
    using Kernel = std::array<double, 9>;

    enum class Edges {
        Clamp,        // a position outside the picture takes the nearest edge pixel's value
        OutsideColor, // a position outside the picture reads outsideColor
    };

    // The default kernel is the identity.
    ConvolutionFilter();
    ConvolutionFilter(const Kernel& matrix, double divisor, double bias = 0, bool preserveAlpha = true,
                      Edges edges = Edges::Clamp, std::uint32_t outsideColor = 0);

    const Kernel& matrix() const { return matrix_; }
    void setMatrix(const Kernel& matrix) { matrix_ = matrix; }
    double divisor() const { return divisor_; }
    void setDivisor(double divisor) { divisor_ = divisor; }
    double bias() const { return bias_; }
    void setBias(double bias) { bias_ = bias; }
    bool preserveAlpha() const { return preserveAlpha_; }
    void setPreserveAlpha(bool preserve) { preserveAlpha_ = preserve; }
    Edges edges() const { return edges_; }
    void setEdges(Edges edges) { edges_ = edges; }
    std::uint32_t outsideColor() const { return outsideColor_; }
    void setOutsideColor(std::uint32_t argb) { outsideColor_ = argb; }

    std::unique_ptr<BitmapFilter> clone() const override;

protected:
    void run(BitmapData& target, const BitmapData& source, int width, int height) const override;

private:
    Kernel matrix_;
    double divisor_ = 1;
    double bias_ = 0;
    bool preserveAlpha_ = true;
    Edges edges_ = Edges::Clamp;
    std::uint32_t outsideColor_ = 0;
};

} // namespace raster
