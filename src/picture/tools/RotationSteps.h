#pragma once

#include "raster/BitmapData.h"

namespace tools {

// The rotation tool's picture work. Turns always start again from the untouched source, turned by
// the count so far, so a flip or mirror made before a turn is dropped; flips and mirrors act on
// the current picture in place, so one made after the last turn acts on the turned picture.
class RotationSteps {
public:
    explicit RotationSteps(raster::BitmapPtr source);

    int rotateCount() const { return rotateCount_; }
    const raster::BitmapPtr& working() const { return working_; }

    void rotateLeft();
    void rotateRight();
    void flip();
    void mirror();

private:
    void turnSource();

    raster::BitmapPtr source_;
    raster::BitmapPtr working_;
    int rotateCount_ = 0;
};

} // namespace tools
