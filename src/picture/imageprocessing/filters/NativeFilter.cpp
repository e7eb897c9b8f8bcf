/*
 * Runs a bitmap filter on channel images by a round trip through a temporary bitmap, leaving empty
 * images untouched.
 */
#include "picture/imageprocessing/filters/NativeFilter.h"

#include "picture/imageprocessing/core/Image.h"
#include "picture/imageprocessing/core/ImageFormat.h"
#include "picture/imageprocessing/utils/FormatTest.h"

namespace imageprocessing::filters {

NativeFilter::NativeFilter(std::unique_ptr<raster::BitmapFilter> filter) : filter_(std::move(filter)) {}

void NativeFilter::apply(core::Image& image) {
    utils::FormatTest::deny(image, core::ImageFormat::BINARY);
    if (image.rect().isEmpty())
        return;
    const raster::BitmapPtr bitmap = image.toBitmap();
    filter_->apply(*bitmap);
    // Only the image's own planes come back: GRAYSCALE takes the filtered red, and RGB drops the
    // alpha.
    image.loadBitmap(*bitmap);
}

} // namespace imageprocessing::filters
