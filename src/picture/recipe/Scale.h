#pragma once

#include <algorithm>

namespace recipe {

// How many times larger, across and down, the picture a step is replayed on is than the picture
// it was recorded on. Positions and rectangles scale per axis; radii, blur and sharpen amounts
// and other sizes scale by the smaller factor, so a circle stays a circle. The application
// replays at one factor k on both axes; a per-axis scale lets a look be replayed on a photo of
// other proportions. Both factors are positive.
struct Scale {
    double x = 1;
    double y = 1;

    static Scale uniform(double k) { return {k, k}; }

    // The factor of radii and amounts.
    double size() const { return std::min(x, y); }
    // The scale after a quarter turn, which exchanges the picture's axes.
    Scale turned() const { return {y, x}; }

    friend bool operator==(const Scale&, const Scale&) = default;
};

} // namespace recipe
