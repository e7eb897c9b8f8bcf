#pragma once

namespace utils {

// A circle placed on the photo by a brush tool: the top-left corner of its bounding square and
// that square's size, in the photo's pixel coordinates. Width and height are both the diameter;
// the mark may lie partly or wholly outside the photo.
struct CircleMark {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    friend bool operator==(const CircleMark&, const CircleMark&) = default;
};

} // namespace utils
