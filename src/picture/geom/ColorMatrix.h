#pragma once

#include "raster/ColorMatrixFilter.h"

#include <array>
#include <limits>
#include <numbers>

namespace geom {

// One affine colour transform as a 4 × 5 matrix (rows red, green, blue, alpha; columns the
// weights of the input red, green, blue, alpha and an offset in levels). Every adjustment is
// composed after what the matrix already holds, so the order of calls is the order in which
// they act on a pixel, and any number of them costs one pass over the pixels. Nothing is
// clamped while composing; clamping happens once, when the filter is applied.
class ColorMatrix {
public:
    using Matrix = std::array<double, 20>;

    static constexpr Matrix IDENTITY = {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};
    static constexpr double LUMA_R = 0.212671;
    static constexpr double LUMA_G = 0.71516;
    static constexpr double LUMA_B = 0.072169;
    static constexpr double RAD = std::numbers::pi / 180;

    Matrix matrix = IDENTITY;

    ColorMatrix() = default;

    void reset();
    // matrix := p applied after the current transform (the product p × matrix of the two
    // transforms extended to 5 × 5).
    void concat(const Matrix& p);

    // Omitted (not-a-number) green and blue amounts take the red amount.
    void adjustBrightness(double red = 0, double green = NOT_GIVEN, double blue = NOT_GIVEN);
    // Each colour channel becomes v + amount·(v − 128).
    void adjustContrast(double red = 0, double green = NOT_GIVEN, double blue = NOT_GIVEN);
    // About the luminance LUMA_R·R + LUMA_G·G + LUMA_B·B: 0 is grey, 1 the identity.
    void adjustSaturation(double saturation = 1);
    // A rotation of the hues that leaves greys unchanged.
    void adjustHue(double degrees = 0);
    // Each output channel becomes the sum of the source channels its mask names (1 red, 2 green,
    // 4 blue, 8 alpha; higher bits ignored); a mask of 0 makes it 0.
    void setChannels(int red = 1, int green = 2, int blue = 4, int alpha = 8);

    // New: a colour-matrix filter holding the current 20 numbers.
    raster::ColorMatrixFilter filter() const { return raster::ColorMatrixFilter(matrix); }

private:
    static constexpr double NOT_GIVEN = std::numeric_limits<double>::quiet_NaN();
};

} // namespace geom
