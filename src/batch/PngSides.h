#pragma once

namespace batch {

// What OUTPUT can hold: libpng writes no side longer than a million pixels. Every size the
// command line asks for is checked at once, so a job never runs to its end only to find that
// its picture cannot be written.
class PngSides {
public:
    static constexpr int MAX_SIDE = 1'000'000;

    // Throws ArgumentError ("OUTPUT: PNG sides are at most 1000000") for a side beyond that.
    static void check(int width, int height);
};

} // namespace batch
