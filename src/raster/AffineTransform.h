#pragma once

#include <optional>

namespace raster {

// A 2-D affine map of six coefficients: a point (x, y) goes to (a·x + c·y + tx, b·x + d·y + ty).
// Positions are real pixel coordinates with (0, 0) at the top-left corner of the top-left pixel,
// so pixel (i, j) covers [i, i + 1) × [j, j + 1).
class AffineTransform {
public:
    double a = 1;
    double b = 0;
    double c = 0;
    double d = 1;
    double tx = 0;
    double ty = 0;

    static AffineTransform translation(double dx, double dy);
    static AffineTransform scaling(double sx, double sy);
    // Clockwise on screen (y grows downwards) for a positive angle.
    static AffineTransform rotation(double radians);

    // The map that applies this one first and then `after`.
    AffineTransform then(const AffineTransform& after) const;
    // None when the map squashes the plane onto a line or a point.
    std::optional<AffineTransform> inverted() const;

    double mapX(double x, double y) const { return a * x + c * y + tx; }
    double mapY(double x, double y) const { return b * x + d * y + ty; }

    friend bool operator==(const AffineTransform&, const AffineTransform&) = default;
};

} // namespace raster
