/*
 * Builds, chains and inverts affine maps, each operation returning a new value and leaving its
 * operands alone.
 */
#include "raster/AffineTransform.h"

#include <cmath>

namespace raster {

AffineTransform AffineTransform::translation(double dx, double dy) {
    return {1, 0, 0, 1, dx, dy};
}

AffineTransform AffineTransform::scaling(double sx, double sy) {
    return {sx, 0, 0, sy, 0, 0};
}

namespace {

// cos(π / 2) comes out as 6e-17, not 0; snapping such values keeps quarter turns exact, so
// pixel centres land on pixel centres.
double snapped(double value) {
    for (const double exact : {-1.0, 0.0, 1.0})
        if (std::abs(value - exact) < 1e-12)
            return exact;
    return value;
}

} // namespace

AffineTransform AffineTransform::rotation(double radians) {
    const double cosine = snapped(std::cos(radians));
    const double sine = snapped(std::sin(radians));
    return {cosine, sine, -sine, cosine, 0, 0};
}

// Order matters: scaling by 2 and then moving by 3 takes x = 1 to 5, while moving first and then
// scaling takes it to 8.
AffineTransform AffineTransform::then(const AffineTransform& after) const {
    return {after.a * a + after.c * b,
            after.b * a + after.d * b,
            after.a * c + after.c * d,
            after.b * c + after.d * d,
            after.a * tx + after.c * ty + after.tx,
            after.b * tx + after.d * ty + after.ty};
}

std::optional<AffineTransform> AffineTransform::inverted() const {
    const double determinant = a * d - b * c;
    // The test against 0 is exact, so a nearly flat map still gets an inverse, with very large
    // coefficients.
    if (determinant == 0 || !std::isfinite(determinant))
        return std::nullopt;
    const double ia = d / determinant;
    const double ib = -b / determinant;
    const double ic = -c / determinant;
    const double id = a / determinant;
    // The offset is undone after the inverse linear part: for x · 2 + 6, ia is 0.5 and the new tx
    // is -3, so 8 goes back to 1.
    return AffineTransform{ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

} // namespace raster
