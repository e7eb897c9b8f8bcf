#pragma once

namespace imageprocessing::core {

// Plane indices of an image.
struct ImageChannel {
    static constexpr int RED = 0;
    static constexpr int GREEN = 1;
    static constexpr int BLUE = 2;
    static constexpr int ALPHA = 3;
};

} // namespace imageprocessing::core
