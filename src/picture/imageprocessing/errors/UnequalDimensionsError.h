#pragma once

#include <stdexcept>
#include <string>

namespace imageprocessing::errors {

// Thrown when a bitmap and an image that should match differ in size.
class UnequalDimensionsError : public std::runtime_error {
public:
    UnequalDimensionsError(int bitmapWidth, int bitmapHeight, int imageWidth, int imageHeight)
        : std::runtime_error("Dimensions are not equal. " + std::to_string(bitmapWidth) + "x" +
                             std::to_string(bitmapHeight) + " != " + std::to_string(imageWidth) + "x" +
                             std::to_string(imageHeight)) {}
};

} // namespace imageprocessing::errors
