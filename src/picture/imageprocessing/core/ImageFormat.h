#pragma once

namespace imageprocessing::core {

// Image formats, as bit flags so that format tests can name several at once.
struct ImageFormat {
    static constexpr int BINARY = 1;
    static constexpr int GRAYSCALE = 2;
    static constexpr int RGB = 4;
    static constexpr int RGBA = 8;

    // The planes a format holds: 1, 1, 3 or 4; 0 for anything else.
    static constexpr int planeCount(int format) {
        switch (format) {
        case BINARY:
        case GRAYSCALE:
            return 1;
        case RGB:
            return 3;
        case RGBA:
            return 4;
        default:
            return 0;
        }
    }
};

} // namespace imageprocessing::core
