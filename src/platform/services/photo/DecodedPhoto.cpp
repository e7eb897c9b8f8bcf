/*
 * Turns a decoded picture into the fitted, upright bitmap. The fitted size comes from the stored
 * size and the scale, not from the decoded picture, whose size may differ.
 */
#include "platform/services/photo/DecodedPhoto.h"

#include "platform/services/photo/PhotoOrientation.h"
#include "raster/ResampleBilinear.h"

#include <new>

namespace platform::services {

DecodedPhoto DecodedPhoto::failure(const QString& errorString) {
    DecodedPhoto photo;
    photo.errorString_ = errorString;
    return photo;
}

DecodedPhoto::DecodedPhoto(raster::BitmapPtr decoded, int width, int height, int orientation, double scale)
    : decoded_(std::move(decoded)), width_(width), height_(height), orientation_(orientation), scale_(scale) {
}

// The orientation applies after the scale: 4000 × 3000 at 0.25 fits to 1000 × 750, and a sideways
// orientation such as 6 makes that 750 × 1000.
int DecodedPhoto::uprightWidth() const {
    return PhotoOrientation::isSideways(orientation_) ? fittedHeight() : fittedWidth();
}

int DecodedPhoto::uprightHeight() const {
    return PhotoOrientation::isSideways(orientation_) ? fittedWidth() : fittedHeight();
}

raster::BitmapPtr DecodedPhoto::takeUpright() {
    if (!decoded_)
        return nullptr;
    raster::BitmapPtr fitted = std::move(decoded_);
    try {
        // Skipped when the decoder already produced the fitted size. Otherwise the assignment
        // drops this reference to the larger picture before upright() needs memory.
        if (fitted->width() != fittedWidth() || fitted->height() != fittedHeight())
            fitted = raster::resampleBilinear(*fitted, fittedWidth(), fittedHeight());
        return PhotoOrientation::upright(fitted, orientation_);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

} // namespace platform::services
