#pragma once

#include "raster/BitmapData.h"

namespace tools {

// The rotation tool's picture work. Turns always start again from the untouched source, turned by
// the count so far, so a flip or mirror made before a turn is dropped; flips and mirrors act on
// the current picture in place, so one made after the last turn acts on the turned picture.
class RotationSteps {
public:
    explicit RotationSteps(raster::BitmapPtr source);
    // The same steps on a picture the caller gives up: the flips and mirrors before the first
    // turn act on it in place, with no copy, and a turn first undoes them on it (each is its own
    // inverse) to start again from the untouched source.
    static RotationSteps givenUp(raster::BitmapPtr picture);

    int rotateCount() const { return rotateCount_; }
    const raster::BitmapPtr& working() const { return working_; }

    void rotateLeft();
    void rotateRight();
    void flip();
    void mirror();

private:
    RotationSteps(raster::BitmapPtr source, raster::BitmapPtr working);

    void turnSource();
    void flipWorking(bool flip, bool mirror);

    raster::BitmapPtr source_;
    raster::BitmapPtr working_;
    int rotateCount_ = 0;
    // Whether the source, while it is the working picture, is flipped or mirrored an odd number
    // of times.
    bool sourceFlipped_ = false;
    bool sourceMirrored_ = false;
};

} // namespace tools
