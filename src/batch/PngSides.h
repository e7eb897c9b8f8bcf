#pragma once

namespace batch {

// What OUTPUT can hold: libpng writes no side longer than a million pixels. Every size the
// command line asks for is checked as it is read, so a job that asks for more never starts; the
// size an input brings along is checked before the picture is written.
class PngSides {
public:
    static constexpr int MAX_SIDE = 1'000'000;

    // Throws ArgumentError ("OUTPUT: PNG sides are at most 1000000") for a side beyond that.
    static void check(int width, int height);
};

} // namespace batch
