#include "picture/tools/RotationSteps.h"

#include "picture/utils/ImageProcessing.h"

namespace tools {

using utils::ImageProcessing;

RotationSteps::RotationSteps(raster::BitmapPtr source)
    : source_(std::move(source)), working_(source_->clone()) {}

void RotationSteps::rotateLeft() {
    rotateCount_ = (rotateCount_ + 3) % 4;
    turnSource();
}

void RotationSteps::rotateRight() {
    rotateCount_ = (rotateCount_ + 1) % 4;
    turnSource();
}

void RotationSteps::flip() {
    ImageProcessing::flipBitmap(*working_, true, false);
}

void RotationSteps::mirror() {
    ImageProcessing::flipBitmap(*working_, false, true);
}

void RotationSteps::turnSource() {
    working_ = ImageProcessing::rotateBy90(rotateCount_, *source_);
}

} // namespace tools
