/*
 * Tests the format against a bit mask, so one call can refuse several formats combined with
 * bitwise or.
 */
#include "picture/imageprocessing/utils/FormatTest.h"

#include "picture/imageprocessing/core/Image.h"
#include "picture/imageprocessing/errors/InvalidImageFormatError.h"

namespace imageprocessing::utils {

void FormatTest::deny(const core::Image& image, int formats) {
    if (image.format() & formats)
        throw errors::InvalidImageFormatError();
}

} // namespace imageprocessing::utils
