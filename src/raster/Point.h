#pragma once

namespace raster {

// A whole-pixel position: column x, row y from the top-left corner.
struct Point {
    int x = 0;
    int y = 0;

    friend bool operator==(const Point&, const Point&) = default;
};

} // namespace raster
