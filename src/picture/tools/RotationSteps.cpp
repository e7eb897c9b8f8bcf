/*
 * Keeps a source picture, a working picture and a count of quarter turns. Each turn renders the
 * working picture afresh from the source, while flips change it in place.
 */
#include "picture/tools/RotationSteps.h"

#include "picture/utils/ImageProcessing.h"

namespace tools {

using utils::ImageProcessing;

RotationSteps::RotationSteps(raster::BitmapPtr source)
    : source_(std::move(source)), working_(source_->clone()) {}

RotationSteps::RotationSteps(raster::BitmapPtr source, raster::BitmapPtr working)
    : source_(std::move(source)), working_(std::move(working)) {}

RotationSteps RotationSteps::givenUp(raster::BitmapPtr picture) {
    // Copied before the move below, so both members hold one bitmap, which is the state the other
    // methods test for.
    raster::BitmapPtr working = picture;
    return RotationSteps(std::move(picture), std::move(working));
}

void RotationSteps::rotateLeft() {
    // Three steps right equal one left and keep the count in 0 to 3, since rotateBy90 treats a
    // negative count as 0.
    rotateCount_ = (rotateCount_ + 3) % 4;
    turnSource();
}

void RotationSteps::rotateRight() {
    rotateCount_ = (rotateCount_ + 1) % 4;
    turnSource();
}

void RotationSteps::flip() {
    flipWorking(true, false);
}

void RotationSteps::mirror() {
    flipWorking(false, true);
}

void RotationSteps::flipWorking(bool flip, bool mirror) {
    ImageProcessing::flipBitmap(*working_, flip, mirror);
    if (working_ != source_)
        return;
    sourceFlipped_ ^= flip;
    sourceMirrored_ ^= mirror;
}

void RotationSteps::turnSource() {
    if (working_ == source_) {
        ImageProcessing::flipBitmap(*source_, sourceFlipped_, sourceMirrored_);
        sourceFlipped_ = sourceMirrored_ = false;
    }
    working_ = ImageProcessing::rotateBy90(rotateCount_, *source_);
}

} // namespace tools
